/*
 * Divides the colour of a float buffer by its alpha, or multiplies it back, by handing one of two
 * per-sample rules to a shared parallel walk over the pixels.
 */
#include "renderer/files/AssociatedColour.h"

#include <OpenImageIO/imagebufalgo_util.h>

#include <cstddef>

namespace tavik::renderer {
namespace {

template <typename Associate>
void EveryColourSample(OIIO::ImageBuf& pixels, const Associate& associate) {
  const int alpha_channel = pixels.spec().alpha_channel;
  const int channels = pixels.nchannels();
  // The stride is in bytes, so the walk steps an unsigned char pointer and views it as float only
  // within a pixel.
  const OIIO::stride_t pixel_bytes = pixels.pixel_stride();
  OIIO::ImageBufAlgo::parallel_image(pixels.roi(), [&](OIIO::ROI rows) {
    for (int y = rows.ybegin; y < rows.yend; ++y) {
      auto* pixel = static_cast<unsigned char*>(pixels.pixeladdr(rows.xbegin, y));
      for (int x = rows.xbegin; x < rows.xend; ++x, pixel += pixel_bytes) {
        auto* samples = reinterpret_cast<float*>(pixel);
        const float alpha = samples[alpha_channel];
        for (int channel = 0; channel < channels; ++channel) {
          // Alpha stays as it was, so multiplying back later can use the value that divided.
          if (channel != alpha_channel) {
            samples[channel] = associate(samples[channel], alpha);
          }
        }
      }
    }
  });
}

}  // namespace

void UnpremultiplyColour(OIIO::ImageBuf& pixels) { EveryColourSample(pixels, Unpremultiplied); }

void RepremultiplyColour(OIIO::ImageBuf& pixels) { EveryColourSample(pixels, Repremultiplied); }

}  // namespace tavik::renderer
