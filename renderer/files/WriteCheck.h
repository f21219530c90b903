// A written file is read back before it is moved into place: several of OpenImageIO's writers
// report success for a file they did not write whole (on a full disk BMP, PNG, GIF, SGI, Targa
// and FITS do; JPEG 2000 writes a file that does not read at all). What each writer put in the
// file is checked as far as it takes to know it is whole.
#pragma once

#include <OpenImageIO/imageio.h>

#include <string>
#include <vector>

namespace tavik::renderer {

// Reads back `temporary`, written as `format` with the parts `written` (the writer's own
// descriptions), and answers its parts as the file holds them. Throws RendererError naming
// `path`, with the system's reason when there is one.
std::vector<OIIO::ImageSpec> CheckWrittenFile(const std::string& temporary, const std::string& path,
                                              const std::string& format,
                                              const std::vector<OIIO::ImageSpec>& written);

// Why the file system would refuse more of `temporary` ("No space left on device", "Disk quota
// exceeded", "File too large"), found by writing to its end; empty when it takes more.
std::string SystemReason(const std::string& temporary);

}  // namespace tavik::renderer
