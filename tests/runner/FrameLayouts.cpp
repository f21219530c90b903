#include "runner/FrameLayouts.h"

#include <cstdint>
#include <cstring>

namespace tavik::runner::test {
namespace {

template <typename Sample>
void Put(unsigned char* at, double value) {
  const auto sample = static_cast<Sample>(value);
  std::memcpy(at, &sample, sizeof sample);
}

template <typename Sample>
double Get(const unsigned char* at) {
  Sample sample;
  std::memcpy(&sample, at, sizeof sample);
  return static_cast<double>(sample);
}

}  // namespace

OwnedFrame::OwnedFrame(int width, int height, int channels, SampleDepth depth,
                       const std::vector<double>& values, Padding padding) {
  const auto sample = static_cast<std::ptrdiff_t>(runner::SampleBytes(depth));
  frame_.width = width;
  frame_.height = height;
  frame_.channels = channels;
  frame_.depth = depth;
  frame_.pixel_stride = sample * channels + padding.pixel;
  frame_.row_stride = frame_.pixel_stride * width + padding.row;
  bytes_.assign(static_cast<std::size_t>(frame_.row_stride * height), PADDING_BYTE);
  frame_.pixels = bytes_.data();
  std::size_t next = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      unsigned char* pixel = bytes_.data() + y * frame_.row_stride + x * frame_.pixel_stride;
      for (int c = 0; c < channels; ++c, ++next) {
        unsigned char* at = pixel + c * sample;
        switch (depth) {
          case SampleDepth::UINT8:
            Put<std::uint8_t>(at, values[next]);
            break;
          case SampleDepth::UINT16:
            Put<std::uint16_t>(at, values[next]);
            break;
          case SampleDepth::FLOAT32:
            Put<float>(at, values[next]);
            break;
        }
      }
    }
  }
}

std::vector<double> OwnedFrame::Values() const {
  std::vector<double> values;
  const auto sample = static_cast<std::ptrdiff_t>(runner::SampleBytes(frame_.depth));
  for (int y = 0; y < frame_.height; ++y) {
    for (int x = 0; x < frame_.width; ++x) {
      const unsigned char* pixel = bytes_.data() + y * frame_.row_stride + x * frame_.pixel_stride;
      for (int c = 0; c < frame_.channels; ++c) {
        const unsigned char* at = pixel + c * sample;
        values.push_back(frame_.depth == SampleDepth::UINT8    ? Get<std::uint8_t>(at)
                         : frame_.depth == SampleDepth::UINT16 ? Get<std::uint16_t>(at)
                                                               : Get<float>(at));
      }
    }
  }
  return values;
}

std::vector<unsigned char> OwnedFrame::SampleBytes() const {
  std::vector<unsigned char> samples;
  const auto pixel_bytes =
      static_cast<std::ptrdiff_t>(runner::SampleBytes(frame_.depth)) * frame_.channels;
  for (int y = 0; y < frame_.height; ++y) {
    for (int x = 0; x < frame_.width; ++x) {
      const unsigned char* pixel = bytes_.data() + y * frame_.row_stride + x * frame_.pixel_stride;
      samples.insert(samples.end(), pixel, pixel + pixel_bytes);
    }
  }
  return samples;
}

bool OwnedFrame::PaddingIntact() const {
  const auto pixel_bytes =
      static_cast<std::ptrdiff_t>(runner::SampleBytes(frame_.depth)) * frame_.channels;
  for (std::ptrdiff_t at = 0; at < static_cast<std::ptrdiff_t>(bytes_.size()); ++at) {
    const std::ptrdiff_t in_row = at % frame_.row_stride;
    const bool sample =
        in_row < frame_.pixel_stride * frame_.width && in_row % frame_.pixel_stride < pixel_bytes;
    if (!sample && bytes_[static_cast<std::size_t>(at)] != PADDING_BYTE) return false;
  }
  return true;
}

}  // namespace tavik::runner::test
