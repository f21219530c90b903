// Associated colour over whole float buffers, by the per-sample rule of runner/AssociatedColour.h
// (colour under alpha that is not finite, 0 or 1 kept bit for bit).
#pragma once

#include <OpenImageIO/imagebuf.h>

#include "runner/AssociatedColour.h"

namespace tavik::renderer {

using runner::AssociatesColour;
using runner::Repremultiplied;
using runner::Unpremultiplied;

// In place over a float buffer whose spec names its alpha channel; every other channel is colour.
// Runs on OpenImageIO's threads.
void UnpremultiplyColour(OIIO::ImageBuf& pixels);
void RepremultiplyColour(OIIO::ImageBuf& pixels);

}  // namespace tavik::renderer
