/*
 * Runs the frames as a three-stage pipeline driven from the calling thread. `reading_` holds the
 * next frame to render and `writing_` the last one rendered; Render takes the first, starts the
 * following read, renders, settles the earlier write and starts its own. Counts, failures and
 * messages are touched on the calling thread only, so they need no lock. The futures come from
 * std::async and wait in their destructors, so an exception leaving Run still joins both threads
 * before the object is gone.
 */
#include "renderer/commands/OverlappedFrames.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <future>
#include <iostream>
#include <optional>
#include <ostream>
#include <system_error>
#include <utility>

#include "renderer/RendererError.h"
#include "renderer/commands/FrameStages.h"
#include "renderer/files/PendingFile.h"
#include "renderer/files/QuietStderr.h"
#include "renderer/sequences/Heartbeat.h"

namespace tavik::renderer {
namespace {

// What an interruption leaves on stderr once `rendered` frames are complete; the signal handler
// adds its cause.
std::string StoppedNote(int rendered, int total) {
  return "tavikblur: stopped after " + std::to_string(rendered) + " of " + std::to_string(total) +
         (total == 1 ? " image" : " images");
}

// Good for one run: Run moves the outcome out at its end. The plan and options are held by
// reference and must outlive the object, as the worker threads use them too.
class FrameRun {
 public:
  FrameRun(const std::vector<FrameFiles>& plan, const RenderOptions& options,
           EffectInstance& instance, FrameRequest request, int first_frame, Progress& progress)
      : plan_(plan),
        options_(options),
        instance_(instance),
        request_(request),
        first_frame_(first_frame),
        progress_(progress),
        messages_(UserStderr()),
        quiet_(options.verbosity == Verbosity::QUIET),
        sequence_(IsSequence(plan)),
        total_(static_cast<int>(plan.size())),
        exists_(plan.size()) {}

  RunOutcome Run() {
    SetInterruptNote(StoppedNote(outcome_.rendered, total_));
    ReadFrom(0);
    for (std::size_t i = 0; i < plan_.size(); ++i) {
      if (Skip(i)) {
        // Settling the earlier write first keeps the lines in order, and lets its failure stop the
        // run before this frame is counted as skipped.
        FinishWriting();
        ++outcome_.skipped;
        if (!quiet_ && sequence_) {
          progress_.FrameDone(static_cast<int>(i + 1),
                              FramePrefix(plan_[i]) + plan_[i].output + " (exists)");
        }
        continue;
      }
      Render(i);
    }
    // The last rendered frame is still being written when the loop ends, so its result or failure
    // is collected here.
    FinishWriting();
    SetInterruptNote("");
    return std::move(outcome_);
  }

 private:
  // Whether frame i's output exists and --no-clobber keeps it; asked once per frame.
  bool Skip(std::size_t i) {
    // An empty entry means not asked yet. ReadFrom asks ahead and Run asks again later, and both
    // must get the same answer: otherwise `reading_` could hold another frame than the one Render
    // expects. With frame 1 of 0, 1, 2 existing, Render(0) starts reading 2, Run skips 1, and
    // Render(2) finds its own frame.
    if (!exists_[i]) {
      std::error_code error;
      // With an error code the test does not throw; a path that cannot be examined counts as
      // absent and is rendered.
      exists_[i] = options_.no_clobber && std::filesystem::exists(plan_[i].output, error);
    }
    return *exists_[i];
  }

  // Starts reading the first frame from i on that is not skipped.
  void ReadFrom(std::size_t i) {
    while (i < plan_.size() && Skip(i)) ++i;
    if (i < plan_.size()) {
      // The async policy forces a real thread; a deferred read would only start at get(). The
      // references avoid copying the plan entry and the options.
      reading_ =
          std::async(std::launch::async, ReadFrame, std::cref(plan_[i]), std::cref(options_));
    }
  }

