// `tavikblur render`: images or frame sequences through the module, file to file.
#pragma once

#include <optional>
#include <string>

#include "renderer/EffectInstance.h"
#include "renderer/Image.h"
#include "renderer/ParamRequest.h"

namespace tavik::renderer {

struct RenderOptions {
  std::string input;
  std::string output;
  std::optional<std::string> frames;
  std::optional<std::string> chunk;  // K/N or slurm: this task's share of the frames
  ParamRequest params;
  std::string downsample = "1/1";
  bool classic = false;
  bool stats = false;
};

// Renders every frame; throws RendererError on the first failure (frames already written stay).
void RunRender(const RenderOptions& options);

// Renders `image` in place through `instance`; answers the milliseconds of the render command.
// `name` names the image in messages. Throws RendererError, e.g. for a float image and the
// classic render command, which has no float frames.
double RenderImage(EffectInstance& instance, Image& image, const FrameRequest& request,
                   const std::string& name);

}  // namespace tavik::renderer
