// What a file keeps when it is written in another format. OpenEXR keeps everything; the other
// formats store colour by position and drop or rename what they have no place for, so what
// would be lost is refused before anything renders, and what oiiotool converts by convention
// (the display window of a format that keeps no data window) is converted the same way.
#pragma once

#include <OpenImageIO/imagebuf.h>
#include <OpenImageIO/imageio.h>

#include <memory>
#include <string>
#include <vector>

namespace tavik::renderer {

// The writer for the extension of `path`. Throws RendererError naming `path` for an extension
// OpenImageIO has no writer for, saying so when it has a reader for it.
std::unique_ptr<OIIO::ImageOutput> CreateWriter(const std::string& path);

// Throws RendererError naming `path`, what would be lost and a format that keeps it, when
// `output` would drop, merge or rename any of `specs` (the parts as they would be written):
// parts, part names, depth channels, named channels, or pixel types mixed in a format that
// holds one.
void CheckConversionKeeps(const OIIO::ImageOutput& output,
                          const std::vector<OIIO::ImageSpec>& specs, const std::string& path);

// True when `output` cannot keep the data window of `spec` apart from its display window: the
// format keeps no display window, or no data window left of or above the origin. Such a part is
// written as its display window, as oiiotool writes it.
bool WritesDisplayWindow(const OIIO::ImageOutput& output, const OIIO::ImageSpec& spec);

// `spec` with its data window set to its display window.
void UseDisplayWindow(OIIO::ImageSpec& spec);

// `pixels` over the data window of `written`: cropped where they reach outside it, padded with
// transparent black where they fall short. Answers `pixels` itself when the windows agree, or
// `cropped`, filled.
const OIIO::ImageBuf& InWindowOf(const OIIO::ImageSpec& written, const OIIO::ImageBuf& pixels,
                                 OIIO::ImageBuf& cropped);

}  // namespace tavik::renderer