  void Render(std::size_t i) {
    const FrameFiles& files = plan_[i];
    std::optional<LoadedFrame> frame;
    std::optional<RendererError> failure;
    try {
      // An exception from the reading thread is thrown again here.
      frame = reading_.get();
    } catch (const RendererError& read_failure) {
      failure = read_failure;
    }
    // The next read starts before this render, which is what makes them overlap. After a failure
    // that will end the run there is no point in reading on.
    if (!failure || options_.skip_bad_frames) ReadFrom(i + 1);
    if (frame) {
      outcome_.timings.read_ms += frame->read_ms;
      try {
        const Heartbeat heartbeat(quiet_ ? nullptr : &messages_, files.input);
        // Frame 1005 of a sequence starting at 1001 renders at time 4; a file without a frame
        // number renders at 0.
        request_.time.current_time = files.frame ? *files.frame - first_frame_ : 0;
        request_.last = i + 1 == plan_.size();
        outcome_.timings.frame += RenderLoadedFrame(instance_, *frame, request_, files.input);
      } catch (const RendererError& render_failure) {
        failure = render_failure;
      }
    }
    // A failure of this frame is held back until the earlier frame is settled, so that one is
    // reported first and its own failure wins. This also keeps it to one write at a time.
    FinishWriting();
    if (failure) {
      Fail(i, *failure);
      return;
    }
    // Once the file is in place, an interruption counts it among the frames rendered.
    writing_ = std::async(
        std::launch::async, [this, &files, loaded = std::move(*frame),
                             note = StoppedNote(outcome_.rendered + 1, total_)]() mutable {
          // `loaded` was moved into the task because Render returns while the write is still
          // going. The note was built beforehand, so this thread never reads the running count.
          WrittenFrame written = WriteFrame(loaded, files.output, options_.output_request);
          SetInterruptNote(note);
          return written;
        });
    writing_index_ = i;
  }

  // Waits for the frame being written and reports it, or its failure.
  void FinishWriting() {
    // The future is invalid before the first write and again after get(), so a repeated call does
    // nothing.
    if (!writing_.valid()) return;
    const FrameFiles& files = plan_[writing_index_];
    std::optional<WrittenFrame> frame;
    try {
      frame = writing_.get();
    } catch (const RendererError& failure) {
      Fail(writing_index_, failure);
      return;
    }
    ++outcome_.rendered;
    outcome_.timings.write_ms += frame->write_ms;
    for (const std::string& warning : frame->warnings) {
      if (!quiet_) messages_ << "tavikblur: " << FramePrefix(files) << warning << "\n";
    }
    if (options_.verbosity == Verbosity::VERBOSE) {
      std::cout << "wrote " << files.output << " (" << frame->description << ")\n";
    }
    if (!quiet_ && sequence_) {
      progress_.FrameDone(static_cast<int>(writing_index_ + 1), FramePrefix(files) + files.output);
    }
  }

  void Fail(std::size_t i, const RendererError& failure) {
    progress_.Interrupt();
    const std::string message = FramePrefix(plan_[i]) + failure.what();
    if (!options_.skip_bad_frames || failure.ExitStatus() == 2) {
      // The message thrown next already tells how far the run got.
      SetInterruptNote("");
      throw RendererError(
          message + (sequence_ ? "; stopped after " + std::to_string(outcome_.rendered) + " of " +
                                     std::to_string(total_) + " (--skip-bad-frames goes past it)"
                               : ""),
          failure.ExitStatus());
    }
    // Recorded even when quiet, because RunRender builds its final error from this list.
    outcome_.failures.push_back(message);
    if (!quiet_) messages_ << "tavikblur: skipped " << message << "\n";
  }

  const std::vector<FrameFiles>& plan_;
  const RenderOptions& options_;
  EffectInstance& instance_;
  FrameRequest request_;
  const int first_frame_;
  Progress& progress_;
  std::ostream& messages_;
  const bool quiet_;
  const bool sequence_;
  const int total_;
  RunOutcome outcome_;
  std::vector<std::optional<bool>> exists_;
  std::future<LoadedFrame> reading_;
  std::future<WrittenFrame> writing_;
  std::size_t writing_index_ = 0;
};

}  // namespace

RunOutcome RenderFrames(const std::vector<FrameFiles>& plan, const RenderOptions& options,
                        EffectInstance& instance, FrameRequest request, int first_frame,
                        Progress& progress) {
  return FrameRun(plan, options, instance, request, first_frame, progress).Run();
}

}  // namespace tavik::renderer
