/*
 * Splits a path holding a frame number field into prefix, suffix and padding width, and converts
 * between frame numbers and file names. Find locates the field, takes off a frame list written
 * right before it and keeps the parts in a FramePattern. Path joins them around a number, and
 * FrameOf reverses that, confirming its result through Path. Lists found in names and lists given
 * on their own go through ParseFrameList, which checks the spelling before OpenImageIO expands
 * them.
 */
#include "renderer/sequences/FramePattern.h"

#include <OpenImageIO/filesystem.h>
#include <OpenImageIO/strutil.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "renderer/RendererError.h"

namespace tavik::renderer {
namespace {

// The half-open range [begin, end) of the field in the path, with its padding width, 0 for none.
struct Field {
  std::size_t begin = 0;
  std::size_t end = 0;
  int width = 0;
};

// "%d" or "%0Nd" starting at `at` (which holds '%'); its end and width, or nothing.
std::optional<Field> PrintfField(const std::string& path, std::size_t at) {
  std::size_t pos = at + 1;
  int width = 0;
  if (pos < path.size() && path[pos] == '0') {
    ++pos;
    const std::size_t digits = pos;
    // Stops after three digits; a fourth would then stand where 'd' is expected, and the text is
    // no field.
    while (pos < path.size() && path[pos] >= '0' && path[pos] <= '9' && pos - digits < 3) {
      width = width * 10 + (path[pos] - '0');
      ++pos;
    }
    // "%0d" names no width and is not taken as a field.
    if (pos == digits) {
      return std::nullopt;
    }
  }
  if (pos < path.size() && path[pos] == 'd') {
    return Field{at, pos + 1, width};
  }
  return std::nullopt;
}

std::vector<Field> FindFields(const std::string& path) {
  std::vector<Field> fields;
  std::size_t pos = 0;
  while (pos < path.size()) {
    const char c = path[pos];
    if (c == '#' || c == '@') {
      Field field{pos, pos, 0};
      while (field.end < path.size() && (path[field.end] == '#' || path[field.end] == '@')) {
        // '#' and '@' may mix in one run, which counts as a single field: "#@@" is 4 + 1 + 1 = 6
        // digits wide.
        field.width += path[field.end] == '#' ? 4 : 1;
        ++field.end;
      }
      fields.push_back(field);
      pos = field.end;
    } else if (c == '%') {
      if (const std::optional<Field> field = PrintfField(path, pos)) {
        fields.push_back(*field);
        pos = field->end;
      } else {
        // A '%' that starts no field is ordinary text, as in the folder "50%/".
        ++pos;
      }
    } else {
      ++pos;
    }
  }
  return fields;
}

// Reads `digits` (1 to 9 of them) at `pos`, after an optional '-' when `sign`.
bool SkipNumber(const std::string& text, std::size_t& pos, bool sign) {
  if (sign && pos < text.size() && text[pos] == '-') ++pos;
  const std::size_t begin = pos;
  while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])) != 0) ++pos;
  // Nine digits at most keep the number within an int, which FrameOf's std::stoi depends on. `pos`
  // has moved even when this answers false.
  return pos > begin && pos - begin <= 9;
}

// One item of a frame list: N, A-B, A-BxS or A-ByS, numbers possibly negative. The spelling is
// checked here because OpenImageIO reads what it can of anything.
bool IsFrameItem(const std::string& item) {
  std::size_t pos = 0;
  if (!SkipNumber(item, pos, true)) return false;
  // After the first number a '-' can only mean a range, so "-5--1" reads as -5, the dash, then -1.
  if (pos < item.size() && item[pos] == '-') {
    if (!SkipNumber(item, ++pos, true)) return false;
    if (pos < item.size() && (item[pos] == 'x' || item[pos] == 'y')) {
      // The step takes no sign, so "1-10x-2" is refused.
      if (!SkipNumber(item, ++pos, false)) return false;
    }
  }
  return pos == item.size();
}

