/*
 * Carries out a render command from option text to exit message. RunRender parses the options,
 * plans the frames, narrows them to a chunk, sets up the module instance and checks the files,
 * before RenderFrames does the work and the outcome is reported. A dry run shares all that
 * preparation and then only inspects file headers. The RenderImage functions are the way into the
 * module for separate planes and for parts rendered in place alike, and turn the runner's errors
 * into the kind the frame loop handles.
 */
#include "renderer/commands/RenderJob.h"

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "blur/PassSet.h"
#include "inprocess_host/LargeBlock.h"
#include "renderer/RendererError.h"
#include "renderer/cli/DownsampleFactor.h"
#include "renderer/cli/FileThreads.h"
#include "renderer/commands/FrameStages.h"
#include "renderer/commands/OverlappedFrames.h"
#include "renderer/files/AlphaAssociation.h"
#include "renderer/files/ColourCheck.h"
#include "renderer/files/QuietStderr.h"
#include "renderer/files/RenderChoice.h"
#include "renderer/files/StaleTemporaries.h"
#include "renderer/module/FrameTransfer.h"
#include "renderer/sequences/FrameChunk.h"
#include "renderer/sequences/FramePlan.h"
#include "renderer/sequences/Progress.h"
#include "runner/RunFrame.h"

namespace tavik::renderer {
namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void PrintStats(const RunTimings& timings) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const FrameTimes& frame = timings.frame;
  char lines[512];
  // The figures are sums over the frames, except the memory, which is the peak of the whole
  // process. Linux gives ru_maxrss in kilobytes, so 524288 prints as 512.0.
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

// What -n tells of a file: the part, channels and association a render would use, once the
// render's own checks pass.
std::string WhatWouldRender(const FrameFiles& files, const RenderOptions& options) {
  // Only headers are read, so a fault in the pixel data, or a warning about their colour, does not
  // show in a dry run.
  const ImageFile file = ReadImageHeaders(files.input);
  return DescribeChoice(file, CheckFrame(file, files, options));
}

}  // namespace

void CheckClassicTakes(FileSamples samples, const std::string& name) {
  // What counts is the depth the module would be given for these samples, not the file format they
  // came from.
  if (FrameDepth(samples) == inprocess::PixelDepth::BITS_32) {
    throw UsageError("--classic renders 8-bit and 16-bit images only, and '" + name + "' holds " +
                     DescribeSamples(samples) +
                     " pixels; render it without --classic (smart render handles float)");
  }
}

FrameTimes RenderImage(EffectInstance& instance, FramePixels& pixels, const FrameRequest& request,
                       const std::string& name) {
  // CheckFrame makes this test earlier for a frame from a file; repeating it here covers pixels
  // that reach the module by another way.
  if (request.classic) CheckClassicTakes(pixels.Samples(), name);
  try {
    return runner::RunFrame(instance, pixels, request);
  } catch (const RunnerError& failure) {
    // Callers handle RendererError, so a module failure becomes an ordinary failure of its frame,
    // which --skip-bad-frames can go past.
    throw RendererError(failure.what());
  }
}

FrameTimes RenderImage(EffectInstance& instance, Image& image, const FrameRequest& request,
                       const std::string& name) {
  PlanePixels planes(image);
  // PlanePixels is passed as a FramePixels, so this calls the overload above and not itself. It
  // only wraps `image`, whose planes hold the result afterwards.
  return RenderImage(instance, planes, request, name);
}

