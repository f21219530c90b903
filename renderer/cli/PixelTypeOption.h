// oiiotool's -d as the user writes it, once or many times: "-d half" for every channel,
// "-d id=float" for the channel named id.
#pragma once

#include <string>
#include <vector>

#include "renderer/files/ChannelTypes.h"

namespace tavik::renderer {

// The values of every -d in the order given; the last type for every channel and the last type
// for each name win, as in oiiotool. Throws UsageError naming a value that is not a type or has
// no channel name before '='.
ChannelTypeRequest ParsePixelTypes(const std::vector<std::string>& values);

}  // namespace tavik::renderer
