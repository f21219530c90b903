// Which channels of a file the module renders, by OpenImageIO's naming conventions: colour is the
// part's R, G and B (or a layer's, "beauty.R"), grey is Y, alpha is the channel OpenImageIO
// names as alpha. Every other channel (Z, AOVs, other layers) is left to pass through.
#pragma once

#include <OpenImageIO/imageio.h>

#include <array>
#include <optional>
#include <string>

#include "renderer/files/ImageFile.h"

namespace tavik::renderer {

// What the user named: --ch (three colour channels, or one grey channel) and --alpha.
struct ChannelRequest {
  std::optional<std::string> colour;  // "R,G,B" or "Y"
  std::optional<std::string> alpha;
};

struct ColourChannels {
  std::array<int, 3> colour{};  // red, green, blue; the same channel three times for grey
  int alpha = -1;               // none: the image renders as fully opaque
  bool Grey() const { return colour[0] == colour[1] && colour[1] == colour[2]; }
};

// The part's colour channels, or nothing when it has none. Throws UsageError when a name the
// user gave is not a channel of the part.
std::optional<ColourChannels> FindColourChannels(const OIIO::ImageSpec& spec,
                                                 const ChannelRequest& request,
                                                 const std::string& path);

// The part the module renders: `subimage` (a part of `file`) when given, else the first with
// colour channels. Throws RendererError naming the file.
int ChooseColourPart(const ImageFile& file, const ChannelRequest& request,
                     const std::optional<int>& subimage, const std::string& path);

// "R,G,B,A", "Y", "beauty.R,beauty.G,beauty.B": the channels rendered, as named in the file.
std::string DescribeColourChannels(const OIIO::ImageSpec& spec, const ColourChannels& channels);

}  // namespace tavik::renderer