void RunRender(const RenderOptions& options) {
  FrameRequest request;
  request.classic = options.classic;
  request.downsample = ParseDownsample(options.downsample);
  // The results of these two calls are dropped: they are made so that a bad value is refused
  // before any planning or module setup. CheckFrame and ReadFrame parse the same text again for
  // each frame.
  ParseAlphaMode(options.alpha_mode);
  ParseFixNan(options.fixnan);
  LimitFileThreads(ParseFileThreads(options.threads));
  std::vector<FrameFiles> plan =
      PlanFrames(PlanRequest{options.inputs, options.output, options.frames, options.wildcard_off,
                             options.chunk.has_value()});
  // Frame times count from the sequence's first frame, also in a chunk that starts later.
  const int first_frame = plan.front().frame.value_or(0);
  // A chunk of an array job larger than the sequence is empty, and succeeds once the rest of the
  // command line is known to be sound.
  std::optional<std::string> empty_chunk;
  if (options.chunk) {
    const EnvironmentLookup environment = [](const char* name) { return std::getenv(name); };
    // The count is taken before the plan is replaced, since the message for an empty chunk needs
    // the size of the whole sequence. Four frames over six chunks leave the last two empty, and
    // the text then says that the 4 frames fill the first 4 chunks.
    const std::size_t frames = plan.size();
    plan = SelectChunk(plan, *options.chunk, environment);
    if (plan.empty()) {
      const FrameChunk chunk = ParseFrameChunk(*options.chunk, environment);
      empty_chunk = "tavikblur: chunk " + std::to_string(chunk.index) + " of " +
                    std::to_string(chunk.count) + " has no frames: the " + std::to_string(frames) +
                    " frames fill the first " + std::to_string(frames) +
                    " chunks; nothing to render\n";
    }
  }

  // A frame's worlds and the file's buffer are touched a few times each; only a run of several
  // frames uses them again, and so repays huge pages' dearer first touch.
  inprocess::AdviseHugeFramePages(plan.size() > 1);
  EffectInstance instance;
  // Parameters are applied before the empty-chunk and dry-run exits, so both still refuse a bad
  // one.
  ApplyParamRequest(options.params, instance.Catalog(), instance.Params());
  const bool quiet = options.verbosity == Verbosity::QUIET;
  // Beyond this return the plan holds at least one frame, which plan.front() relies on further
  // down.
  if (empty_chunk) {
    if (!quiet) UserStderr() << *empty_chunk;
    return;
  }
  // Past missing frames too, as oiiotool goes: each fails as it is read and is listed at the end.
  CheckFrameFiles(options.skip_bad_frames ? WithExistingInputs(plan) : plan);
  if (!quiet && options.classic && options.params.legacy) {
    UserStderr() << "tavikblur: note: the classic render command always renders the current mode; "
                    "--legacy takes effect in smart render only\n";
  }
  if (!quiet && options.params.smoothness && !options.params.legacy) {
    UserStderr() << "tavikblur: warning: --smoothness shapes the legacy mode only and changes "
                    "nothing without --legacy\n";
  }
  std::vector<std::string> outputs;
  outputs.reserve(plan.size());
  for (const FrameFiles& files : plan) outputs.push_back(files.output);
  // Made for a dry run as well, which is told apart by the second argument. It has to happen
  // before rendering starts, while no output of this run is being written.
  for (const std::string& note : ClearStaleTemporaries(outputs, options.dry_run)) {
    if (!quiet) UserStderr() << "tavikblur: " << note << "\n";
  }
  if (options.dry_run) {
    for (const FrameFiles& files : plan) {
      // Each frame has its own try block, so under --skip-bad-frames one bad file does not hide
      // what would happen to the rest.
      try {
        const std::string what = WhatWouldRender(files, options);
        std::cout << "would render " << files.input << " -> " << files.output << " (" << what
                  << ")\n";
      } catch (const RendererError& failure) {
        // As a render reports a frame's failure (OverlappedFrames.cpp), with the same status.
        if (!options.skip_bad_frames || failure.ExitStatus() == 2) {
          throw RendererError(FramePrefix(files) + failure.what(), failure.ExitStatus());
        }
        std::cout << "would skip " << FramePrefix(files) << failure.what() << "\n";
      }
    }
    return;
  }

  const bool sequence = IsSequence(plan);
  const int total = static_cast<int>(plan.size());
  std::ostream& messages = UserStderr();
  Progress progress(total, isatty(STDERR_FILENO) != 0, messages);
  const Clock::time_point start = Clock::now();
  const RunOutcome outcome = RenderFrames(plan, options, instance, request, first_frame, progress);
  // A sequence gets a closing line whatever its length, while a single image is mentioned only if
  // it took more than two seconds: 1500 ms prints nothing, 2400 ms prints 2.4 s.
  if (!quiet && sequence) {
    progress.Finish(outcome.rendered);
    std::string notes;
    if (outcome.skipped > 0) {
      notes += std::to_string(outcome.skipped) + " skipped (output exists)";
    }
    if (!outcome.failures.empty()) {
      // The comma appears only after an earlier note, as in "2 skipped (output exists), 1 failed".
      notes += std::string(notes.empty() ? "" : ", ") + std::to_string(outcome.failures.size()) +
               " failed";
    }
    if (!notes.empty()) messages << "  " << notes << "\n";
  } else if (!quiet && MillisecondsSince(start) > 2000.0) {
    messages << "tavikblur: rendered " << plan.front().output << " in "
             << Seconds(MillisecondsSince(start)) << "\n";
  }
  // Printed ahead of the final error, so a run with failed frames still gives its timings.
  if (options.stats) {
    PrintStats(outcome.timings);
  }
  // Failures are listed only under --skip-bad-frames; without it RenderFrames has already thrown.
  // The run went to its end and the good frames are written, yet it must still finish as an error
  // so that a calling script notices. The total counts the whole plan, skipped outputs included.
  if (!outcome.failures.empty()) {
    std::string list;
    for (const std::string& failure : outcome.failures) {
      list += (list.empty() ? "" : "; ") + failure;
    }
    throw RendererError(std::to_string(outcome.failures.size()) + " of " + std::to_string(total) +
                        " frames failed: " + list);
  }
}

}  // namespace tavik::renderer
