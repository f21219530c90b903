#include "renderer/commands/RenderJob.h"

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <iostream>
#include <optional>

#include "blur/PassSet.h"
#include "renderer/RendererError.h"
#include "renderer/cli/DownsampleFactor.h"
#include "renderer/cli/FileThreads.h"
#include "renderer/commands/FrameStages.h"
#include "renderer/files/AlphaAssociation.h"
#include "renderer/files/PendingFile.h"
#include "renderer/files/QuietStderr.h"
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

// What an interruption leaves on stderr once `rendered` frames are complete.
std::string StoppedNote(int rendered, int total) {
  return "tavikblur: stopped after " + std::to_string(rendered) + " of " + std::to_string(total) +
         (total == 1 ? " image" : " images") + " (Ctrl-C); no partial file was left\n";
}

std::string Seconds(double milliseconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s", milliseconds / 1000.0);
  return text;
}

}  // namespace

FrameTimes RenderImage(EffectInstance& instance, FramePixels& pixels, const FrameRequest& request,
                       const std::string& name) {
  if (request.classic && FrameDepth(pixels.Samples()) == inprocess::PixelDepth::BITS_32) {
    throw UsageError("--classic renders 8-bit and 16-bit images only, and '" + name + "' holds " +
                     DescribeSamples(pixels.Samples()) +
                     " pixels; render it without --classic (smart render handles float)");
  }
  Clock::time_point start = Clock::now();
  inprocess::FrameWorlds& worlds = instance.Host().Worlds();
  worlds.Prepare(pixels.Shape());
  inprocess::HostWorld& input = worlds.Input();
  inprocess::HostWorld& output = worlds.Output();
  inprocess::HandleStore& memory = instance.Host().Handles();
  pixels.FillInput(input, memory);
  const double worlds_ms = MillisecondsSince(start);
  FrameTimes times = instance.RenderFrame(input, output, request);
  times.setup_ms += worlds_ms;
  start = Clock::now();
  pixels.StoreOutput(input, output, memory);
  if (request.last) memory.ReleaseIdle();
  times.store_ms = MillisecondsSince(start);
  return times;
}

FrameTimes RenderImage(EffectInstance& instance, Image& image, const FrameRequest& request,
                       const std::string& name) {
  PlanePixels planes(image);
  return RenderImage(instance, planes, request, name);
}

