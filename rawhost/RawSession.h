// What a host laid out by the published offsets expects of the Tavik Blur module: the answers to
// global setup, the about box, parameter setup and the UI update, the parameters as registered,
// and the slots called. Renders of the shared frame cases, for comparison with other renders.
#pragma once

#include <string>
#include <vector>

#include "rawhost/RawHost.h"
#include "windows/frames/FrameCases.h"

namespace tavik::rawhost {

// Global setup, about, parameter setup (every registered definition read back by its published
// offsets) and the UI update on a fresh instance; one line per deviation, empty when none.
std::vector<std::string> CheckProtocol(RawEntry entry);

struct CaseRender {
  std::vector<unsigned char> pixels;  // the output's pixel bytes, row 0 first
  std::vector<std::string> problems;  // empty when the render went as published
};

// A fresh instance set up, given the case's values, and the case's render command.
CaseRender RenderCase(RawEntry entry, const crosscheck::FrameCase& frame);

// Slots called that the module has no business calling.
std::vector<std::string> ForeignSlots(const std::vector<std::string>& calls);

}  // namespace tavik::rawhost
