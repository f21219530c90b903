// One task's share of a frame sequence when an array job of a cluster's scheduler renders it: the
// K-th of N contiguous chunks of the frame list.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "renderer/sequences/FramePlan.h"

namespace tavik::renderer {

struct FrameChunk {
  int index = 1;  // K, from 1
  int count = 1;  // N
};

// An environment variable's value, or nullptr when it is not set.
using EnvironmentLookup = std::function<const char*(const char*)>;

// "K/N" with whole numbers 1 <= K <= N, or "slurm": the task of a Slurm array job, from
// SLURM_ARRAY_TASK_ID, SLURM_ARRAY_TASK_MIN, SLURM_ARRAY_TASK_STEP (1 when unset) and
// SLURM_ARRAY_TASK_COUNT, so that K = (ID - MIN) / STEP + 1 and N = COUNT whichever number the
// array starts at. Throws UsageError.
FrameChunk ParseFrameChunk(const std::string& text, const EnvironmentLookup& environment);

struct ChunkSpan {
  int offset = 0;  // of the chunk's first frame in the list
  int size = 0;
};

// Chunk K of N over `total` frames. Every chunk gets total / N frames and the first total % N
// chunks one more, so sizes differ by one at most and the chunks follow each other in order.
// With more chunks than frames the last ones are empty: an array job larger than the sequence
// still succeeds.
ChunkSpan ChunkSpanOf(const FrameChunk& chunk, int total);

// The frames of `plan` that chunk `text` (as ParseFrameChunk reads it) renders, perhaps none.
// Throws UsageError, also for a single image, which has no frames to share.
std::vector<FrameFiles> SelectChunk(const std::vector<FrameFiles>& plan, const std::string& text,
                                    const EnvironmentLookup& environment);

}  // namespace tavik::renderer
