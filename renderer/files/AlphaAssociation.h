// Whether a file's colour is stored multiplied by alpha (associated, "premultiplied") or as is
// (straight). Blurring associated colour as stored leaves soft edges brighter than their alpha,
// so associated colour is divided by alpha before the module and multiplied back after, as
// oiiotool's --unpremult and --premult do.
#pragma once

#include <OpenImageIO/imageio.h>

#include <string>

namespace tavik::renderer {

enum class AlphaMode { AUTO, STRAIGHT, PREMULTIPLIED };

// "auto", "straight" or "premultiplied"; throws UsageError otherwise.
AlphaMode ParseAlphaMode(const std::string& text);

// AUTO follows the file: OpenEXR always stores associated alpha, TIFF unless it says its alpha
// is unassociated, every other format straight alpha.
bool IsAssociated(AlphaMode mode, const std::string& format_name, const OIIO::ImageSpec& spec);

}  // namespace tavik::renderer
