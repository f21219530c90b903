// Renders one of the shared frame cases through the in-process host, as the compositing host would:
// a fresh effect instance, global and parameter setup, the case's parameter values, then the
// case's render command.
#pragma once

#include <string>
#include <vector>

#include "TavikHostApi.h"
#include "windows/frames/FrameCases.h"

namespace tavik::crosscheck {

struct FrameResult {
  // The output's pixel bytes, row 0 first, without row padding.
  std::vector<unsigned char> pixels;
  // Empty when the module answered every command with PF_Err_NONE and left the host clean (all
  // suites, handles and check-outs given back, no padding byte touched); else what went wrong.
  std::string problem;
};

FrameResult RenderFrame(PF_EntryPointFunc entry, const FrameCase& frame);

}  // namespace tavik::crosscheck
