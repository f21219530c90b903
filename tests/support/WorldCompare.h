// Comparison of the in-process host's worlds, pixel by pixel, for the whole-frame tests.
#pragma once

#include <gtest/gtest.h>

#include "inprocess_host/HostWorld.h"

namespace tavik::test {

// Same depth and size, and every channel of every pixel equal bit for bit. A failure names the
// first differing pixel and shows the values around it (channels alpha, red, green, blue, in the
// depth's own scale).
::testing::AssertionResult SamePixels(const inprocess::HostWorld& expected,
                                      const inprocess::HostWorld& actual);

}  // namespace tavik::test
