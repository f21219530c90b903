// Byte-for-byte comparison of two renders of the same frame, with a readable account of where and
// by how much they differ when they do.
#pragma once

#include <string>
#include <vector>

#include "windows/frames/FrameCases.h"

namespace tavik::crosscheck {

struct FrameDifference {
  bool equal = true;
  // When not equal: how many channel values differ, the first one (x, y, channel and both values)
  // and the largest difference (in channel steps for 8 and 16 bits, in units in the last place
  // for float).
  std::string account;
};

FrameDifference CompareFrames(const FrameCase& frame, const std::vector<unsigned char>& expected,
                              const std::vector<unsigned char>& actual);

}  // namespace tavik::crosscheck
