// The files a render reads and writes: one pair per image, one pair per frame of a sequence,
// several inputs into an output folder as a batch; checked before anything is rendered.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tavik::renderer {

struct FrameFiles {
  std::optional<int> frame;  // none for a single image
  std::string input;
  std::string output;
};

struct PlanRequest {
  std::vector<std::string> inputs;
  std::string output;
  std::optional<std::string> frames;  // --frames
  bool wildcard_off = false;          // '#', '@' and '%d' are plain characters
  // --chunk: every task of a job must see the same frames, which a scan of the disk cannot
  // promise while other tasks write beside the inputs or frames arrive.
  bool fixed_frames = false;
};

// The pairs to render, in order. A sequence's frames are --frames, else those written in the
// name, else (unless `fixed_frames`) those found on disk. Several inputs, or an OUTPUT that is a
// folder (or ends in '/'), write each input's file name into that folder. Throws UsageError for a
// plan that cannot be made from the command line, RendererError when no file on disk matches a
// sequence.
std::vector<FrameFiles> PlanFrames(const PlanRequest& request);

// Throws RendererError listing every missing input at once, or when an output's folder is
// missing, an output's format is unknown, or an output would overwrite any input of the plan.
void CheckFrameFiles(const std::vector<FrameFiles>& plan);

// The pairs whose input exists.
std::vector<FrameFiles> WithExistingInputs(const std::vector<FrameFiles>& plan);

// Whether the plan renders a sequence (several images, or frames named by number) rather than a
// single image: only a sequence reports its progress frame by frame. `plan` is not empty.
bool IsSequence(const std::vector<FrameFiles>& plan);

// "frame 12: " for a frame of a sequence, "" for a single image.
std::string FramePrefix(const FrameFiles& files);

}  // namespace tavik::renderer
