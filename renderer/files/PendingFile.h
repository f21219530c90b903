// A file written under a temporary name beside its target (".out.tavikblur-HOST-PID.exr" for
// "out.exr") and renamed into place only when it is complete, so the target never holds a partial
// image. Until then the temporary file is removed when the PendingFile goes away, and also when the
// process is interrupted (SIGINT, SIGTERM, SIGHUP) while it is being written.
#pragma once

#include <filesystem>
#include <string>

namespace tavik::renderer {

// What stderr says when a signal ends the process, followed by the cause and "; no partial file
// was left" ("tavikblur: stopped after 5 of 48 images (terminated); no partial file was left");
// empty for nothing.
void SetInterruptNote(const std::string& note);

// The temporary name a render on `host` in process `pid` writes `target` through; the name
// says whose it is, so that a later render can tell a file left by a render that ended.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& target, const std::string& host,
                                       long pid);

// This machine's name, as temporary names carry it.
const std::string& HostName();

class PendingFile {
 public:
  explicit PendingFile(std::filesystem::path target);
  ~PendingFile();
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  const std::filesystem::path& TempPath() const { return temp_; }

  // Renames the temporary file onto the target; with `replace` false an existing target is kept
  // (even one another process created a moment ago) and the answer is false. Throws
  // RendererError when the move fails (the temporary file is removed then).
  bool Commit(bool replace = true);

 private:
  std::filesystem::path target_;
  std::filesystem::path temp_;
  bool committed_ = false;
};

}  // namespace tavik::renderer
