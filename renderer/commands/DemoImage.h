// The bundled sample, made in code: stained-glass cells of striped colour, each an opaque region
// of its own, separated by transparent leading. Blurred by the effect, each cell smooths to its
// own tint while no colour crosses the leading; under the leading lies a colour that must survive.
#pragma once

#include "renderer/files/Image.h"

namespace tavik::renderer {

constexpr int DEMO_WIDTH = 288;
constexpr int DEMO_HEIGHT = 192;

// An 8-bit RGBA image with unassociated alpha, the same on every call.
Image MakeDemoImage();

}  // namespace tavik::renderer
