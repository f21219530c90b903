// `tavikblur render`: images, frame sequences and batches through the module, file to file.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "renderer/cli/ParamRequest.h"
#include "renderer/files/Channels.h"
#include "renderer/files/Image.h"
#include "renderer/files/ImageWriter.h"
#include "renderer/module/FramePixels.h"
#include "renderer/module/RunnerNames.h"

namespace tavik::renderer {

enum class Verbosity { QUIET, NORMAL, VERBOSE };

struct RenderOptions {
  std::vector<std::string> inputs;
  std::string output;
  std::optional<std::string> frames;
  std::optional<std::string> chunk;  // K/N or slurm: this task's share of the frames
  ParamRequest params;
  std::string downsample = "1/1";
  bool classic = false;
  bool stats = false;
  std::string threads = "0";  // OpenImageIO's and OpenEXR's threads; 0 for their default
  ChannelRequest channels;
  std::string alpha_mode = "auto";
  std::string fixnan = "none";          // NaN and infinite colour: none, black or box3
  std::optional<std::string> subimage;  // a part's number or name
  std::optional<std::string> view;      // of a stereo or multi-view file
  OutputRequest output_request;
  Verbosity verbosity = Verbosity::NORMAL;
  bool dry_run = false;
  bool no_clobber = false;
  bool skip_bad_frames = false;
  bool wildcard_off = false;
};

// Renders every frame. Throws RendererError on the first failure (frames already written stay),
// or after the last frame when --skip-bad-frames went past some.
void RunRender(const RenderOptions& options);

// Throws UsageError naming `name` when the classic render command cannot take a frame of
// `samples` (it has no float frames).
void CheckClassicTakes(FileSamples samples, const std::string& name);

// Renders `pixels` through `instance`; answers where the frame's time went. `name` names the
// image in messages. Throws RendererError, e.g. for a float image and the classic render command,
// which has no float frames.
FrameTimes RenderImage(EffectInstance& instance, FramePixels& pixels, const FrameRequest& request,
                       const std::string& name);
// The same for colour planes, rendered in place.
FrameTimes RenderImage(EffectInstance& instance, Image& image, const FrameRequest& request,
                       const std::string& name);

}  // namespace tavik::renderer
