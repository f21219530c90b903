#include "renderer/files/PendingFile.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>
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
    // SIGTERM is a scheduler or a user ending the job (exit status 143), not a Ctrl-C (130).
    static const char ctrl_c[] = " (Ctrl-C); no partial file was left\n";
    static const char terminated[] = " (terminated); no partial file was left\n";
    static const char hangup[] = " (hangup); no partial file was left\n";
    const char* cause = signal_number == SIGINT    ? ctrl_c
                        : signal_number == SIGTERM ? terminated
                                                   : hangup;
    const std::size_t cause_size = signal_number == SIGINT    ? sizeof ctrl_c - 1
                                   : signal_number == SIGTERM ? sizeof terminated - 1
                                                              : sizeof hangup - 1;
    const int descriptor = note_descriptor.load();
    ssize_t ignored = write(descriptor, interrupt_note, size);
    ignored = write(descriptor, cause, cause_size);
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
  note.copy(interrupt_note, size);
  interrupt_note_size.store(size);
}

std::filesystem::path TemporaryPathFor(const std::filesystem::path& target, const std::string& host,
                                       long pid) {
  // Hidden, and ending in the target's extension: writers pick the format (and some the
  // encoder, HEIF's AVIF or HEIC) by the name they open.
  return target.parent_path() / ("." + target.stem().string() + ".tavikblur-" + host + "-" +
                                 std::to_string(pid) + target.extension().string());
}

const std::string& HostName() {
  static const std::string name = [] {
    char text[256] = {};
    if (gethostname(text, sizeof text - 1) != 0 || text[0] == '\0') return std::string("host");
    std::string host = text;
    std::replace(host.begin(), host.end(), '/', '_');
    return host;
  }();
  return name;
}

PendingFile::PendingFile(std::filesystem::path target) : target_(std::move(target)) {
  temp_ = TemporaryPathFor(target_, HostName(), getpid());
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

bool PendingFile::Commit(bool replace) {
  std::error_code error;
  if (!replace) {
    // Created exclusively: a hard link fails when the name exists, also on network file systems.
    if (link(temp_.c_str(), target_.c_str()) == 0) {
      std::filesystem::remove(temp_, error);
      committed_ = true;
      SetPending("");
      return true;
    }
    const int reason = errno;
    if (reason == EEXIST) {
      std::filesystem::remove(temp_, error);
      return false;
    }
    if (reason != EPERM && reason != ENOTSUP && reason != EXDEV) {
      error.assign(reason, std::generic_category());
    } else if (std::filesystem::exists(target_, error)) {
      std::filesystem::remove(temp_, error);  // no hard links here: the nearest check is now
      return false;
    }
  }
  if (!error) std::filesystem::rename(temp_, target_, error);
  if (error) {
    std::filesystem::remove(temp_, error);
    throw RendererError("cannot move the finished image into place as '" + target_.string() +
                        "': " + error.message());
  }
  committed_ = true;
  SetPending("");
  return true;
}

}  // namespace tavik::renderer
