// Lossy files come back at the level they went in at: an OpenEXR file's DWA level and a JPEG's
// quality, unless --compression asks for another. What a lossy codec encodes a second time
// although tavikblur did not blur it is told.
#pragma once

#include <OpenImageIO/imageio.h>

#include <optional>
#include <string>

#include "renderer/files/ImageFile.h"
#include "renderer/files/RenderChoice.h"

namespace tavik::renderer {

// Records in `file` the compression level its header does not give OpenImageIO: a JPEG's
// quality, as "compression" "jpeg:Q".
void NoteCompressionLevel(ImageFile& file, const std::string& path);

// The compression a part read as `read` is written with: `asked` (--compression) when given;
// else, into the same format, the input's own with its level ("dwaa:300", "jpeg:70"); else none,
// the writer's default (one format's names mean nothing to another).
std::optional<std::string> OutputCompression(const OIIO::ImageSpec& read, bool same_format,
                                             const std::optional<std::string>& asked);

// A warning naming the channels of `file` that tavikblur did not blur and that its lossy
// compression encodes again when written to `path` (OpenImageIO cannot copy them as they are
// stored); none when there are none.
std::optional<std::string> ReencodedWarning(const ImageFile& file, const RenderChoice& choice,
                                            const std::string& path,
                                            const std::optional<std::string>& asked);

}  // namespace tavik::renderer
