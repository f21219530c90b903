// Silences what image libraries print on stderr by themselves (libpng writes "libpng error: ..."
// before OpenImageIO reports the same failure) while the scope lasts, so that each failure
// reaches the user once, as the renderer's one-line message.
#pragma once

namespace tavik::renderer {

class QuietStderr {
 public:
  QuietStderr();
  ~QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace tavik::renderer
