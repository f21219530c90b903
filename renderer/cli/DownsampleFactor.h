// The downsample factor a render reports to the module, as the user writes it: "NUM/DEN".
#pragma once

#include <string>

#include "TavikHostApi.h"

namespace tavik::renderer {

// Whole numbers 1 <= NUM <= DEN (the host renders at full or reduced resolution, never above);
// throws UsageError otherwise.
PF_RationalScale ParseDownsample(const std::string& text);

}  // namespace tavik::renderer
