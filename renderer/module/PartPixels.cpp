#include "renderer/module/PartPixels.h"

#include <OpenImageIO/imagebufalgo.h>
#include <OpenImageIO/imagebufalgo_util.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <set>
#include <string>

#include "renderer/RendererError.h"

namespace tavik::renderer {
namespace {

using inprocess::HostWorld;

constexpr OIIO::stride_t PIXEL_BYTES = sizeof(PF_PixelFloat);

// Byte offsets of a host pixel's channels.
constexpr std::size_t ALPHA_AT = offsetof(PF_PixelFloat, alpha);
constexpr std::array<std::size_t, 3> COLOUR_AT = {
    offsetof(PF_PixelFloat, red), offsetof(PF_PixelFloat, green), offsetof(PF_PixelFloat, blue)};

bool PremultipliedWithAlpha(bool associated, const ColourChannels& channels) {
  return associated && channels.alpha >= 0;
}

// The world as OpenImageIO sees it: four float channels, alpha first.
OIIO::ImageBuf WrapWorld(HostWorld& world) {
  OIIO::ImageSpec spec(world.Width(), world.Height(), 4, OIIO::TypeDesc::FLOAT);
  spec.channelnames = {"A", "R", "G", "B"};
  spec.alpha_channel = 0;
  return OIIO::ImageBuf(spec, world.Row(0), PIXEL_BYTES, world.RowBytes());
}

// Where the pixels of `rows` (inside the part's data window `window`) start in `world`.
unsigned char* RowsIn(HostWorld& world, const OIIO::ROI& window, const OIIO::ROI& rows) {
  return world.Row(rows.ybegin - window.ybegin) + (rows.xbegin - window.xbegin) * PIXEL_BYTES;
}

// Calls move(rows, first) for shares of the part's `window` on OpenImageIO's threads, `first`
// where the share's pixels start in `world`; false when any share's move answered false. A
// failing share clears the flag, and no share sets it again.
template <typename Move>
bool InRowShares(const OIIO::ROI& window, HostWorld& world, const Move& move) {
  std::atomic<bool> moved{true};
  OIIO::ImageBufAlgo::parallel_image(window, [&](OIIO::ROI rows) {
    if (!move(rows, RowsIn(world, window, rows))) moved = false;
  });
  return moved;
}

OIIO::ROI OneChannel(OIIO::ROI rows, int channel) {
  rows.chbegin = channel;
  rows.chend = channel + 1;
  return rows;
}

// Whether nothing of the part's buffer outlives the render: --ch may name a channel twice, so
// the rendered channels are counted once each.
bool RendersEveryChannel(const ColourChannels& channels, int part_channels) {
  std::set<int> rendered(channels.colour.begin(), channels.colour.end());
  if (channels.alpha >= 0) {
    rendered.insert(channels.alpha);
  }
  return static_cast<int>(rendered.size()) == part_channels;
}

void Check(bool ok, const std::string& what, const OIIO::ImageBuf& buffer) {
  if (!ok) {
    throw RendererError("cannot " + what + ": " + buffer.geterror());
  }
}

}  // namespace

bool RendersInPlace(const ImagePart& part) {
  const OIIO::TypeDesc held = part.pixels.spec().format;
  return held == OIIO::TypeDesc::FLOAT || held == OIIO::TypeDesc::HALF;
}

PartPixels::PartPixels(ImagePart& part, const ColourChannels& channels, bool associated)
    : part_(part), channels_(channels), associated_(associated) {}

FileSamples PartPixels::Samples() const {
  bool all_half = true;
  for (const int channel : channels_.colour) {
    all_half &= part_.spec.channelformat(channel) == OIIO::TypeDesc::HALF;
  }
  if (channels_.alpha >= 0) {
    all_half &= part_.spec.channelformat(channels_.alpha) == OIIO::TypeDesc::HALF;
  }
  return all_half ? FileSamples::HALF : FileSamples::FLOAT;
}

inprocess::WorldShape PartPixels::Shape() const {
  const OIIO::ROI window = part_.pixels.roi();
  inprocess::WorldShape shape;
  shape.depth = inprocess::PixelDepth::BITS_32;
  shape.width = window.width();
  shape.height = window.height();
  return shape;
}

void PartPixels::FillInput(HostWorld& input, inprocess::HandleStore& memory) {
  const OIIO::ROI window = part_.pixels.roi();
  const bool read = InRowShares(window, input, [&](OIIO::ROI rows, unsigned char* first) {
    bool taken = true;
    const auto take = [&](int channel, std::size_t at) {
      taken = part_.pixels.get_pixels(OneChannel(rows, channel), OIIO::TypeDesc::FLOAT, first + at,
                                      PIXEL_BYTES, input.RowBytes()) &&
              taken;
    };
    for (std::size_t index = 0; index < 3; ++index) take(channels_.colour[index], COLOUR_AT[index]);
    if (channels_.alpha >= 0) {
      take(channels_.alpha, ALPHA_AT);
    } else {
      for (int y = 0; y < rows.height(); ++y) {
        auto* pixel = reinterpret_cast<PF_PixelFloat*>(first + y * input.RowBytes());
        for (int x = 0; x < rows.width(); ++x) pixel[x].alpha = 1.0f;
      }
    }
    return taken;
  });
  Check(read, "take the colour channels", part_.pixels);
  if (PremultipliedWithAlpha(associated_, channels_)) {
    OIIO::ImageBuf world = WrapWorld(input);
    Check(OIIO::ImageBufAlgo::unpremult(world, world), "unpremultiply the colour", world);
  }
  if (RendersEveryChannel(channels_, part_.spec.nchannels)) {
    buffer_spec_ = part_.pixels.spec();
    part_.pixels = OIIO::ImageBuf();
    if (part_.memory) {
      memory.Lend(inprocess::PoolBlock{std::move(part_.memory), buffer_spec_->image_bytes()});
    }
  }
}

void PartPixels::StoreOutput(const HostWorld& /*input*/, HostWorld& output,
                             inprocess::HandleStore& memory) {
  if (PremultipliedWithAlpha(associated_, channels_)) {
    OIIO::ImageBuf world = WrapWorld(output);
    Check(OIIO::ImageBufAlgo::repremult(world, world), "premultiply the colour", world);
  }
  if (buffer_spec_) {
    part_.memory = memory.Borrow(buffer_spec_->image_bytes()).bytes;
    if (!part_.memory) {
      throw RendererError("cannot store the rendered pixels: not enough memory");
    }
    part_.pixels = OIIO::ImageBuf(*buffer_spec_, part_.memory.get());
    buffer_spec_.reset();
  }
  const OIIO::ROI window = part_.pixels.roi();
  const bool stored = InRowShares(window, output, [&](OIIO::ROI rows, unsigned char* first) {
    bool put = true;
    const auto put_back = [&](int channel, std::size_t at) {
      put = part_.pixels.set_pixels(OneChannel(rows, channel), OIIO::TypeDesc::FLOAT, first + at,
                                    PIXEL_BYTES, output.RowBytes()) &&
            put;
    };
    // Grey goes back from the red plane alone.
    for (std::size_t index = 0; index < (channels_.Grey() ? 1 : 3); ++index) {
      put_back(channels_.colour[index], COLOUR_AT[index]);
    }
    if (channels_.alpha >= 0) put_back(channels_.alpha, ALPHA_AT);
    return put;
  });
  Check(stored, "store the rendered channels", part_.pixels);
}

}  // namespace tavik::renderer
