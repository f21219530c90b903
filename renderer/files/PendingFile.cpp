#include "renderer/files/PendingFile.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "renderer/RendererError.h"

namespace tavik::renderer {
namespace {

// The temporary file being written and the note to leave, for the signal handler (which may
// only call unlink and write).
char pending_path[4096];
char interrupt_note[512];
std::atomic<std::size_t> interrupt_note_size{0};

extern "C" void RemovePendingAndResignal(int signal_number) {
  if (pending_path[0] != '\0') {
    unlink(pending_path);
  }
  if (const std::size_t size = interrupt_note_size.load(); size > 0) {
    ssize_t ignored = write(STDERR_FILENO, interrupt_note, size);
    (void)ignored;
  }
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

void InstallHandlersOnce() {
  static const bool installed = [] {
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
      std::signal(signal_number, RemovePendingAndResignal);
    }
    return true;
  }();
  (void)installed;
}

void SetPending(const std::string& path) {
  pending_path[0] = '\0';
  std::atomic_signal_fence(std::memory_order_seq_cst);
  if (path.empty() || path.size() >= sizeof pending_path) {
    return;  // too long to remember: an interruption then leaves the temporary file behind
  }
  std::memcpy(pending_path + 1, path.data() + 1, path.size() - 1);
  pending_path[path.size()] = '\0';
  // The first byte goes last, so the handler never sees a half-written name.
  std::atomic_signal_fence(std::memory_order_seq_cst);
  pending_path[0] = path[0];
}

}  // namespace

void SetInterruptNote(const std::string& note) {
  InstallHandlersOnce();
  interrupt_note_size.store(0);
  const std::size_t size = std::min(note.size(), sizeof interrupt_note);
  std::memcpy(interrupt_note, note.data(), size);
  interrupt_note_size.store(size);
}

PendingFile::PendingFile(std::filesystem::path target) : target_(std::move(target)) {
  const std::string hidden_name =
      "." + target_.filename().string() + ".tavikblur-" + std::to_string(getpid()) + ".tmp";
  temp_ = target_.parent_path() / hidden_name;
  InstallHandlersOnce();
  SetPending(temp_.string());
}

PendingFile::~PendingFile() {
  if (!committed_) {
    std::error_code ignored;
    std::filesystem::remove(temp_, ignored);
  }
  SetPending("");
}

void PendingFile::Commit() {
  std::error_code error;
  std::filesystem::rename(temp_, target_, error);
  if (error) {
    std::filesystem::remove(temp_, error);
    throw RendererError("cannot move the finished image into place as '" + target_.string() +
                        "': " + error.message());
  }
  committed_ = true;
  SetPending("");
}

}  // namespace tavik::renderer
