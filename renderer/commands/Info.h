// `tavikblur info`: the effect as the module reports it.
#pragma once

#include <ostream>

namespace tavik::renderer {

void RunInfo(std::ostream& out);

}  // namespace tavik::renderer
