// What the module left in a frame's output, against the input and the output as the host handed
// it over: byte comparisons, so NaN payloads and signed zeros count.
#pragma once

#include <string>

#include "inprocess_host/HostWorld.h"

namespace tavik::fuzz {

// What the module left in the output, against the input and the output as handed over.
struct OutputState {
  bool untouched = true;     // every pixel as the host handed it over
  bool exact_copy = true;    // the input's pixels where the worlds overlap, untouched elsewhere
  bool keeps_masked = true;  // the input's alpha, and its colour at transparent pixels
  bool outside_kept = true;  // pixels beyond the input untouched
  std::string first_mismatch;
};

OutputState Compare(const inprocess::HostWorld& input, const inprocess::HostWorld& before,
                    const inprocess::HostWorld& output);

}  // namespace tavik::fuzz
