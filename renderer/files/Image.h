// The channels the module renders, interleaved R, G, B (and A), in the sample type frames are
// handed over in (8-bit, 16-bit or 32-bit float); also the demo's pictures.
#pragma once

#include <OpenImageIO/imageio.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tavik::renderer {

// The sample types of rendered channels. Half-float channels are handed over as float.
enum class FileSamples { UINT8, UINT16, HALF, FLOAT };

struct Image {
  OIIO::ImageSpec spec;  // size, channels, alpha channel, format and metadata as read
  FileSamples samples = FileSamples::UINT8;
  std::vector<unsigned char> pixels;  // width * height * nchannels samples of SampleType()

  // uint8, uint16 or float.
  OIIO::TypeDesc SampleType() const;
  // The channel that holds alpha, or -1 for an RGB image.
  int AlphaChannel() const;

  template <typename T>
  T* Samples() {
    return reinterpret_cast<T*>(pixels.data());
  }
  template <typename T>
  const T* Samples() const {
    return reinterpret_cast<const T*>(pixels.data());
  }
};

// "8-bit", "16-bit", "half-float", "float".
const char* DescribeSamples(FileSamples samples);

}  // namespace tavik::renderer
