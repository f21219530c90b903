/*
 * Silencing works on the process's stderr descriptor itself, so it also reaches C libraries that
 * print through stdio. A count under one mutex lets scopes overlap: the first to open redirects to
 * /dev/null, the last to close restores. The renderer's own stream writes to a separate duplicate,
 * taken before the redirection, and so stays visible meanwhile.
 */
#include "renderer/files/QuietStderr.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <streambuf>

namespace tavik::renderer {
namespace {

std::mutex quiet_mutex;
int quiet_depth = 0;    // scopes open, on any thread
int saved_stderr = -1;  // the stderr they silenced, while any is open

// Writes straight through to a descriptor, so that lines keep their order with std::cerr's.
class DescriptorBuffer : public std::streambuf {
 public:
  explicit DescriptorBuffer(int descriptor) : descriptor_(descriptor) {}

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) {
      return traits_type::not_eof(c);
    }
    const char byte = traits_type::to_char_type(c);
    return WriteAll(&byte, 1) ? c : traits_type::eof();
  }
  std::streamsize xsputn(const char* text, std::streamsize size) override {
    return WriteAll(text, size) ? size : 0;
  }

 private:
  // One write may take part of the text, so the loop goes on from where it stopped; a write
  // interrupted by a signal is repeated.
  bool WriteAll(const char* text, std::streamsize size) const {
    while (size > 0) {
      const ssize_t written = write(descriptor_, text, static_cast<std::size_t>(size));
      if (written < 0 && errno == EINTR) {
        continue;
      }
      if (written <= 0) {
        return false;
      }
      text += written;
      size -= written;
    }
    return true;
  }

  int descriptor_;
};

}  // namespace

int UserStderrDescriptor() {
  static const int descriptor = [] {
    const int copy = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    return copy >= 0 ? copy : STDERR_FILENO;
  }();
  return descriptor;
}

std::ostream& UserStderr() {
  static DescriptorBuffer buffer(UserStderrDescriptor());
  static std::ostream stream(&buffer);
  return stream;
}

QuietStderr::QuietStderr() {
  // Taken later, the copy would duplicate /dev/null.
  UserStderrDescriptor();  // taken before anything silences stderr
  const std::lock_guard<std::mutex> lock(quiet_mutex);
  if (quiet_depth++ > 0) {
    return;
  }
  // Text already buffered belongs to the real stderr, so it goes out before the switch.
  std::fflush(stderr);
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null < 0) {
    return;
  }
  saved_stderr = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
  if (saved_stderr >= 0) {
    dup2(null, STDERR_FILENO);
  }
  close(null);
}

QuietStderr::~QuietStderr() {
  const std::lock_guard<std::mutex> lock(quiet_mutex);
  // A negative descriptor means the redirection never happened and there is nothing to restore.
  if (--quiet_depth > 0 || saved_stderr < 0) {
    return;
  }
  // Whatever was buffered during the silence is flushed into /dev/null; otherwise it would appear
  // after the restore.
  std::fflush(stderr);
  dup2(saved_stderr, STDERR_FILENO);
  close(saved_stderr);
  saved_stderr = -1;
}

}  // namespace tavik::renderer
