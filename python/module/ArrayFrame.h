// An array's pixels as the frame runner reads or writes them where they lie: no copy for crops,
// channel-last slices or other views whose channels are adjacent and whose pixels, then rows, step
// forward without overlapping.
#pragma once

#include <pybind11/numpy.h>

#include <optional>

#include "runner/FrameRunner.h"

namespace tavik::python {

// The frame of an array that ImageArgument accepted, or nullopt when the runner cannot take the
// array's layout as it stands (channels apart or reversed, steps backwards, zero or overlapping,
// columns before rows as in a transposed view, samples off their alignment): the caller then
// renders from or into a C-ordered copy.
std::optional<runner::MemoryFrame> ArrayFrame(const pybind11::array& image);

// Whether two frames are the same pixels in the same memory: a render from one into the other is
// in place, which the runner supports, rather than overlapping, which it does not.
bool SameFrame(const runner::MemoryFrame& first, const runner::MemoryFrame& second);

}  // namespace tavik::python