// The frame list written just before the field ("1-10x2" in "shot.1-10x2#.exr"), or "".
std::string FramesBefore(const std::string& prefix) {
  std::size_t begin = prefix.size();
  while (begin > 0 && std::strchr("0123456789-,xy", prefix[begin - 1]) != nullptr) {
    --begin;
  }
  // "shot.1-10" holds frames, "shot_v2" or "plate-" do not: the list must parse as one and
  // follow a separator.
  for (; begin < prefix.size(); ++begin) {
    std::string candidate = prefix.substr(begin);
    const bool separated = begin > 0 && (prefix[begin - 1] == '.' || prefix[begin - 1] == '_');
    // A lone number such as the "12" of "shot_12" stays part of the name: a list needs a '-' or
    // ',' in it and must start with a digit.
    if (separated && std::isdigit(static_cast<unsigned char>(candidate.front())) &&
        candidate.find_first_of("-,") != std::string::npos) {
      try {
        // Called only as a test, its frames dropped; the option name is empty because the message
        // is never shown.
        ParseFrameList(candidate, "");
        return candidate;
      } catch (const UsageError&) {
      }
    }
  }
  return "";
}

}  // namespace

std::optional<FramePattern> FramePattern::Find(const std::string& path) {
  const std::vector<Field> fields = FindFields(path);
  if (fields.empty()) {
    return std::nullopt;
  }
  if (fields.size() > 1) {
    throw UsageError("'" + path +
                     "' holds more than one frame number field; use one of #, @@@ or %04d");
  }
  const Field& field = fields.front();
  std::string prefix = path.substr(0, field.begin);
  std::string frames = FramesBefore(prefix);
  // The list is the tail of the prefix, so cutting its length removes exactly that: "shot.1-10x2"
  // less 6 characters is "shot.", and frame 1 of "shot.1-10x2#.exr" is "shot.0001.exr".
  prefix.resize(prefix.size() - frames.size());
  return FramePattern(path, prefix, path.substr(field.end), field.width, frames);
}

std::string FramePattern::Path(int frame) const {
  char digits[32];
  std::snprintf(digits, sizeof digits, "%0*d", width_, frame);
  return prefix_ + digits + suffix_;
}

std::optional<int> FramePattern::FrameOf(const std::string& path) const {
  // The size test comes first: it leaves at least one character for the number and keeps prefix
  // and suffix from overlapping in a short path.
  if (path.size() <= prefix_.size() + suffix_.size() || path.compare(0, prefix_.size(), prefix_) ||
      path.compare(path.size() - suffix_.size(), suffix_.size(), suffix_)) {
    return std::nullopt;
  }
  const std::string number =
      path.substr(prefix_.size(), path.size() - prefix_.size() - suffix_.size());
  std::size_t pos = 0;
  if (!SkipNumber(number, pos, true) || pos != number.size()) {
    return std::nullopt;
  }
  const int frame = std::stoi(number);
  // Only the spelling Path() gives: "0012" is not frame 12 of a two-digit field.
  return Path(frame) == path ? std::optional<int>(frame) : std::nullopt;
}

std::string FramePattern::Folder() const {
  // The slash is kept, so a file name can be appended directly.
  const std::size_t slash = prefix_.rfind('/');
  return slash == std::string::npos ? "" : prefix_.substr(0, slash + 1);
}

std::vector<int> ParseFrameList(const std::string& text, const std::string& option) {
  const std::vector<std::string> items = OIIO::Strutil::splits(text, ",");
  bool valid = !items.empty();
  for (const std::string& item : items) {
    // An empty item, as in "1,,3", fails here for want of a digit.
    valid = valid && IsFrameItem(item);
  }
  std::vector<int> frames;
  // The order matters: OpenImageIO sees the text only once its spelling has passed. An empty
  // result is an error as well, so callers get at least one frame.
  if (!valid || !OIIO::Filesystem::enumerate_sequence(text, frames) || frames.empty()) {
    throw UsageError(option + ": '" + text +
                     "' is not a frame list; write e.g. 1-24, 1-24x2 (every second frame), "
                     "1,5,9 or -5--1");
  }
  return frames;
}

}  // namespace tavik::renderer
