/*
 * Carries the rendered channels of an image part into a four-channel float world before a render
 * and writes them back afterwards. FillInput has to run before StoreOutput: it may give the part's
 * buffer away, leaving its layout in buffer_spec_, from which StoreOutput makes the buffer again.
 * Both directions divide the data window among OpenImageIO's threads, and both choose between one
 * pass over float samples held in memory and a conversion channel by channel for the rest. One
 * shared condition decides whether colour is unpremultiplied going in and premultiplied coming
 * out.
 */
#include "renderer/module/PartPixels.h"

#include <OpenImageIO/imagebufalgo.h>
#include <OpenImageIO/imagebufalgo_util.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <set>
#include <string>

#include "renderer/RendererError.h"
#include "renderer/files/AssociatedColour.h"
#include "renderer/files/ColourPlanes.h"

namespace tavik::renderer {
namespace {

using inprocess::HostWorld;

// The step between neighbouring pixels of a world, 16 bytes for four floats. Starting at a
// channel's offset and stepping by this walks that channel alone.
constexpr OIIO::stride_t PIXEL_BYTES = sizeof(PF_PixelFloat);

// Byte offsets of a host pixel's channels.
constexpr std::size_t ALPHA_AT = offsetof(PF_PixelFloat, alpha);
// Same order as ColourChannels::colour, since the converted moves pair the two by index.
constexpr std::array<std::size_t, 3> COLOUR_AT = {
    offsetof(PF_PixelFloat, red), offsetof(PF_PixelFloat, green), offsetof(PF_PixelFloat, blue)};

// Without an alpha channel there is nothing to divide by, so even associated colour passes
// unchanged. Both directions must ask this, or colour would be scaled one way only.
bool PremultipliedWithAlpha(bool associated, const ColourChannels& channels) {
  return associated && channels.alpha >= 0;
}

// The world as OpenImageIO sees it: four float channels, alpha first.
OIIO::ImageBuf WrapWorld(HostWorld& world) {
  OIIO::ImageSpec spec(world.Width(), world.Height(), 4, OIIO::TypeDesc::FLOAT);
  spec.channelnames = {"A", "R", "G", "B"};
  spec.alpha_channel = 0;
  // Wraps the world's memory without copying it: edits to the result land in the world, which must
  // outlive it. The row stride is passed because RowBytes() need not equal width times pixel size.
  return OIIO::ImageBuf(spec, world.Row(0), PIXEL_BYTES, world.RowBytes());
}

// Where the pixels of `rows` (inside the part's data window `window`) start in `world`.
unsigned char* RowsIn(HostWorld& world, const OIIO::ROI& window, const OIIO::ROI& rows) {
  // A data window may start anywhere while the world starts at row 0. With a window from y = 50, a
  // share from y = 82 begins at world row 32.
  return world.Row(rows.ybegin - window.ybegin) + (rows.xbegin - window.xbegin) * PIXEL_BYTES;
}

// Calls move(rows, first) for shares of the part's `window` on OpenImageIO's threads, `first`
// where the share's pixels start in `world`; false when any share's move answered false. A
// failing share clears the flag, and no share sets it again.
template <typename Move>
bool InRowShares(const OIIO::ROI& window, HostWorld& world, const Move& move) {
  std::atomic<bool> moved{true};
  // parallel_image returns once its shares are done, so the references captured here stay valid
  // and the flag is final when it is read.
  OIIO::ImageBufAlgo::parallel_image(window, [&](OIIO::ROI rows) {
    if (!move(rows, RowsIn(world, window, rows))) moved = false;
  });
  return moved;
}

// get_pixels and set_pixels move the channels of the region they are given, so the region is
// narrowed to one.
OIIO::ROI OneChannel(OIIO::ROI rows, int channel) {
  rows.chbegin = channel;
  rows.chend = channel + 1;
  return rows;
}

// Whether nothing of the part's buffer outlives the render: --ch may name a channel twice, so
// the rendered channels are counted once each.
bool RendersEveryChannel(const ColourChannels& channels, int part_channels) {
  // Colour 0, 0, 0 with alpha 3 makes a set of two; against a part of four channels that answers
  // false, because channels 1 and 2 exist nowhere but in the buffer.
  std::set<int> rendered(channels.colour.begin(), channels.colour.end());
  if (channels.alpha >= 0) {
    rendered.insert(channels.alpha);
  }
  return static_cast<int>(rendered.size()) == part_channels;
}

// The one-pass moves read and write through pixeladdr as plain floats, so the samples must be
// floats and lie in memory.
bool HoldsFloats(const OIIO::ImageBuf& pixels) {
  return pixels.spec().format == OIIO::TypeDesc::FLOAT && pixels.localpixels() != nullptr;
}

// A float buffer's rows straight into the world, one pass over both: the colour channels picked
// out and, for associated colour, unpremultiplied on the way.
void TakeFloatRows(const OIIO::ImageBuf& pixels, const ColourChannels& channels, bool unpremultiply,
                   OIIO::ROI rows, unsigned char* first, A_long row_bytes) {
  // Counted in floats over all the part's channels, so channels that are not rendered are stepped
  // over.
  const std::size_t stride = std::size_t(pixels.nchannels());
  const auto colour = [&](const float* sample, int index, float alpha) {
    const float value = sample[channels.colour[std::size_t(index)]];
    return unpremultiply ? Unpremultiplied(value, alpha) : value;
  };
  for (int y = rows.ybegin; y < rows.yend; ++y) {
    // pixeladdr takes coordinates of the data window, whereas `first` already points at the
    // share's own first row, hence the subtraction below.
    const auto* sample = static_cast<const float*>(pixels.pixeladdr(rows.xbegin, y));
    auto* pixel = reinterpret_cast<PF_PixelFloat*>(first + (y - rows.ybegin) * row_bytes);
    for (int x = 0; x < rows.width(); ++x, sample += stride) {
      const float alpha = channels.alpha >= 0 ? sample[channels.alpha] : 1.0f;
      pixel[x].alpha = alpha;
      pixel[x].red = colour(sample, 0, alpha);
      pixel[x].green = colour(sample, 1, alpha);
      pixel[x].blue = colour(sample, 2, alpha);
    }
  }
}

// The world's rows back into a float buffer in one pass, premultiplied for associated colour; the
// channels are written in the order the per-channel moves write them, so a channel named twice
// ends with the later one's value.
void PutFloatRows(OIIO::ImageBuf& pixels, const ColourChannels& channels, bool premultiply,
                  OIIO::ROI rows, const unsigned char* first, A_long row_bytes) {
  const std::size_t stride = std::size_t(pixels.nchannels());
  // Grey goes back from red alone here too; green and blue are left out so that they cannot
  // overwrite it.
  const std::size_t colours = channels.Grey() ? 1 : 3;
  for (int y = rows.ybegin; y < rows.yend; ++y) {
    auto* sample = static_cast<float*>(pixels.pixeladdr(rows.xbegin, y));
    const auto* pixel =
        reinterpret_cast<const PF_PixelFloat*>(first + (y - rows.ybegin) * row_bytes);
    for (int x = 0; x < rows.width(); ++x, sample += stride) {
      // The rendered alpha, not the file's earlier one, scales the colour. The world itself stays
      // unchanged on this path.
      const float alpha = pixel[x].alpha;
      const std::array<float, 3> values = {pixel[x].red, pixel[x].green, pixel[x].blue};
      for (std::size_t index = 0; index < colours; ++index) {
        sample[channels.colour[index]] =
            premultiply ? Repremultiplied(values[index], alpha) : values[index];
      }
      if (channels.alpha >= 0) sample[channels.alpha] = alpha;
    }
  }
}

// `buffer` must be the one the failed call was made on, as the message comes from its stored
// error.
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
  // Reads the part's own spec, which stays in place while the buffer is lent.
  return RenderedSamples(part_.spec, channels_, associated_);
}

inprocess::WorldShape PartPixels::Shape() const {
  // Ask for the shape before FillInput: once the buffer is lent, `pixels` is an empty ImageBuf
  // without this window.
  const OIIO::ROI window = part_.pixels.roi();
  inprocess::WorldShape shape;
  shape.depth = inprocess::PixelDepth::BITS_32;
  shape.width = window.width();
  shape.height = window.height();
  return shape;
}

void PartPixels::FillInput(HostWorld& input, inprocess::HandleStore& memory) {
  if (HoldsFloats(part_.pixels)) {
    const bool unpremultiply = PremultipliedWithAlpha(associated_, channels_);
    InRowShares(part_.pixels.roi(), input, [&](OIIO::ROI rows, unsigned char* first) {
      TakeFloatRows(part_.pixels, channels_, unpremultiply, rows, first, input.RowBytes());
      return true;
    });
  } else {
    TakeConvertedRows(input);
  }
  // Has to come last, because the part's pixels may be gone afterwards.
  LendBuffer(memory);
}

void PartPixels::TakeConvertedRows(HostWorld& input) {
  const OIIO::ROI window = part_.pixels.roi();
  const bool read = InRowShares(window, input, [&](OIIO::ROI rows, unsigned char* first) {
    bool taken = true;
    const auto take = [&](int channel, std::size_t at) {
      // One failed channel keeps `taken` false for the whole share, whatever the later ones
      // return.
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
  // Needs colour and alpha together, so it waits until the shares have filled the world, then
  // works on it in place.
  if (PremultipliedWithAlpha(associated_, channels_)) {
    OIIO::ImageBuf world = WrapWorld(input);
    UnpremultiplyColour(world);
  }
}

void PartPixels::LendBuffer(inprocess::HandleStore& memory) {
  if (RendersEveryChannel(channels_, part_.spec.nchannels)) {
    // Copied before the buffer is dropped. A set buffer_spec_ also tells StoreOutput that the
    // buffer is away.
    buffer_spec_ = part_.pixels.spec();
    // The ImageBuf goes first because it may be a mere view of part_.memory, which is handed over
    // next. If part_.memory is empty there is nothing to lend.
    part_.pixels = OIIO::ImageBuf();
    if (part_.memory) {
      memory.Lend(inprocess::PoolBlock{std::move(part_.memory), buffer_spec_->image_bytes()});
    }
  }
}

void PartPixels::StoreOutput(const HostWorld& /*input*/, HostWorld& output,
                             inprocess::HandleStore& memory) {
  if (buffer_spec_) {
    // Asks for the same size that was lent, e.g. 1920 x 1080 x 8 = 16,588,800 bytes for four half
    // channels. Old contents do not matter, since a buffer is released only when each of its
    // channels is rendered.
    part_.memory = memory.Borrow(buffer_spec_->image_bytes()).bytes;
    if (!part_.memory) {
      throw RendererError("cannot store the rendered pixels: not enough memory");
    }
    // The new ImageBuf only views part_.memory, so the two must stay together in the part.
    part_.pixels = OIIO::ImageBuf(*buffer_spec_, part_.memory.get());
    // Marks the buffer as back in place; another store then writes into it instead of borrowing
    // again.
    buffer_spec_.reset();
  }
  if (HoldsFloats(part_.pixels)) {
    const bool premultiply = PremultipliedWithAlpha(associated_, channels_);
    InRowShares(part_.pixels.roi(), output, [&](OIIO::ROI rows, unsigned char* first) {
      PutFloatRows(part_.pixels, channels_, premultiply, rows, first, output.RowBytes());
      return true;
    });
  } else {
    PutConvertedRows(output);
  }
}

void PartPixels::PutConvertedRows(HostWorld& output) {
  // Multiplies inside the output world, which holds associated colour from here on, so the same
  // world must not pass through here twice.
  if (PremultipliedWithAlpha(associated_, channels_)) {
    OIIO::ImageBuf world = WrapWorld(output);
    RepremultiplyColour(world);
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
