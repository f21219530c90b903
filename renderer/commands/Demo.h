// `tavikblur demo`: the bundled sample through the module, written with a before/after picture.
#pragma once

#include <string>

#include "renderer/cli/ParamRequest.h"

namespace tavik::renderer {

struct DemoOptions {
  std::string output_dir = "tavikblur-demo";
  ParamRequest params;
};

// Creates the folder when missing; prints where each file went.
void RunDemo(const DemoOptions& options);

}  // namespace tavik::renderer
