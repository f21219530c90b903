// What OpenImageIO's writers of formats without arbitrary channels take, by channel count. Some
// claim any count and fail later, one (DPX) aborts the whole process on a count it has no colour
// space for: a layout outside these is refused before the writer is called.
#pragma once

#include <OpenImageIO/imageio.h>

#include <string>

namespace tavik::renderer {

// Throws RendererError naming `path` when the writer of `format` (OpenImageIO's name) cannot
// take the channels of `spec`, suggesting `keeping`, formats that would keep them all.
void CheckWriterTakes(const std::string& format, const OIIO::ImageSpec& spec,
                      const std::string& path, const std::string& keeping);

}  // namespace tavik::renderer
