// What the colour of a part holds that a blur would make worse, looked at before it renders: NaN
// and infinite colour samples in the regions blurred (the blur spreads each over its region),
// which --fixnan replaces first as oiiotool's --fixnan does, and premultiplied pixels whose colour
// exceeds their alpha (glows, additive passes), which dividing by alpha brightens further.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "renderer/files/Channels.h"
#include "renderer/files/ImageFile.h"

namespace tavik::renderer {

enum class FixNan { NONE, BLACK, BOX3 };

// "none", "black" or "box3"; throws UsageError otherwise.
FixNan ParseFixNan(const std::string& text);

struct ColourFindings {
  std::size_t non_finite = 0;   // colour samples of pixels the module treats as opaque
  std::size_t above_alpha = 0;  // pixels of alpha between 0 and 1 with a colour above it
};

// Looks at the colour of every pixel the module treats as opaque; replaces the non-finite samples
// as `fix` says: with 0 (black), or with the mean of the finite samples of the same channel among
// the opaque pixels of the 3 x 3 pixels around (box3; 0 when there are none). Transparent pixels
// are never touched. Pixels above their alpha are counted only for `associated` colour.
ColourFindings CheckColour(ImagePart& part, const ColourChannels& channels, bool associated,
                           FixNan fix);

// One warning per finding, naming `path`.
std::vector<std::string> ColourWarnings(const ColourFindings& findings, const std::string& path,
                                        FixNan fix);

}  // namespace tavik::renderer
