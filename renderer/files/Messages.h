// OpenImageIO's messages as ours: one line, and naming the file the user gave rather than the
// temporary file it is written through.
#pragma once

#include <string>

namespace tavik::renderer {

std::string OneLine(std::string text);

// `text` with every `temporary` replaced by `target`.
std::string NameTarget(std::string text, const std::string& temporary, const std::string& target);

}  // namespace tavik::renderer
