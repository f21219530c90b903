/*
 * Tidies message text: trailing newlines and spaces go, and inner newlines become spaces.
 */
#include "renderer/files/Messages.h"

namespace tavik::renderer {

std::string OneLine(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
    text.pop_back();
  }
  for (char& c : text) {
    if (c == '\n') {
      c = ' ';
    }
  }
  return text.empty() ? "no reason given" : text;
}

std::string NameTarget(std::string text, const std::string& temporary, const std::string& target) {
  if (temporary.empty()) {
    return text;
  }
  // Resumes after the inserted target, so a target that itself contains `temporary` is not
  // replaced again.
  for (std::size_t at = text.find(temporary); at != std::string::npos;
       at = text.find(temporary, at + target.size())) {
    text.replace(at, temporary.size(), target);
  }
  return text;
}

}  // namespace tavik::renderer
