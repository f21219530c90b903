// A file written under a temporary name beside its target (".out.tavikblur-PID.exr" for
// "out.exr") and renamed into place only when it is complete, so the target never holds a partial
// image. Until then the temporary file is removed when the PendingFile goes away, and also when the
// process is interrupted (SIGINT, SIGTERM, SIGHUP) while it is being written.
#pragma once

#include <filesystem>
#include <string>

namespace tavik::renderer {

// A line written on stderr when an interrupt ends the process ("stopped after 5 of 48 frames");
// empty for none.
void SetInterruptNote(const std::string& note);

class PendingFile {
 public:
  explicit PendingFile(std::filesystem::path target);
  ~PendingFile();
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  const std::filesystem::path& TempPath() const { return temp_; }

  // Renames the temporary file onto the target. Throws RendererError when that fails (the
  // temporary file is removed then).
  void Commit();

 private:
  std::filesystem::path target_;
  std::filesystem::path temp_;
  bool committed_ = false;
};

}  // namespace tavik::renderer
