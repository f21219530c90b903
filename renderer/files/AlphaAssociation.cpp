#include "renderer/files/AlphaAssociation.h"

#include "renderer/RendererError.h"

namespace tavik::renderer {

AlphaMode ParseAlphaMode(const std::string& text) {
  if (text == "auto") return AlphaMode::kAuto;
  if (text == "straight") return AlphaMode::kStraight;
  if (text == "premultiplied") return AlphaMode::kPremultiplied;
  throw UsageError("--alpha-mode: '" + text +
                   "' is not allowed; use auto, straight or premultiplied");
}

bool IsAssociated(AlphaMode mode, const std::string& format_name, const OIIO::ImageSpec& spec) {
  switch (mode) {
    case AlphaMode::kStraight:
      return false;
    case AlphaMode::kPremultiplied:
      return true;
    case AlphaMode::kAuto:
      break;
  }
  if (format_name == "openexr") {
    return true;
  }
  return format_name == "tiff" && spec.get_int_attribute("oiio:UnassociatedAlpha", 0) == 0;
}

}  // namespace tavik::renderer
