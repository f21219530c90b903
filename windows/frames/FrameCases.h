// The frames that the Windows module and the Linux build both render, so that their results can be
// compared byte for byte: one table of cases and a deterministic input for each.
//
// Everything here is integer arithmetic or single IEEE operations, so both builds make the same
// input bytes without sharing any file.
#pragma once

#include <string>
#include <vector>

#include "TavikHostApi.h"
#include "inprocess_host/HostWorld.h"

namespace tavik::crosscheck {

// The host command that renders the frame.
enum class RenderCommand { SMART, CLASSIC };

struct FrameCase {
  std::string name;  // also the name of the file that holds its result
  inprocess::PixelDepth depth;
  RenderCommand command;
  A_long width;
  A_long height;
  A_long row_padding;  // bytes after each row of the input world
  inprocess::RowOrder order;
  PF_RationalScale downsample;
  // Parameter values: "Blur Amount", "Blur Smoothness" (16.16), "Number of Repeat",
  // "Bias Direction" (1-based) and "Legacy".
  double amount;
  PF_Fixed smoothness;
  A_long repeat;
  A_long bias;
  bool legacy;
};

// Every depth in the current and the legacy mode through the smart render, and 8 and 16 bits
// through the classic render (which always runs the current mode, "Legacy" or not).
const std::vector<FrameCase>& FrameCases();

// The input world of a case: colour from a hash of the position, alpha zero along diagonal lines,
// in a rectangular hole and at scattered pixels, so that runs end inside every band and pass.
inprocess::HostWorld MakeInput(const FrameCase& frame);

}  // namespace tavik::crosscheck
