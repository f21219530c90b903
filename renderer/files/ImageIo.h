// Reading and writing images through OpenImageIO, exactly as stored: no premultiplication, no
// colour conversion, colour under zero alpha untouched.
#pragma once

#include <string>

#include "renderer/files/Image.h"

namespace tavik::renderer {

// Reads an RGB or RGBA image of 8-bit, 16-bit, half or float samples. Throws RendererError naming
// the file: missing, not an image, truncated or damaged, or holding other channels or samples.
Image ReadImage(const std::string& path);

// Writes `image` in its own channel layout and sample type (float for half-float images) to
// `path`, whose extension picks the format, through a temporary file renamed into place when
// complete. Throws RendererError (leaving neither the temporary file nor a partial target) when
// the format cannot hold the image exactly or writing fails.
void WriteImage(const Image& image, const std::string& path);

// True when OpenImageIO has a writer for the extension of `path`.
bool CanWriteFormatOf(const std::string& path);

}  // namespace tavik::renderer
