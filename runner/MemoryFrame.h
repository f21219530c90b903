// A frame in the caller's memory, as the front ends that are not file renderers hand it over:
// the frei0r plug-in's RGBA rows, a numpy array. Channels are R, G, B and, for four, A, each
// pixel's channels contiguous; rows and pixels may be spaced wider than their samples.
#pragma once

#include <cstddef>

namespace tavik::runner {

// UINT16 holds the full 0..65535: it is mapped to the host's 0..32768 and back as the renderer maps
// 16-bit files, and a value the effect leaves unchanged comes back unchanged.
enum class SampleDepth { UINT8, UINT16, FLOAT32 };

// PREMULTIPLIED colour is divided by alpha before the module and multiplied back after, as the
// renderer does for associated files (integer samples go through float on the way, as theirs do).
enum class AlphaAssociation { STRAIGHT, PREMULTIPLIED };

struct MemoryFrame {
  void* pixels = nullptr;  // the first sample of the top row
  int width = 0;
  int height = 0;
  std::ptrdiff_t row_stride = 0;    // bytes from one row to the next, > 0
  std::ptrdiff_t pixel_stride = 0;  // bytes from one pixel to the next
  int channels = 4;                 // 4 for RGBA, 3 for RGB (fully opaque)
  SampleDepth depth = SampleDepth::UINT8;
};

// Bytes of one sample: 1, 2 or 4.
std::size_t SampleBytes(SampleDepth depth);

// "8-bit", "16-bit", "float".
const char* DescribeDepth(SampleDepth depth);

// A frame tightly packed: pixels channels * SampleBytes(depth) apart, rows width pixels apart.
MemoryFrame PackedFrame(void* pixels, int width, int height, int channels, SampleDepth depth);

// Throws RunnerError naming the value and what is allowed when either frame cannot be rendered:
// no pixels, a size below 1 x 1, 3 or 4 channels, strides that make samples overlap or leave them
// misaligned, an output of another size, channel count or depth than the input, or an output
// that overlaps the input without being the same memory laid out the same way.
void CheckFrames(const MemoryFrame& input, const MemoryFrame& output);

}  // namespace tavik::runner
