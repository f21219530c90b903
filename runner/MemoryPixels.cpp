/*
 * Moves pixels between the caller's memory and the host's worlds, in both directions. The
 * constructor settles once whether colour must be divided by alpha; Shape, FillInput and
 * StoreOutput all follow that flag and the input's depth, so the world's pixel type and the loops
 * that fill and read it agree. The straight path compares the worlds before and after the render
 * to give unchanged samples back exactly, while the premultiplied path works from the output world
 * alone.
 */
#include "runner/MemoryPixels.h"

#include <cstdint>

#include "runner/AssociatedColour.h"
#include "runner/DepthMapping.h"

namespace tavik::runner {
namespace {

using inprocess::HostWorld;
using inprocess::PixelDepth;

// Strides are in bytes, so the offset is added to a byte pointer before the cast. CheckFrames has
// made sure that the result is aligned for Sample.
template <typename Sample>
Sample* SamplesAt(const MemoryFrame& frame, int x, int y) {
  return reinterpret_cast<Sample*>(static_cast<unsigned char*>(frame.pixels) +
                                   y * frame.row_stride + x * frame.pixel_stride);
}

// The cast is unchecked: HostPixel must be the pixel type of the world's depth, as chosen in
// Shape.
template <typename HostPixel>
HostPixel* RowOf(HostWorld& world, int y) {
  return reinterpret_cast<HostPixel*>(world.Row(y));
}
template <typename HostPixel>
const HostPixel* RowOf(const HostWorld& world, int y) {
  return reinterpret_cast<const HostPixel*>(world.Row(y));
}

// Samples as the host holds them and back. 16-bit values the effect left as they were keep the
// caller's own value, which the host's 0..32768 may not hold.
std::uint8_t HostValue(std::uint8_t sample) { return sample; }
std::uint16_t HostValue(std::uint16_t sample) { return ToHost16(sample); }
float HostValue(float sample) { return sample; }

std::uint8_t SampleValue(std::uint8_t host, std::uint8_t, std::uint8_t) { return host; }
// The host's range has 32769 values for the caller's 65536, so different samples must share a host
// value and converting back cannot tell them apart. Each channel is compared on its own: if only
// red changed, green and blue still return the caller's samples.
std::uint16_t SampleValue(std::uint16_t host, std::uint16_t host_before,
                          std::uint16_t sample_before) {
  return host == host_before ? sample_before : ToFile16(host);
}
float SampleValue(float host, float, float) { return host; }

// Serves both as the alpha of frames without an alpha channel and as the largest value by which
// ToFloat and FromFloat scale.
template <typename Sample>
constexpr Sample OPAQUE = Sample{255};
template <>
constexpr std::uint16_t OPAQUE<std::uint16_t> = 65535;
template <>
constexpr float OPAQUE<float> = 1.0f;

template <typename Sample, typename HostPixel>
void FillStraight(const MemoryFrame& frame, HostWorld& world) {
  for (int y = 0; y < frame.height; ++y) {
    HostPixel* pixel = RowOf<HostPixel>(world, y);
    for (int x = 0; x < frame.width; ++x, ++pixel) {
      const Sample* sample = SamplesAt<Sample>(frame, x, y);
      // The channel count is tested before sample[3] is touched, because a three-channel pixel has
      // no fourth sample and the read could pass the end of the frame.
      pixel->alpha = HostValue(frame.channels == 4 ? sample[3] : OPAQUE<Sample>);
      pixel->red = HostValue(sample[0]);
      pixel->green = HostValue(sample[1]);
      pixel->blue = HostValue(sample[2]);
    }
  }
}

// The input's sample of a pixel is read before the output's is written, so the output may be the
// input's own memory.
template <typename Sample, typename HostPixel>
void StoreStraight(const MemoryFrame& input, const HostWorld& before, const HostWorld& after,
                   const MemoryFrame& output) {
  for (int y = 0; y < output.height; ++y) {
    const HostPixel* was = RowOf<HostPixel>(before, y);
    const HostPixel* is = RowOf<HostPixel>(after, y);
    for (int x = 0; x < output.width; ++x, ++was, ++is) {
      const Sample* from = SamplesAt<Sample>(input, x, y);
      Sample* to = SamplesAt<Sample>(output, x, y);
      const Sample red = SampleValue(is->red, was->red, from[0]);
      const Sample green = SampleValue(is->green, was->green, from[1]);
      const Sample blue = SampleValue(is->blue, was->blue, from[2]);
      // With three channels the world's alpha is dropped. With four, from[3] is read before to[3]
      // is written, and the colours were read above, so nothing is lost in place.
      if (output.channels == 4) to[3] = SampleValue(is->alpha, was->alpha, from[3]);
      to[0] = red;
      to[1] = green;
      to[2] = blue;
    }
  }
}

// Integer samples to float and back as OpenImageIO converts them for the renderer's associated
// files: a product with the reciprocal of the largest value, and back a product rounded half away
// from zero, clamped to the range.
template <typename Sample>
float ToFloat(Sample sample) {
  return static_cast<float>(sample) * (1.0f / static_cast<float>(OPAQUE<Sample>));
}
float ToFloat(float sample) { return sample; }

// For 8 bits, 0.5 becomes 127.5, then 128.0, and is stored as 128; 1.0 becomes 255.5 and is held
// at 255.
template <typename Sample>
Sample FromFloat(float value) {
  constexpr float LARGEST = static_cast<float>(OPAQUE<Sample>);
  float scaled = value * LARGEST;
  scaled += scaled < 0.0f ? -0.5f : 0.5f;
  // Negated so that NaN becomes 0 along with the negative values; casting either to an unsigned
  // integer type could be undefined.
  if (!(scaled >= 0.0f)) return Sample{0};
  return static_cast<Sample>(scaled <= LARGEST ? scaled : LARGEST);
}
// Float samples are neither rounded nor clamped, so values above 1 and below 0 survive.
template <>
float FromFloat<float>(float value) {
  return value;
}

// Reads sample[3] without a test, so it must run for four-channel frames only, which
// premultiplied_ guarantees.
template <typename Sample>
void FillPremultiplied(const MemoryFrame& frame, HostWorld& world) {
  for (int y = 0; y < frame.height; ++y) {
    PF_PixelFloat* pixel = RowOf<PF_PixelFloat>(world, y);
    for (int x = 0; x < frame.width; ++x, ++pixel) {
      const Sample* sample = SamplesAt<Sample>(frame, x, y);
      const float alpha = ToFloat(sample[3]);
      pixel->alpha = alpha;
      pixel->red = Unpremultiplied(ToFloat(sample[0]), alpha);
      pixel->green = Unpremultiplied(ToFloat(sample[1]), alpha);
      pixel->blue = Unpremultiplied(ToFloat(sample[2]), alpha);
    }
  }
}

// Takes its values from the output world alone and never reads the caller's input, so rendering in
// place needs no care over order here.
template <typename Sample>
void StorePremultiplied(const HostWorld& after, const MemoryFrame& output) {
  for (int y = 0; y < output.height; ++y) {
    const PF_PixelFloat* pixel = RowOf<PF_PixelFloat>(after, y);
    for (int x = 0; x < output.width; ++x, ++pixel) {
      Sample* sample = SamplesAt<Sample>(output, x, y);
      const float alpha = pixel->alpha;
      sample[0] = FromFloat<Sample>(Repremultiplied(pixel->red, alpha));
      sample[1] = FromFloat<Sample>(Repremultiplied(pixel->green, alpha));
      sample[2] = FromFloat<Sample>(Repremultiplied(pixel->blue, alpha));
      sample[3] = FromFloat<Sample>(alpha);
    }
  }
}

}  // namespace

// A three-channel frame has no alpha to divide by, so PREMULTIPLIED has no effect on it and it
// takes the straight path at its own depth.
MemoryPixels::MemoryPixels(const MemoryFrame& input, const MemoryFrame& output,
                           AlphaAssociation alpha)
    : input_(input),
      output_(output),
      premultiplied_(alpha == AlphaAssociation::PREMULTIPLIED && input.channels == 4) {}

inprocess::WorldShape MemoryPixels::Shape() const {
  inprocess::WorldShape shape;
  shape.width = input_.width;
  shape.height = input_.height;
  // Float whatever the samples' depth, since FillPremultiplied writes PF_PixelFloat; an 8-bit
  // premultiplied frame gets a 32-bit world.
  if (premultiplied_) {
    shape.depth = PixelDepth::BITS_32;
    return shape;
  }
  switch (input_.depth) {
    case SampleDepth::UINT8:
      shape.depth = PixelDepth::BITS_8;
      break;
    case SampleDepth::UINT16:
      shape.depth = PixelDepth::BITS_16;
      break;
    case SampleDepth::FLOAT32:
      shape.depth = PixelDepth::BITS_32;
      break;
  }
  return shape;
}

// Expects a world made to Shape(): its size bounds the loops' writes and its depth fixes the pixel
// type used here.
void MemoryPixels::FillInput(HostWorld& input, inprocess::HandleStore& /*memory*/) {
  switch (input_.depth) {
    case SampleDepth::UINT8:
      premultiplied_ ? FillPremultiplied<std::uint8_t>(input_, input)
                     : FillStraight<std::uint8_t, PF_Pixel8>(input_, input);
      break;
    case SampleDepth::UINT16:
      premultiplied_ ? FillPremultiplied<std::uint16_t>(input_, input)
                     : FillStraight<std::uint16_t, PF_Pixel16>(input_, input);
      break;
    case SampleDepth::FLOAT32:
      premultiplied_ ? FillPremultiplied<float>(input_, input)
                     : FillStraight<float, PF_PixelFloat>(input_, input);
      break;
  }
}

// The input world must still hold what FillInput put there, as the straight path takes it for the
// state before the effect. Switching on the input's depth covers the output too, because
// CheckFrames requires them to be equal.
void MemoryPixels::StoreOutput(const HostWorld& input, HostWorld& output,
                               inprocess::HandleStore& /*memory*/) {
  switch (input_.depth) {
    case SampleDepth::UINT8:
      premultiplied_ ? StorePremultiplied<std::uint8_t>(output, output_)
                     : StoreStraight<std::uint8_t, PF_Pixel8>(input_, input, output, output_);
      break;
    case SampleDepth::UINT16:
      premultiplied_ ? StorePremultiplied<std::uint16_t>(output, output_)
                     : StoreStraight<std::uint16_t, PF_Pixel16>(input_, input, output, output_);
      break;
    case SampleDepth::FLOAT32:
      premultiplied_ ? StorePremultiplied<float>(output, output_)
                     : StoreStraight<float, PF_PixelFloat>(input_, input, output, output_);
      break;
  }
}

}  // namespace tavik::runner
