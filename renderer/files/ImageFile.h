// An image file as OpenImageIO describes it: every part (subimage) with its own description --
// per-channel pixel types, compression, tiles, data and display windows, channel names, metadata --
// and all its pixels, held in a type that keeps every channel's values exactly.
#pragma once

#include <OpenImageIO/imagebuf.h>
#include <OpenImageIO/imageio.h>

#include <string>
#include <vector>

#include "inprocess_host/LargeBlock.h"

namespace tavik::renderer {

// Move-only: `pixels` of a part read from a file lies in `memory`, which a copy would share.
struct ImagePart {
  OIIO::ImageSpec spec;   // as the file describes the part
  OIIO::ImageBuf pixels;  // every channel of the data window
  // The memory under `pixels` when the part was read from a file: a frame-sized block of the
  // host's kind (LargeBlock.h), which the host can take over once the pixels are in a world.
  // Empty when `pixels` holds its own memory.
  inprocess::BlockBytes memory;
};

struct ImageFile {
  std::string format_name;  // OpenImageIO's name of the file's format: "openexr", "png", ...
  std::vector<ImagePart> parts;
};

// Reads every part of `path`, alpha as stored (never premultiplied on the way in). Throws
// RendererError naming the file: missing, a folder, not an image, deep, truncated or damaged.
ImageFile ReadImageFile(const std::string& path);

// Every part's description as ReadImageFile gives it, refused as it refuses them, without the
// pixels: enough to choose what renders and to check that the output can hold it.
ImageFile ReadImageHeaders(const std::string& path);

// The pixel type of a part's buffer: the file's own when all channels share it, float for half
// mixed with float, double when 32-bit integers are mixed in.
OIIO::TypeDesc BufferTypeOf(const OIIO::ImageSpec& spec);

}  // namespace tavik::renderer
