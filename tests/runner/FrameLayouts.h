// Frames in memory for the runner's tests: owned bytes laid out as a caller lays them out (packed,
// or with room between pixels and rows), filled from and read back as values per channel.
#pragma once

#include <cstddef>
#include <vector>

#include "runner/MemoryFrame.h"

namespace tavik::runner::test {

// Bytes of padding after each pixel and after each row.
struct Padding {
  std::ptrdiff_t pixel = 0;
  std::ptrdiff_t row = 0;
};

// Padding holds this byte, so a write outside the samples shows.
constexpr unsigned char PADDING_BYTE = 0x5C;

class OwnedFrame {
 public:
  // `values` holds R, G, B(, A) per pixel row by row, in the depth's own scale.
  OwnedFrame(int width, int height, int channels, SampleDepth depth,
             const std::vector<double>& values, Padding padding = {});

  const MemoryFrame& Frame() const { return frame_; }
  // The samples as values, R, G, B(, A) per pixel.
  std::vector<double> Values() const;
  // The samples' bytes in order, without padding: equal frames give equal bytes.
  std::vector<unsigned char> SampleBytes() const;
  // Whether every padding byte still holds PADDING_BYTE.
  bool PaddingIntact() const;

 private:
  std::vector<unsigned char> bytes_;
  MemoryFrame frame_;
};

}  // namespace tavik::runner::test
