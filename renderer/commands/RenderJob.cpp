#include "renderer/commands/RenderJob.h"

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "blur/PassSet.h"
#include "renderer/RendererError.h"
#include "renderer/cli/DownsampleFactor.h"
#include "renderer/files/AlphaAssociation.h"
#include "renderer/files/ColourPlanes.h"
#include "renderer/files/ImageFile.h"
#include "renderer/files/PendingFile.h"
#include "renderer/module/FrameTransfer.h"
#include "renderer/sequences/FrameChunk.h"
#include "renderer/sequences/FramePlan.h"
#include "renderer/sequences/Heartbeat.h"
#include "renderer/sequences/Progress.h"

namespace tavik::renderer {
namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Timings {
  double read_ms = 0.0;
  FrameTimes frame;
  double write_ms = 0.0;
};

struct RenderedFrame {
  std::string description;  // "1920x1080 half R,G,B,A of 7 channels, premultiplied"
  std::vector<std::string> warnings;
};

std::string Describe(const ImageFile& file, int part_index, const ColourChannels& channels,
                     bool associated) {
  const ImagePart& part = file.parts[std::size_t(part_index)];
  const int rendered = (channels.Grey() ? 1 : 3) + (channels.alpha >= 0 ? 1 : 0);
  std::string text = std::to_string(part.spec.width) + "x" + std::to_string(part.spec.height) +
                     " " + part.spec.channelformat(channels.colour[0]).c_str() + " " +
                     DescribeColourChannels(part.spec, channels);
  if (part.spec.nchannels > rendered) {
    text += " of " + std::to_string(part.spec.nchannels) + " channels";
  }
  if (file.parts.size() > 1) {
    text += ", part " + std::to_string(part_index) + " of " + std::to_string(file.parts.size());
  }
  if (channels.alpha >= 0) {
    text += associated ? ", premultiplied" : ", straight alpha";
  }
  return text;
}

RenderedFrame RenderFile(EffectInstance& instance, const FrameFiles& files,
                         const FrameRequest& request, const RenderOptions& options,
                         Timings& timings) {
  Clock::time_point start = Clock::now();
  ImageFile file = ReadImageFile(files.input);
  CheckOutputCanHold(file, files.output);
  const int part_index = ChooseColourPart(file, options.channels, options.subimage, files.input);
  ImagePart& part = file.parts[std::size_t(part_index)];
  const ColourChannels channels = *FindColourChannels(part.spec, options.channels, files.input);
  const bool associated =
      IsAssociated(ParseAlphaMode(options.alpha_mode), file.format_name, part.spec);
  Image planes = ExtractColourPlanes(part, channels, associated);
  timings.read_ms += MillisecondsSince(start);

  timings.frame += RenderImage(instance, planes, request, files.input);

  start = Clock::now();
  StoreColourPlanes(planes, channels, associated, part);
  RenderedFrame rendered{Describe(file, part_index, channels, associated), {}};
  rendered.warnings = WriteImageFile(file, files.output, options.output_request);
  timings.write_ms += MillisecondsSince(start);
  return rendered;
}

void PrintStats(const Timings& timings) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const FrameTimes& frame = timings.frame;
  char lines[512];
  std::snprintf(lines, sizeof lines,
                "read_ms=%.3f\nsetup_ms=%.3f\nrender_ms=%.3f\nrender_copy_ms=%.3f\n"
                "render_buffers_ms=%.3f\nstore_ms=%.3f\nwrite_ms=%.3f\npeak_memory_mb=%.1f\n",
                timings.read_ms, frame.setup_ms, frame.render_ms, frame.copy_ms, frame.buffers_ms,
                frame.store_ms, timings.write_ms, static_cast<double>(usage.ru_maxrss) / 1024.0);
  std::cout << lines;
  // The level the schedules pick for each frame, by the same rule.
  std::cout << "instruction_set=" << PassLevelName(SelectPassLevel()) << "\n";
}

std::string Seconds(double milliseconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s", milliseconds / 1000.0);
  return text;
}

}  // namespace

FrameTimes RenderImage(EffectInstance& instance, Image& image, const FrameRequest& request,
                       const std::string& name) {
  if (request.classic && FrameDepth(image.samples) == inprocess::PixelDepth::k32) {
    throw UsageError("--classic renders 8-bit and 16-bit images only, and '" + name + "' holds " +
                     DescribeSamples(image.samples) +
                     " pixels; render it without --classic (smart render handles float)");
  }
  Clock::time_point start = Clock::now();
  inprocess::FrameWorlds& worlds = instance.Host().Worlds();
  worlds.Prepare(FrameShape(image));
  inprocess::HostWorld& input = worlds.Input();
  inprocess::HostWorld& output = worlds.Output();
  FillInputWorld(image, input);
  const double worlds_ms = MillisecondsSince(start);
  FrameTimes times = instance.RenderFrame(input, output, request);
  times.setup_ms += worlds_ms;
  start = Clock::now();
  StoreOutputWorld(input, output, image);
  times.store_ms = MillisecondsSince(start);
  return times;
}

