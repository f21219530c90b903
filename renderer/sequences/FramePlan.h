// The files a render reads and writes: one pair for a single image, one pair per frame for a
// sequence, checked before anything is rendered.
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

// Pairs for INPUT and OUTPUT, with --frames when given. Throws UsageError when a pattern comes
// without a range, a range without patterns, or only one side has a pattern.
std::vector<FrameFiles> PlanFrames(const std::string& input, const std::string& output,
                                   const std::optional<std::string>& frames);

// Throws RendererError when an input is missing or is not a file, an output's folder is missing,
// an output's format is unknown, or an output would overwrite any input of the plan.
void CheckFrameFiles(const std::vector<FrameFiles>& plan);

// "frame 12: " for a frame of a sequence, "" for a single image.
std::string FramePrefix(const FrameFiles& files);

}  // namespace tavik::renderer
