/*
 * Reads images from files, puts each through the effect module and writes the results. RunRender
 * works out the downsample factor, the frames, this task's chunk and the parameters, and checks
 * the files, before it renders the first frame. One EffectInstance then serves all frames, with
 * only the frame time changing in the request. RenderImage handles a single image by way of an
 * input and an output world, and puts the result back into the same Image.
 */
#include "renderer/RenderJob.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "blur/PassSet.h"
#include "renderer/DownsampleFactor.h"
#include "renderer/FrameChunk.h"
#include "renderer/FramePlan.h"
#include "renderer/FrameTransfer.h"
#include "renderer/ImageIo.h"
#include "renderer/Progress.h"
#include "renderer/RendererError.h"

namespace tavik::renderer {
namespace {

std::string Describe(const Image& image) {
  return std::to_string(image.spec.width) + "x" + std::to_string(image.spec.height) + " " +
         DescribeSamples(image.samples) + (image.spec.nchannels == 4 ? " RGBA" : " RGB");
}

void PrintStats(double render_ms) {
  char line[64];
  // A total of 12.3456 prints as render_ms=12.346.
  std::snprintf(line, sizeof line, "render_ms=%.3f", render_ms);
  std::cout << line << "\n";
  // The level the schedules pick for each frame, by the same rule.
  std::cout << "instruction_set=" << PassLevelName(SelectPassLevel()) << "\n";
}

}  // namespace

double RenderImage(EffectInstance& instance, Image& image, const FrameRequest& request,
                   const std::string& name) {
  // The test is on the frame depth, so each sample type that FrameDepth maps to 32 bits is
  // refused, before a world is made for it.
  if (request.classic && FrameDepth(image.samples) == inprocess::PixelDepth::k32) {
    throw UsageError("--classic renders 8-bit and 16-bit images only, and '" + name + "' holds " +
                     DescribeSamples(image.samples) +
                     " pixels; render it without --classic (smart render handles float)");
  }
  inprocess::HostWorld input = MakeInputWorld(image);
  inprocess::HostWorld output(input.Depth(), input.Width(), input.Height());
  const double render_ms = instance.RenderFrame(input, output, request);
  StoreOutputWorld(input, output, image);
  return render_ms;
}

void RunRender(const RenderOptions& options) {
  FrameRequest request;
  request.classic = options.classic;
  request.downsample = ParseDownsample(options.downsample);
  std::vector<FrameFiles> plan = PlanFrames(options.input, options.output, options.frames);
  // Frame times count from the sequence's first frame, also in a chunk that starts later.
  const int first_frame = plan.front().frame.value_or(0);
  if (options.chunk) {
    plan = SelectChunk(plan, *options.chunk, [](const char* name) { return std::getenv(name); });
  }

  EffectInstance instance;
  ApplyParamRequest(options.params, instance.Catalog(), instance.Params());
  // Looks at the plan after the chunk was taken, so a task checks the files of its own frames
  // only.
  CheckFrameFiles(plan);
  if (options.classic && options.params.legacy) {
    std::cerr << "tavikblur: note: the classic render command always renders the current mode; "
                 "--legacy takes effect in smart render only\n";
  }

  // The first entry decides for the whole plan: in a sequence the loop dereferences the frame
  // number of each entry. front() also needs the plan to hold at least one.
  const bool sequence = plan.front().frame.has_value();
  Progress progress(static_cast<int>(plan.size()), isatty(STDOUT_FILENO) != 0, std::cout);
  double render_ms = 0.0;
  for (std::size_t i = 0; i < plan.size(); ++i) {
    const FrameFiles& files = plan[i];
    try {
      Image image = ReadImage(files.input);
      // In a sequence that starts at 101, frame 113 gets time 12, whichever chunk renders it. A
      // single image gets 0.
      request.time.current_time = files.frame ? *files.frame - first_frame : 0;
      // Adds up the time of the render command alone; reading and writing are not in the sum.
      render_ms += RenderImage(instance, image, request, files.input);
      WriteImage(image, files.output);
      if (sequence) {
        progress.FrameDone(static_cast<int>(i + 1),
                           "frame " + std::to_string(*files.frame) + ": " + files.output);
      } else {
        std::cout << "wrote " << files.output << " (" << Describe(image) << ")\n";
      }
    } catch (const RendererError& error) {
      // The error is thrown again with the frame named in front and its status kept, so a
      // UsageError from RenderImage still ends with 2.
      progress.Interrupt();
      throw RendererError(FramePrefix(files) + error.what(), error.ExitStatus());
    }
  }
  if (sequence) {
    progress.Finish(static_cast<int>(plan.size()));
  }
  if (options.stats) {
    PrintStats(render_ms);
  }
}

}  // namespace tavik::renderer
