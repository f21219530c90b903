/*
 * Validates frames described by raw pointers and strides, so that the pixel loops can address
 * samples without checks of their own. CheckFrames first tests each frame alone, then the output
 * against the input, and last whether their memory overlaps. That order matters: the overlap
 * arithmetic relies on sizes of at least 1 and on strides already found large enough.
 */
#include "runner/MemoryFrame.h"

#include <cstdint>
#include <string>

#include "runner/RunnerError.h"

namespace tavik::runner {
namespace {

[[noreturn]] void Refuse(const std::string& which, const std::string& message) {
  throw RunnerError(which + " frame: " + message);
}

std::string Bytes(std::ptrdiff_t bytes) { return std::to_string(bytes) + " bytes"; }

// The first and one past the last byte the frame's samples take.
struct Extent {
  std::uintptr_t begin;
  std::uintptr_t end;
};

// The last row ends with its last pixel's samples, not with a full stride. A 2 x 2 packed-pixel
// 8-bit RGBA frame with rows 16 bytes apart takes 16 + 4 + 4 = 24 bytes, not 32.
Extent ExtentOf(const MemoryFrame& frame) {
  const auto begin = reinterpret_cast<std::uintptr_t>(frame.pixels);
  const auto pixel_bytes = static_cast<std::ptrdiff_t>(SampleBytes(frame.depth)) * frame.channels;
  const std::ptrdiff_t last =
      (frame.height - 1) * frame.row_stride + (frame.width - 1) * frame.pixel_stride + pixel_bytes;
  return Extent{begin, begin + static_cast<std::uintptr_t>(last)};
}

void CheckFrame(const MemoryFrame& frame, const std::string& which) {
  if (frame.pixels == nullptr) {
    Refuse(which, "no pixels (a null pointer)");
  }
  if (frame.width < 1 || frame.height < 1) {
    Refuse(which, "size " + std::to_string(frame.width) + " x " + std::to_string(frame.height) +
                      " is not allowed; width and height must be at least 1");
  }
  if (frame.channels != 3 && frame.channels != 4) {
    Refuse(which,
           std::to_string(frame.channels) + " channels are not allowed; use 3 (RGB) or 4 (RGBA)");
  }
  const auto sample = static_cast<std::ptrdiff_t>(SampleBytes(frame.depth));
  const std::ptrdiff_t pixel_bytes = sample * frame.channels;
  // The sample size is at least 1, so this also refuses zero and negative strides. Spacing wider
  // than the channels is accepted: 8-bit RGB may sit 4 bytes apart, but 16-bit RGB at 7 bytes is
  // refused, as 7 is not a multiple of 2.
  if (frame.pixel_stride < pixel_bytes || frame.pixel_stride % sample != 0) {
    Refuse(which, "pixel stride of " + Bytes(frame.pixel_stride) + " is not allowed for " +
                      std::to_string(frame.channels) + " " + DescribeDepth(frame.depth) +
                      " channels; use a multiple of " + Bytes(sample) + " of at least " +
                      Bytes(pixel_bytes));
  }
  // Padding after the last pixel is not demanded: 10 RGB pixels of 8 bits, 4 bytes apart, need 4 *
  // 9 + 3 = 39 bytes a row.
  const std::ptrdiff_t row_bytes = frame.pixel_stride * (frame.width - 1) + pixel_bytes;
  if (frame.row_stride < row_bytes || frame.row_stride % sample != 0) {
    Refuse(which, "row stride of " + Bytes(frame.row_stride) + " is not allowed for " +
                      std::to_string(frame.width) + " pixels " + Bytes(frame.pixel_stride) +
                      " apart; use a multiple of " + Bytes(sample) + " of at least " +
                      Bytes(row_bytes));
  }
  // With the first sample aligned and both strides multiples of the sample size, every other
  // sample is aligned too, so this one address is enough to test.
  if (reinterpret_cast<std::uintptr_t>(frame.pixels) % static_cast<std::uintptr_t>(sample) != 0) {
    Refuse(which, "pixels at an address that is not a multiple of " + Bytes(sample) + " (" +
                      DescribeDepth(frame.depth) + " samples must be aligned)");
  }
}

// Size, channels and depth are left out because CheckFrames has compared them before it calls
// this.
bool SameLayout(const MemoryFrame& a, const MemoryFrame& b) {
  return a.pixels == b.pixels && a.row_stride == b.row_stride && a.pixel_stride == b.pixel_stride;
}

}  // namespace

std::size_t SampleBytes(SampleDepth depth) {
  switch (depth) {
    case SampleDepth::UINT8:
      return 1;
    case SampleDepth::UINT16:
      return 2;
    case SampleDepth::FLOAT32:
      // FLOAT32 leaves the switch for the return below, which also gives the function a value on
      // every path.
      break;
  }
  return 4;
}

const char* DescribeDepth(SampleDepth depth) {
  switch (depth) {
    case SampleDepth::UINT8:
      return "8-bit";
    case SampleDepth::UINT16:
      return "16-bit";
    case SampleDepth::FLOAT32:
      break;
  }
  return "float";
}

// Checks nothing itself; CheckFrames judges the result. For 16-bit RGB, 100 pixels wide, the
// strides are 2 * 3 = 6 and 6 * 100 = 600 bytes.
MemoryFrame PackedFrame(void* pixels, int width, int height, int channels, SampleDepth depth) {
  MemoryFrame frame;
  frame.pixels = pixels;
  frame.width = width;
  frame.height = height;
  frame.channels = channels;
  frame.depth = depth;
  frame.pixel_stride = static_cast<std::ptrdiff_t>(SampleBytes(depth)) * channels;
  frame.row_stride = frame.pixel_stride * width;
  return frame;
}

void CheckFrames(const MemoryFrame& input, const MemoryFrame& output) {
  CheckFrame(input, "input");
  CheckFrame(output, "output");
  if (output.width != input.width || output.height != input.height) {
    Refuse("output", "size " + std::to_string(output.width) + " x " +
                         std::to_string(output.height) + " differs from the input's " +
                         std::to_string(input.width) + " x " + std::to_string(input.height));
  }
  if (output.channels != input.channels || output.depth != input.depth) {
    Refuse("output", std::to_string(output.channels) + " " + DescribeDepth(output.depth) +
                         " channels differ from the input's " + std::to_string(input.channels) +
                         " " + DescribeDepth(input.depth) + " channels");
  }
  // The output is written pixel by pixel after the input's value of the same pixel was read, so
  // the same memory works in place; any other overlap would read values already overwritten.
  const Extent in = ExtentOf(input);
  const Extent out = ExtentOf(output);
  // The ends are exclusive, so an output that starts right where the input stops is accepted. Gaps
  // between rows count as part of a frame's extent, so two frames interleaved in each other's row
  // gaps are refused even though they share no sample.
  if (in.begin < out.end && out.begin < in.end && !SameLayout(input, output)) {
    Refuse("output", "overlaps the input without being the same memory with the same strides");
  }
}

}  // namespace tavik::runner
