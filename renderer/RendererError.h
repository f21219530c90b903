// Failures the user can act on. main() prints the message as one line on stderr and exits with
// the error's status: 2 when the command line asks for something the effect or the renderer does
// not allow, 1 when a file or the module fails.
#pragma once

#include <stdexcept>
#include <string>

namespace tavik::renderer {

class RendererError : public std::runtime_error {
 public:
  explicit RendererError(const std::string& message, int exit_status = 1)
      : std::runtime_error(message), exit_status_(exit_status) {}
  int ExitStatus() const { return exit_status_; }

 private:
  int exit_status_;
};

// A value on the command line outside what is allowed.
class UsageError : public RendererError {
 public:
  explicit UsageError(const std::string& message) : RendererError(message, 2) {}
};

}  // namespace tavik::renderer
