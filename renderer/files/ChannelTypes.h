// The pixel types an output is written in, as oiiotool's -d asks for them: one type for every
// channel (-d half), types for channels by name (-d id=float), or both, the named ones winning.
// Channels -d does not reach keep the type they were read in.
#pragma once

#include <OpenImageIO/imageio.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "renderer/files/ImageFile.h"

namespace tavik::renderer {

struct ChannelTypeRequest {
  std::optional<std::string> every;                        // -d TYPE: the last one given
  std::vector<std::pair<std::string, std::string>> named;  // -d CHAN=TYPE, the last one per name

  bool Empty() const { return !every && named.empty(); }
};

// The types -d takes. The module renders 8-bit, 16-bit and float frames, and half is how files
// keep float in 16 bits. oiiotool's other types are refused: its conversion to 32-bit and signed
// integers scales 0..1 to their range (an ID becomes a colour level, not its number), double
// holds nothing float does not, and 10- and 12-bit samples are the bit depths of formats (DPX)
// rather than pixel types.
constexpr const char* PIXEL_TYPES[] = {"uint8", "uint16", "half", "float"};
constexpr const char* PIXEL_TYPES_LISTED = "uint8, uint16, half or float";

bool IsPixelType(const std::string& name);

// The type -d gives each channel of `spec`; none where it keeps the type it was read in.
std::vector<std::optional<OIIO::TypeDesc>> AskedTypes(const OIIO::ImageSpec& spec,
                                                      const ChannelTypeRequest& request);

// `spec` with the types asked for: its format and per-channel formats (none when every channel
// shares one type), and no bit depth of the input's format once a type changed.
void ApplyChannelTypes(OIIO::ImageSpec& spec, const ChannelTypeRequest& request);

// Refuses, before anything renders: a channel -d names that no part of `file` has (UsageError
// listing the channels), and types that differ between channels for a format that stores one
// type for all of them (RendererError naming the output and the types).
void CheckChannelTypes(const ImageFile& file, const std::string& output_path,
                       const ChannelTypeRequest& request);

// Warnings for a part written to `path` in `format` as `written` (read back from the file) from
// `read`: 32-bit channels that are not colour or alpha (IDs, positions, depth)
// narrowed by -d, and types asked for that the format stored as another type.
std::vector<std::string> ChannelTypeWarnings(const OIIO::ImageSpec& read,
                                             const OIIO::ImageSpec& written,
                                             const ChannelTypeRequest& request,
                                             const std::string& format, const std::string& path);

}  // namespace tavik::renderer
