/*
 * Turns the user's text into a part index, trying it first as a number and otherwise as a name.
 * Text made only of digits never falls through to the name search; a part with such a name only
 * adds a hint to the error. Without a request the answer is empty, which leaves the choice to the
 * caller.
 */
#include "renderer/files/PartName.h"

#include <OpenImageIO/strutil.h>

#include <vector>

#include "renderer/RendererError.h"

namespace tavik::renderer {
namespace {

std::string NameOf(const ImagePart& part) { return part.spec.get_string_attribute("name"); }

// When several parts share a name, the first one wins.
std::optional<int> NamedPart(const ImageFile& file, const std::string& name) {
  for (std::size_t index = 0; index < file.parts.size(); ++index) {
    if (NameOf(file.parts[index]) == name) {
      return static_cast<int>(index);
    }
  }
  return std::nullopt;
}

// "0 'beauty', 1 'aov'": each named part with its number; empty when no part has a name.
std::string Parts(const ImageFile& file) {
  std::vector<std::string> parts;
  for (std::size_t index = 0; index < file.parts.size(); ++index) {
    const std::string name = NameOf(file.parts[index]);
    if (!name.empty()) parts.push_back(std::to_string(index) + " '" + name + "'");
  }
  return OIIO::Strutil::join(parts, ", ");
}

}  // namespace

std::optional<int> PartIndexOf(const ImageFile& file, const std::optional<std::string>& subimage,
                               const std::string& path) {
  if (!subimage) {
    return std::nullopt;
  }
  const std::string& text = *subimage;
  const int parts = static_cast<int>(file.parts.size());
  // A sign or a space makes the text a name: "-1" is looked up among the part names.
  if (!text.empty() && text.find_first_not_of("0123456789") == std::string::npos) {
    // More digits than any count of parts has: out of range, without overflowing.
    const int number = text.size() > 6 ? parts : std::stoi(text);
    // Numbers start at 0, so with 3 parts "2" is accepted and "3" refused; "1234567" is taken as 3
    // and refused too.
    if (number < parts) {
      return number;
    }
    std::string message = "--subimage: '" + path + "' has " + std::to_string(parts) +
                          (parts == 1 ? " part" : " parts") + ", numbered 0 to " +
                          std::to_string(parts - 1) + ", not " + text;
    if (const std::optional<int> named = NamedPart(file, text)) {
      message += " (digits are a part number, as in oiiotool; the part named '" + text +
                 "' is number " + std::to_string(*named) + ")";
    }
    throw UsageError(message);
  }
  if (const std::optional<int> named = NamedPart(file, text)) {
    return named;
  }
  // Empty when no part is named, in which case the message offers numbers instead.
  const std::string parts_named = Parts(file);
  throw UsageError("--subimage: '" + path + "' has no part named '" + text + "'; " +
                   (!parts_named.empty() ? "its parts are " + parts_named
                    : parts == 1         ? std::string("its one part has no name: --subimage 0")
                                         : "its parts have no names: pick one by number, 0 to " +
                                       std::to_string(parts - 1)));
}

}  // namespace tavik::renderer