void RunRender(const RenderOptions& options) {
  FrameRequest request;
  request.classic = options.classic;
  request.downsample = ParseDownsample(options.downsample);
  ParseAlphaMode(options.alpha_mode);
  CheckOutputRequest(options.output_request);
  std::vector<FrameFiles> plan =
      PlanFrames(PlanRequest{options.inputs, options.output, options.frames, options.wildcard_off});
  // Frame times count from the sequence's first frame, also in a chunk that starts later.
  const int first_frame = plan.front().frame.value_or(0);
  if (options.chunk) {
    plan = SelectChunk(plan, *options.chunk, [](const char* name) { return std::getenv(name); });
  }

  EffectInstance instance;
  ApplyParamRequest(options.params, instance.Catalog(), instance.Params());
  CheckFrameFiles(plan);
  const bool quiet = options.verbosity == Verbosity::kQuiet;
  if (!quiet && options.classic && options.params.legacy) {
    std::cerr << "tavikblur: note: the classic render command always renders the current mode; "
                 "--legacy takes effect in smart render only\n";
  }
  if (!quiet && options.params.smoothness && !options.params.legacy) {
    std::cerr << "tavikblur: warning: --smoothness shapes the legacy mode only and changes "
                 "nothing without --legacy\n";
  }
  if (options.dry_run) {
    for (const FrameFiles& files : plan) {
      std::cout << "would render " << files.input << " -> " << files.output << "\n";
    }
    return;
  }

  const bool sequence = plan.size() > 1 || plan.front().frame.has_value();
  const int total = static_cast<int>(plan.size());
  Progress progress(total, isatty(STDERR_FILENO) != 0, std::cerr);
  Timings timings;
  int rendered = 0;
  int skipped = 0;
  std::vector<std::string> failures;
  const Clock::time_point start = Clock::now();
  for (std::size_t i = 0; i < plan.size(); ++i) {
    const FrameFiles& files = plan[i];
    const std::string name = FramePrefix(files) + files.output;
    std::error_code error;
    if (options.no_clobber && std::filesystem::exists(files.output, error)) {
      ++skipped;
      if (!quiet && sequence) progress.FrameDone(static_cast<int>(i + 1), name + " (exists)");
      continue;
    }
    SetInterruptNote("tavikblur: stopped after " + std::to_string(rendered) + " of " +
                     std::to_string(total) + (total == 1 ? " image" : " images") +
                     " (Ctrl-C); no partial file was left\n");
    try {
      const Heartbeat heartbeat(quiet ? nullptr : &std::cerr, files.input);
      request.time.current_time = files.frame ? *files.frame - first_frame : 0;
      const RenderedFrame frame = RenderFile(instance, files, request, options, timings);
      ++rendered;
      for (const std::string& warning : frame.warnings) {
        if (!quiet) std::cerr << "tavikblur: " << FramePrefix(files) << warning << "\n";
      }
      if (options.verbosity == Verbosity::kVerbose) {
        std::cout << "wrote " << files.output << " (" << frame.description << ")\n";
      }
      if (!quiet && sequence) progress.FrameDone(static_cast<int>(i + 1), name);
    } catch (const RendererError& failure) {
      progress.Interrupt();
      const std::string message = FramePrefix(files) + failure.what();
      if (!options.skip_bad_frames || failure.ExitStatus() == 2) {
        SetInterruptNote("");
        throw RendererError(
            message + (sequence ? "; stopped after " + std::to_string(rendered) + " of " +
                                      std::to_string(total) + " (--skip-bad-frames goes past it)"
                                : ""),
            failure.ExitStatus());
      }
      failures.push_back(message);
      if (!quiet) std::cerr << "tavikblur: skipped " << message << "\n";
    }
  }
  SetInterruptNote("");
  if (!quiet && sequence) {
    progress.Finish(rendered);
    std::string notes;
    if (skipped > 0) notes += std::to_string(skipped) + " skipped (output exists)";
    if (!failures.empty()) {
      notes += std::string(notes.empty() ? "" : ", ") + std::to_string(failures.size()) + " failed";
    }
    if (!notes.empty()) std::cerr << "  " << notes << "\n";
  } else if (!quiet && MillisecondsSince(start) > 2000.0) {
    std::cerr << "tavikblur: rendered " << plan.front().output << " in "
              << Seconds(MillisecondsSince(start)) << "\n";
  }
  if (options.stats) {
    PrintStats(timings);
  }
  if (!failures.empty()) {
    std::string list;
    for (const std::string& failure : failures) list += (list.empty() ? "" : "; ") + failure;
    throw RendererError(std::to_string(failures.size()) + " of " + std::to_string(total) +
                        " frames failed: " + list);
  }
}

}  // namespace tavik::renderer
