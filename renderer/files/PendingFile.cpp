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
#include "renderer/files/QuietStderr.h"

namespace tavik::renderer {
namespace {

// The temporary file being written and the note to leave, for the signal handler (which may
// only call unlink and write). The file is written on one thread while the signal may arrive on
// any: a name is filled into the slot not published and then published by the slot's number,
// so the handler never reads a name half-written.
char pending_paths[2][4096];
std::atomic<int> pending_slot{-1};
char interrupt_note[512];
std::atomic<std::size_t> interrupt_note_size{0};
std::atomic<int> note_descriptor{STDERR_FILENO};

extern "C" void RemovePendingAndResignal(int signal_number) {
  if (const int slot = pending_slot.load(); slot >= 0) {
    unlink(pending_paths[slot]);
  }
  if (const std::size_t size = interrupt_note_size.load(); size > 0) {
    ssize_t ignored = write(note_descriptor.load(), interrupt_note, size);
    (void)ignored;
  }
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

void InstallHandlersOnce() {
  static const bool installed = [] {
    // Where the renderer's messages go, also while a file read silences stderr.
    note_descriptor.store(UserStderrDescriptor());
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
      std::signal(signal_number, RemovePendingAndResignal);
    }
    // Past a file size limit (ulimit -f) the write fails with EFBIG, reported as a full disk is,
    // rather than the signal ending the process with the temporary file left behind.
    std::signal(SIGXFSZ, SIG_IGN);
    return true;
  }();
  (void)installed;
}

void SetPending(const std::string& path) {
  if (path.empty() || path.size() >= sizeof pending_paths[0]) {
    pending_slot.store(-1);  // too long to remember: an interruption then leaves it behind
    return;
  }
  const int slot = pending_slot.load() == 0 ? 1 : 0;
  std::memcpy(pending_paths[slot], path.c_str(), path.size() + 1);
  pending_slot.store(slot);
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
  // Hidden, and ending in the target's extension: writers pick the format (and some the
  // encoder, HEIF's AVIF or HEIC) by the name they open.
  const std::string hidden_name = "." + target_.stem().string() + ".tavikblur-" +
                                  std::to_string(getpid()) + target_.extension().string();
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
