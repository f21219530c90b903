/*
 * Copies pixels between a file's interleaved samples and the host's alpha, red, green, blue
 * worlds, in both directions. The sample type sets the world's depth, and the depth in turn
 * selects the template that does the copying. Storing needs the input world as it was filled and
 * the image's original samples still in place, because unchanged 16-bit values are taken from the
 * file instead of being converted back.
 */
#include "renderer/module/FrameTransfer.h"

#include <array>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "renderer/module/RunnerNames.h"

namespace tavik::renderer {
namespace {

using inprocess::HostWorld;
using inprocess::PixelDepth;

// Where alpha, red, green and blue sit among a file pixel's channels; alpha -1 for RGB.
struct ChannelOrder {
  int alpha;
  std::array<int, 3> colour;
};

// The colours are the first three channels that are not alpha, in file order: with alpha at
// channel 0 they are 1, 2 and 3. Further channels are left out. The image needs three colour
// channels, since missing ones would keep their default index.
ChannelOrder OrderOf(const Image& image) {
  const int alpha = image.AlphaChannel();
  ChannelOrder order{alpha, {0, 1, 2}};
  int next = 0;
  for (int channel = 0; channel < image.spec.nchannels && next < 3; ++channel) {
    if (channel != alpha) {
      order.colour[static_cast<std::size_t>(next++)] = channel;
    }
  }
  return order;
}

// Channel values from file to host and back, chosen by the sample type.
std::uint8_t HostValue(std::uint8_t file) { return file; }
// Of the three sample types, this is the one that goes through a conversion on its way to the
// host.
std::uint16_t HostValue(std::uint16_t file) { return ToHost16(file); }
float HostValue(float file) { return file; }

std::uint8_t FileValue(std::uint8_t host, std::uint8_t, std::uint8_t) { return host; }
// When the module left a value as it was, the file's own sample is kept, so a rounding difference
// between the two conversions cannot alter it. The overloads for the other types ignore the extra
// arguments and take them so that one template can call any of them.
std::uint16_t FileValue(std::uint16_t host, std::uint16_t host_before, std::uint16_t file_before) {
  return host == host_before ? file_before : ToFile16(host);
}
float FileValue(float host, float, float) { return host; }

// Opaque in file terms: 255, 65535 or 1.0. The caller still passes it through HostValue, so it
// ends up on the host's scale.
template <typename FileSample>
FileSample OpaqueFileValue() {
  if constexpr (std::is_floating_point_v<FileSample>) {
    return 1.0f;
  } else {
    return std::numeric_limits<FileSample>::max();
  }
}

template <typename HostPixel>
HostPixel* RowOf(HostWorld& world, A_long y) {
  return reinterpret_cast<HostPixel*>(world.Row(y));
}
template <typename HostPixel>
const HostPixel* RowOf(const HostWorld& world, A_long y) {
  return reinterpret_cast<const HostPixel*>(world.Row(y));
}

// The file pointer moves on by one pixel per world pixel and never jumps at a row's end, so the
// world must be as wide as the image. With 4 channels and width 10, pixel (5, 2) starts at sample
// (2 * 10 + 5) * 4 = 100.
template <typename FileSample, typename HostPixel>
void FillWorld(const Image& image, HostWorld& world) {
  const ChannelOrder order = OrderOf(image);
  const auto channels = static_cast<std::size_t>(image.spec.nchannels);
  const FileSample* file = image.Samples<FileSample>();
  for (A_long y = 0; y < world.Height(); ++y) {
    HostPixel* row = RowOf<HostPixel>(world, y);
    for (A_long x = 0; x < world.Width(); ++x, file += channels) {
      HostPixel& pixel = row[x];
      pixel.alpha = HostValue(order.alpha < 0 ? OpaqueFileValue<FileSample>() : file[order.alpha]);
      pixel.red = HostValue(file[order.colour[0]]);
      pixel.green = HostValue(file[order.colour[1]]);
      pixel.blue = HostValue(file[order.colour[2]]);
    }
  }
}

// The input world must cover the output's size, since both are read at the same position. Samples
// are overwritten in place, and channels outside the order keep their values.
template <typename FileSample, typename HostPixel>
void StoreWorld(const HostWorld& input, const HostWorld& output, Image& image) {
  const ChannelOrder order = OrderOf(image);
  const auto channels = static_cast<std::size_t>(image.spec.nchannels);
  FileSample* file = image.Samples<FileSample>();
  for (A_long y = 0; y < output.Height(); ++y) {
    const HostPixel* before = RowOf<HostPixel>(input, y);
    const HostPixel* after = RowOf<HostPixel>(output, y);
    for (A_long x = 0; x < output.Width(); ++x, file += channels) {
      // A file without alpha has nowhere to keep the module's alpha, so it is dropped.
      if (order.alpha >= 0) {
        file[order.alpha] = FileValue(after[x].alpha, before[x].alpha, file[order.alpha]);
      }
      FileSample& red = file[order.colour[0]];
      FileSample& green = file[order.colour[1]];
      FileSample& blue = file[order.colour[2]];
      red = FileValue(after[x].red, before[x].red, red);
      green = FileValue(after[x].green, before[x].green, green);
      blue = FileValue(after[x].blue, before[x].blue, blue);
    }
  }
}

}  // namespace

PixelDepth FrameDepth(FileSamples samples) {
  switch (samples) {
    case FileSamples::UINT8:
      return PixelDepth::BITS_8;
    case FileSamples::UINT16:
      return PixelDepth::BITS_16;
    case FileSamples::HALF:
    case FileSamples::FLOAT:
      break;
  }
  // Half and float samples both end up here.
  return PixelDepth::BITS_32;
}

inprocess::WorldShape FrameShape(const Image& image) {
  inprocess::WorldShape shape;
  shape.depth = FrameDepth(image.samples);
  shape.width = image.spec.width;
  shape.height = image.spec.height;
  return shape;
}

// The world's depth decides how the image's samples are read, so the world must have been made
// with the depth FrameDepth gives for them.
void FillInputWorld(const Image& image, HostWorld& world) {
  switch (world.Depth()) {
    case PixelDepth::BITS_8:
      FillWorld<std::uint8_t, PF_Pixel8>(image, world);
      break;
    case PixelDepth::BITS_16:
      FillWorld<std::uint16_t, PF_Pixel16>(image, world);
      break;
    case PixelDepth::BITS_32:
      FillWorld<float, PF_PixelFloat>(image, world);
      break;
  }
}

void StoreOutputWorld(const HostWorld& input, const HostWorld& output, Image& image) {
  switch (output.Depth()) {
    case PixelDepth::BITS_8:
      StoreWorld<std::uint8_t, PF_Pixel8>(input, output, image);
      break;
    case PixelDepth::BITS_16:
      StoreWorld<std::uint16_t, PF_Pixel16>(input, output, image);
      break;
    case PixelDepth::BITS_32:
      StoreWorld<float, PF_PixelFloat>(input, output, image);
      break;
  }
  // Half-float files come back as float; the image now describes what it holds.
  if (image.samples == FileSamples::HALF) {
    // FrameDepth gives 32 bits for both kinds, so the frame's shape stays the same after this
    // change.
    image.samples = FileSamples::FLOAT;
  }
}

inprocess::WorldShape PlanePixels::Shape() const { return FrameShape(planes_); }

void PlanePixels::FillInput(HostWorld& input, inprocess::HandleStore& /*memory*/) {
  FillInputWorld(planes_, input);
}

// The result goes into the same planes that FillInput read, so the input has to be filled before
// this call.
void PlanePixels::StoreOutput(const HostWorld& input, HostWorld& output,
                              inprocess::HandleStore& /*memory*/) {
  StoreOutputWorld(input, output, planes_);
}

}  // namespace tavik::renderer
