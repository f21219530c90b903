// What the runner refuses, before the module sees anything: frames it cannot read or write safely
// and settings outside the module's own ranges. Each refusal names the value and what is allowed,
// and leaves the output as it was.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runner/FrameLayouts.h"
#include "runner/FrameRunner.h"
#include "runner/RunnerError.h"

namespace tavik::runner {
namespace {

using test::OwnedFrame;

std::string Refusal(FrameRunner& runner, const MemoryFrame& input, const MemoryFrame& output,
                    const EffectSettings& settings) {
  try {
    runner.Render(input, output, settings, AlphaAssociation::STRAIGHT);
  } catch (const RunnerError& error) {
    return error.what();
  }
  return "rendered";
}

TEST(RunnerRefusal, FramesItCannotTakeAreRefusedAndTheOutputKept) {
  struct Case {
    const char* what;
    std::function<void(MemoryFrame& input, MemoryFrame& output)> spoil;
    std::string message;
  };
  const Case cases[] = {
      {"null input", [](MemoryFrame& in, MemoryFrame&) { in.pixels = nullptr; },
       "input frame: no pixels (a null pointer)"},
      {"zero width", [](MemoryFrame& in, MemoryFrame&) { in.width = 0; },
       "input frame: size 0 x 6 is not allowed; width and height must be at least 1"},
      {"negative height", [](MemoryFrame&, MemoryFrame& out) { out.height = -6; },
       "output frame: size 8 x -6 is not allowed; width and height must be at least 1"},
      {"two channels", [](MemoryFrame& in, MemoryFrame&) { in.channels = 2; },
       "input frame: 2 channels are not allowed; use 3 (RGB) or 4 (RGBA)"},
      {"pixels overlap", [](MemoryFrame& in, MemoryFrame&) { in.pixel_stride = 6; },
       "input frame: pixel stride of 6 bytes is not allowed for 4 16-bit channels; use a multiple "
       "of 2 bytes of at least 8 bytes"},
      {"odd pixel stride", [](MemoryFrame& in, MemoryFrame&) { in.pixel_stride = 9; },
       "input frame: pixel stride of 9 bytes is not allowed for 4 16-bit channels; use a multiple "
       "of 2 bytes of at least 8 bytes"},
      {"rows overlap", [](MemoryFrame&, MemoryFrame& out) { out.row_stride = 56; },
       "output frame: row stride of 56 bytes is not allowed for 8 pixels 8 bytes apart; use a "
       "multiple of 2 bytes of at least 64 bytes"},
      {"misaligned",
       [](MemoryFrame& in, MemoryFrame&) {
         in.pixels = static_cast<unsigned char*>(in.pixels) + 1;
       },
       "input frame: pixels at an address that is not a multiple of 2 bytes (16-bit samples must "
       "be aligned)"},
      {"other size", [](MemoryFrame&, MemoryFrame& out) { out.width = 7; },
       "output frame: size 7 x 6 differs from the input's 8 x 6"},
      {"other depth",
       [](MemoryFrame&, MemoryFrame& out) {
         out.depth = SampleDepth::UINT8;
         out.pixel_stride = 4;
         out.row_stride = 32;
       },
       "output frame: 4 8-bit channels differ from the input's 4 16-bit channels"},
      {"overlapping output",
       [](MemoryFrame& in, MemoryFrame& out) {
         out.pixels = static_cast<unsigned char*>(in.pixels) + in.row_stride;
       },
       "output frame: overlaps the input without being the same memory with the same strides"},
  };
  FrameRunner runner;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Room for a shifted output inside the input's memory.
    OwnedFrame input(8, 7, 4, SampleDepth::UINT16, std::vector<double>(8 * 7 * 4, 40000.0));
    OwnedFrame output(8, 6, 4, SampleDepth::UINT16, std::vector<double>(8 * 6 * 4, 7.0));
    MemoryFrame in = input.Frame();
    in.height = 6;
    MemoryFrame out = output.Frame();
    c.spoil(in, out);
    const std::vector<unsigned char> input_before = input.SampleBytes();
    const std::vector<unsigned char> output_before = output.SampleBytes();
    EXPECT_EQ(Refusal(runner, in, out, EffectSettings{}), c.message);
    EXPECT_EQ(input.SampleBytes(), input_before);
    EXPECT_EQ(output.SampleBytes(), output_before);
  }
}

TEST(RunnerRefusal, SettingsOutsideTheModulesRangesAreNamed) {
  struct Case {
    std::function<void(EffectSettings&)> spoil;
    std::string message;
  };
  const Case cases[] = {
      {[](EffectSettings& s) { s.amount = 0.5; },
       "amount: Blur Amount must be a number of pixels from 1 to 1000, not 0.5"},
      {[](EffectSettings& s) { s.amount = 1000.5; },
       "amount: Blur Amount must be a number of pixels from 1 to 1000, not 1000.5"},
      {[](EffectSettings& s) { s.smoothness = 0.0; },
       "smoothness: Blur Smoothness must be a percentage from 1 to 100, not 0"},
      {[](EffectSettings& s) { s.repeat = 11; },
       "repeat: Number of Repeat must be a whole number from 1 to 10, not 11"},
      {[](EffectSettings& s) { s.bias = "diagonal"; },
       "bias: Bias Direction must be one of Vertical, Horizontal, not 'diagonal'"},
      {[](EffectSettings& s) { s.downsample = 0.0; },
       "downsample: 0 is not allowed; use a scale above 0 and at most 1 that is a fraction "
       "NUM/DEN with DEN up to 1000000, e.g. 0.5 for half resolution"},
      {[](EffectSettings& s) { s.downsample = 2.0; },
       "downsample: 2 is not allowed; use a scale above 0 and at most 1 that is a fraction "
       "NUM/DEN with DEN up to 1000000, e.g. 0.5 for half resolution"},
  };
  FrameRunner runner;
  for (const Case& c : cases) {
    EffectSettings settings;
    c.spoil(settings);
    OwnedFrame frame(4, 3, 4, SampleDepth::UINT8, std::vector<double>(4 * 3 * 4, 200.0));
    const std::vector<unsigned char> before = frame.SampleBytes();
    EXPECT_EQ(Refusal(runner, frame.Frame(), frame.Frame(), settings), c.message);
    EXPECT_EQ(frame.SampleBytes(), before);
  }
}

}  // namespace
}  // namespace tavik::runner
