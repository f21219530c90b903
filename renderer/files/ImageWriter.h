// Writing an image file as its input came: every part, per-channel pixel types, compression,
// tiles, windows, channel names and metadata, unless the user asks for another type (-d) or
// compression. Another format converts as oiiotool does (OutputConversion.h); what it would lose
// (alpha, depth, channel names, parts) is refused rather than dropped.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "renderer/files/ChannelTypes.h"
#include "renderer/files/Image.h"
#include "renderer/files/ImageFile.h"

namespace tavik::renderer {

struct OutputRequest {
  ChannelTypeRequest types;                // oiiotool's -d
  std::optional<std::string> compression;  // "zip", "piz", "dwaa:45", ...
  // --no-clobber: an output another process writes while this one renders it is kept.
  bool keep_existing = false;
};

// Refuses (RendererError naming `path` and what would be lost) an output format that cannot hold
// `file` written as `request` asks, before anything is rendered or written. Every check a write
// makes before it opens the file: `file` may hold only the parts' descriptions (-n).
void CheckOutputCanHold(const ImageFile& file, const std::string& path,
                        const OutputRequest& request);

// Writes `file` to `path` through a temporary file renamed into place when complete. Answers
// warnings for the user (values clipped by an integer format). Throws RendererError naming
// `path` and the system's reason; neither the temporary file nor a partial target is left.
std::vector<std::string> WriteImageFile(const ImageFile& file, const std::string& path,
                                        const OutputRequest& request);

// A single-part file of the planes, alpha straight: the demo's pictures.
void WriteImage(const Image& image, const std::string& path);

}  // namespace tavik::renderer
