// A side-by-side picture of an RGBA image before and after the effect, each composited over a
// checkerboard so that transparent pixels show as such, labelled BEFORE and AFTER.
#pragma once

#include "renderer/files/Image.h"

namespace tavik::renderer {

// `before` and `after`: 8-bit RGBA of the same size, unassociated alpha. Answers 8-bit RGB.
Image MakeBeforeAfter(const Image& before, const Image& after);

}  // namespace tavik::renderer