void RunRender(const RenderOptions& options) {
  FrameRequest request;
  request.classic = options.classic;
  request.downsample = ParseDownsample(options.downsample);
  ParseAlphaMode(options.alpha_mode);
  CheckOutputRequest(options.output_request);
  LimitFileThreads(ParseFileThreads(options.threads));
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
  const bool quiet = options.verbosity == Verbosity::QUIET;
  if (!quiet && options.classic && options.params.legacy) {
    UserStderr() << "tavikblur: note: the classic render command always renders the current mode; "
                    "--legacy takes effect in smart render only\n";
  }
  if (!quiet && options.params.smoothness && !options.params.legacy) {
    UserStderr() << "tavikblur: warning: --smoothness shapes the legacy mode only and changes "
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
  std::ostream& messages = UserStderr();
  Progress progress(total, isatty(STDERR_FILENO) != 0, messages);
  Timings timings;
  int rendered = 0;
  int skipped = 0;
  std::vector<std::string> failures;
  const Clock::time_point start = Clock::now();

  // While the module renders frame i on this thread, frame i + 1 is read and frame i - 1
  // written, each on a thread of its own: at most three frames are held. What a frame prints
  // is printed here, in the order of the frames, once the frame before it is written.
  std::vector<std::optional<bool>> exists(plan.size());
  const auto skip = [&](std::size_t i) {
    if (!exists[i]) {
      std::error_code error;
      exists[i] = options.no_clobber && std::filesystem::exists(plan[i].output, error);
    }
    return *exists[i];
  };
  std::future<LoadedFrame> reading;
  const auto read_from = [&](std::size_t i) {
    while (i < plan.size() && skip(i)) ++i;
    if (i < plan.size()) {
      reading = std::async(std::launch::async, ReadFrame, std::cref(plan[i]), std::cref(options));
    }
  };
  const auto fail = [&](std::size_t i, const RendererError& failure) {
    progress.Interrupt();
    const std::string message = FramePrefix(plan[i]) + failure.what();
    if (!options.skip_bad_frames || failure.ExitStatus() == 2) {
      SetInterruptNote("");
      throw RendererError(
          message + (sequence ? "; stopped after " + std::to_string(rendered) + " of " +
                                    std::to_string(total) + " (--skip-bad-frames goes past it)"
                              : ""),
          failure.ExitStatus());
    }
    failures.push_back(message);
    if (!quiet) messages << "tavikblur: skipped " << message << "\n";
  };
  std::future<WrittenFrame> writing;
  std::size_t writing_index = 0;
  const auto finish_writing = [&] {
    if (!writing.valid()) return;
    const FrameFiles& files = plan[writing_index];
    std::optional<WrittenFrame> frame;
    try {
      frame = writing.get();
    } catch (const RendererError& failure) {
      fail(writing_index, failure);
      return;
    }
    ++rendered;
    timings.write_ms += frame->write_ms;
    for (const std::string& warning : frame->warnings) {
      if (!quiet) messages << "tavikblur: " << FramePrefix(files) << warning << "\n";
    }
    if (options.verbosity == Verbosity::VERBOSE) {
      std::cout << "wrote " << files.output << " (" << frame->description << ")\n";
    }
    if (!quiet && sequence) {
      progress.FrameDone(static_cast<int>(writing_index + 1), FramePrefix(files) + files.output);
    }
  };

  SetInterruptNote(StoppedNote(rendered, total));
  read_from(0);
  for (std::size_t i = 0; i < plan.size(); ++i) {
    const FrameFiles& files = plan[i];
    if (skip(i)) {
      finish_writing();
      ++skipped;
      if (!quiet && sequence) {
        progress.FrameDone(static_cast<int>(i + 1),
                           FramePrefix(files) + files.output + " (exists)");
      }
      continue;
    }
    std::optional<LoadedFrame> frame;
    std::optional<RendererError> failure;
    try {
      frame = reading.get();
    } catch (const RendererError& read_failure) {
      failure = read_failure;
    }
    if (!failure || options.skip_bad_frames) read_from(i + 1);
    if (frame) {
      timings.read_ms += frame->read_ms;
      try {
        const Heartbeat heartbeat(quiet ? nullptr : &messages, files.input);
        request.time.current_time = files.frame ? *files.frame - first_frame : 0;
        request.last = i + 1 == plan.size();
        timings.frame += RenderLoadedFrame(instance, *frame, request, files.input);
      } catch (const RendererError& render_failure) {
        failure = render_failure;
      }
    }
    finish_writing();
    if (failure) {
      fail(i, *failure);
      continue;
    }
    // Once the file is in place, an interruption counts it among the frames rendered.
    writing = std::async(std::launch::async, [&options, &files, loaded = std::move(*frame),
                                              note = StoppedNote(rendered + 1, total)]() mutable {
      WrittenFrame written = WriteFrame(loaded, files.output, options.output_request);
      SetInterruptNote(note);
      return written;
    });
    writing_index = i;
  }
  finish_writing();
  SetInterruptNote("");
  if (!quiet && sequence) {
    progress.Finish(rendered);
    std::string notes;
    if (skipped > 0) notes += std::to_string(skipped) + " skipped (output exists)";
    if (!failures.empty()) {
      notes += std::string(notes.empty() ? "" : ", ") + std::to_string(failures.size()) + " failed";
    }
    if (!notes.empty()) messages << "  " << notes << "\n";
  } else if (!quiet && MillisecondsSince(start) > 2000.0) {
    messages << "tavikblur: rendered " << plan.front().output << " in "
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
