/*
 * Turns the --alpha-mode word into an AlphaMode, then settles from it, or under AUTO from the
 * file's format, whether colour is stored multiplied by alpha.
 */
#include "renderer/files/AlphaAssociation.h"

#include "renderer/RendererError.h"

namespace tavik::renderer {

AlphaMode ParseAlphaMode(const std::string& text) {
  if (text == "auto") return AlphaMode::AUTO;
  if (text == "straight") return AlphaMode::STRAIGHT;
  if (text == "premultiplied") return AlphaMode::PREMULTIPLIED;
  throw UsageError("--alpha-mode: '" + text +
                   "' is not allowed; use auto, straight or premultiplied");
}

bool IsAssociated(AlphaMode mode, const std::string& format_name, const OIIO::ImageSpec& spec) {
  switch (mode) {
    case AlphaMode::STRAIGHT:
      return false;
    case AlphaMode::PREMULTIPLIED:
      return true;
    case AlphaMode::AUTO:
      break;
  }
  if (format_name == "openexr") {
    return true;
  }
  // A TIFF without the attribute counts as associated, because the default is 0.
  return format_name == "tiff" && spec.get_int_attribute("oiio:UnassociatedAlpha", 0) == 0;
}

}  // namespace tavik::renderer
