// Frame numbers in file names, written as oiiotool users write them: a run of '#' (four digits
// each), a run of '@' (one digit each), or printf style "%d" / "%0Nd", optionally preceded by the
// frames to render ("shot.1-10x2#.exr").
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavik::renderer {

class FramePattern {
 public:
  // The pattern in `path`, or nothing when the path names a single file. Throws UsageError when
  // the path holds more than one frame number field.
  static std::optional<FramePattern> Find(const std::string& path);

  // The file name of `frame`, padded with zeros to the field's width as printf pads ("-003").
  std::string Path(int frame) const;
  const std::string& Text() const { return text_; }
  // The frame `path` is the name of, or nothing when it is not one of the pattern's names.
  std::optional<int> FrameOf(const std::string& path) const;
  // The folder the names lie in, as written before the field ("renders/50%/"); "" for the
  // current folder.
  std::string Folder() const;
  // Frames written in the name, "1-10x2" of "shot.1-10x2#.exr"; empty when none.
  const std::string& FramesInName() const { return frames_in_name_; }

 private:
  FramePattern(std::string text, std::string prefix, std::string suffix, int width,
               std::string frames_in_name)
      : text_(std::move(text)),
        prefix_(std::move(prefix)),
        suffix_(std::move(suffix)),
        width_(width),
        frames_in_name_(std::move(frames_in_name)) {}

  std::string text_;
  std::string prefix_;
  std::string suffix_;
  int width_;  // digits of padding; 0 for "%d"
  std::string frames_in_name_;
};

// Frames as oiiotool writes them: "1-10", "1-10x2" (every second), "1-10y2" (the others),
// "1,5,9", "-5--1", and lists of these. Throws UsageError (`option` names where the text came
// from) for anything else.
std::vector<int> ParseFrameList(const std::string& text, const std::string& option);

}  // namespace tavik::renderer
