// Frame numbers in file names, written as oiiotool users write them: a run of '#' (four digits
// each), a run of '@' (one digit each), or printf style "%d" / "%0Nd".
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace tavik::renderer {

class FramePattern {
 public:
  // The pattern in `path`, or nothing when the path names a single file. Throws UsageError when
  // the path holds more than one frame number field.
  static std::optional<FramePattern> Find(const std::string& path);

  // The file name of `frame` (not negative), padded with zeros to the field's width.
  std::string Path(int frame) const;
  const std::string& Text() const { return text_; }

 private:
  FramePattern(std::string text, std::string prefix, std::string suffix, int width)
      : text_(std::move(text)),
        prefix_(std::move(prefix)),
        suffix_(std::move(suffix)),
        width_(width) {}

  std::string text_;
  std::string prefix_;
  std::string suffix_;
  int width_;  // digits of padding; 0 for "%d"
};

struct FrameRange {
  int first = 0;
  int last = 0;
  int Count() const { return last - first + 1; }
};

// "FIRST-LAST" or a single frame "N", whole numbers with 0 <= FIRST <= LAST. Throws UsageError.
FrameRange ParseFrameRange(const std::string& text);

}  // namespace tavik::renderer
