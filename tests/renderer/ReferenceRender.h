// What the module makes of a file image when driven directly on the in-process host, in the
// host's channel scale: the reference the renderer's files are held against.
#pragma once

#include <gtest/gtest.h>

#include "TavikHostApi.h"
#include "inprocess_host/HostWorld.h"
#include "renderer/FileImages.h"

namespace tavik::renderer::test {

struct Settings {
  double amount = 5.0;
  PF_Fixed smoothness = 100 << 16;
  A_long repeat = 2;
  A_long bias = 1;
  A_long legacy = 0;
  bool classic = false;
  PF_RationalScale downsample{1, 1};
};

// The file's pixels at the frame depth its format gives (16-bit values mapped to 0..32768, RGB
// opaque).
inprocess::HostWorld HostWorldOf(const FileImage& image);

// The module's output for `input` with `settings`.
inprocess::HostWorld ReferenceRender(const FileImage& input, const Settings& settings);

// Every value rounded to the nearest half float, as a half file stores it.
void RoundToHalf(inprocess::HostWorld& world);

// The output file, taken to the host's scale, equals `expected` in every channel; an RGB file's
// missing alpha is not compared.
::testing::AssertionResult MatchesHostWorld(const FileImage& output,
                                            const inprocess::HostWorld& expected);

}  // namespace tavik::renderer::test
