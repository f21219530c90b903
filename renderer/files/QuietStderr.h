// Silences what image libraries print on stderr by themselves (libpng writes "libpng error: ..."
// before OpenImageIO reports the same failure) while the scope lasts, so that each failure
// reaches the user once, as the renderer's one-line message. Scopes may overlap, also on
// different threads (one frame read while another is written): the first silences stderr and
// the last gives it back. The renderer's own messages go to UserStderr(), which a scope on
// another thread never silences.
#pragma once

#include <ostream>

namespace tavik::renderer {

class QuietStderr {
 public:
  QuietStderr();
  ~QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;
};

// The process's stderr as it was when first asked for, unbuffered (as std::cerr is), for
// progress, warnings and notes written while another thread reads or writes a file.
std::ostream& UserStderr();

// The descriptor behind UserStderr(), for a signal handler; set up by the first call.
int UserStderrDescriptor();

}  // namespace tavik::renderer
