#include "renderer/sequences/FramePattern.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "renderer/RendererError.h"

namespace tavik::renderer {
namespace {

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
    while (pos < path.size() && path[pos] >= '0' && path[pos] <= '9' && pos - digits < 3) {
      width = width * 10 + (path[pos] - '0');
      ++pos;
    }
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
        ++pos;
      }
    } else {
      ++pos;
    }
  }
  return fields;
}

// A whole number 0..INT_MAX spelled out in full, or nothing.
std::optional<int> ParseFrameNumber(const std::string& text) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  errno = 0;
  const long value = std::strtol(text.c_str(), nullptr, 10);
  if (errno == ERANGE || value > INT_MAX) {
    return std::nullopt;
  }
  return static_cast<int>(value);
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
  return FramePattern(path, path.substr(0, field.begin), path.substr(field.end), field.width);
}

std::string FramePattern::Path(int frame) const {
  std::string digits = std::to_string(frame);
  if (digits.size() < static_cast<std::size_t>(width_)) {
    digits.insert(0, static_cast<std::size_t>(width_) - digits.size(), '0');
  }
  return prefix_ + digits + suffix_;
}

FrameRange ParseFrameRange(const std::string& text) {
  const std::size_t dash = text.find('-');
  const std::optional<int> first = ParseFrameNumber(text.substr(0, dash));
  const std::optional<int> last =
      dash == std::string::npos ? first : ParseFrameNumber(text.substr(dash + 1));
  if (!first || !last || *first > *last) {
    throw UsageError("--frames: '" + text +
                     "' is not a frame range; write FIRST-LAST with whole numbers "
                     "0 <= FIRST <= LAST (e.g. 1-24), or a single frame N");
  }
  return FrameRange{*first, *last};
}

}  // namespace tavik::renderer
