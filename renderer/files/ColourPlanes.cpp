/*
 * Copies the channels to be blurred out of a part into one interleaved buffer and writes the
 * result back where they came from. Extraction settles the sample type from the rendered channels'
 * formats, fills the planes and, for associated colour with an alpha, divides by it in place;
 * storing multiplies back and copies plane by plane. Both directions derive the channel order from
 * their arguments, so a caller must pass the same channels and associated flag to each.
 */
#include "renderer/files/ColourPlanes.h"

#include <OpenImageIO/imagebufalgo.h>

#include <algorithm>
#include <vector>

#include "renderer/RendererError.h"
#include "renderer/files/AssociatedColour.h"

namespace tavik::renderer {
namespace {

std::vector<int> PlaneOrder(const ColourChannels& channels) {
  std::vector<int> order(channels.colour.begin(), channels.colour.end());
  if (channels.alpha >= 0) {
    order.push_back(channels.alpha);
  }
  return order;
}

// 8-bit or 16-bit when every rendered channel is; half when all are half; float otherwise, and
// always when associated colour is divided by alpha.
FileSamples SamplesFor(const OIIO::ImageSpec& spec, const std::vector<int>& order,
                       bool unpremultiplied) {
  const OIIO::TypeDesc first = spec.channelformat(order.front());
  for (const int channel : order) {
    if (spec.channelformat(channel) != first) {
      return FileSamples::FLOAT;
    }
  }
  switch (first.basetype) {
    case OIIO::TypeDesc::UINT8:
      return unpremultiplied ? FileSamples::FLOAT : FileSamples::UINT8;
    case OIIO::TypeDesc::UINT16:
      return unpremultiplied ? FileSamples::FLOAT : FileSamples::UINT16;
    case OIIO::TypeDesc::HALF:
      // Needs no exception for the division, as half planes are float in memory. Reached when a
      // 32-bit integer channel elsewhere in the part widens its buffer to double.
      return FileSamples::HALF;
    default:
      return FileSamples::FLOAT;
  }
}

}  // namespace

FileSamples RenderedSamples(const OIIO::ImageSpec& spec, const ColourChannels& channels,
                            bool associated) {
  const std::vector<int> order = PlaneOrder(channels);
  const OIIO::TypeDesc buffer = BufferTypeOf(spec);
  if (buffer == OIIO::TypeDesc::HALF || buffer == OIIO::TypeDesc::FLOAT) {
    // Only the rendered channels count: half RGBA beside a float depth channel has a float buffer,
    // yet answers HALF, while a float alpha among half colours answers FLOAT.
    const bool all_half = std::all_of(order.begin(), order.end(), [&spec](int channel) {
      return spec.channelformat(channel) == OIIO::TypeDesc::HALF;
    });
    return all_half ? FileSamples::HALF : FileSamples::FLOAT;
  }
  return SamplesFor(spec, order, associated && channels.alpha >= 0);
}

namespace {

OIIO::ImageSpec PlaneSpec(const ImagePart& part, int nchannels, OIIO::TypeDesc type) {
  const OIIO::ROI window = part.pixels.roi();
  OIIO::ImageSpec spec(window.width(), window.height(), nchannels, type);
  // The planes keep the data window's origin, so a pixel has the same coordinates here as in the
  // part.
  spec.x = window.xbegin;
  spec.y = window.ybegin;
  spec.alpha_channel = nchannels == 4 ? 3 : -1;
  return spec;
}

// Whether every value of `from` has one value of `to`, so that any of OpenImageIO's conversions
// gives the same samples.
bool ConvertsExactly(OIIO::TypeDesc from, OIIO::TypeDesc to) {
  return from == to || (from == OIIO::TypeDesc::HALF && to == OIIO::TypeDesc::FLOAT);
}

// OpenImageIO keeps errors per buffer, so `buffer` must be the one the checked call reports to.
void Check(bool ok, const OIIO::ImageBuf& buffer) {
  if (!ok) {
    throw RendererError("cannot prepare the colour channels: " + buffer.geterror());
  }
}

}  // namespace

Image ExtractColourPlanes(const ImagePart& part, const ColourChannels& channels, bool associated) {
  const std::vector<int> order = PlaneOrder(channels);
  const int nchannels = static_cast<int>(order.size());
  const bool unpremultiply = associated && channels.alpha >= 0;

  Image planes;
  planes.samples = RenderedSamples(part.spec, channels, associated);
  planes.spec = PlaneSpec(part, nchannels, planes.SampleType());
  planes.pixels.resize(planes.spec.image_bytes());
  // Wraps the planes' memory without copying it, so it comes after the resize, which may move that
  // memory; dividing through it changes the planes.
  OIIO::ImageBuf held(planes.spec, planes.pixels.data());
  if (ConvertsExactly(part.pixels.spec().format, planes.SampleType())) {
    // Straight into the planes, one channel at a time: no whole-image copy on the way.
    for (int index = 0; index < nchannels; ++index) {
      OIIO::ROI from = part.pixels.roi();
      from.chbegin = order[std::size_t(index)];
      from.chend = from.chbegin + 1;
      // For float RGBA a sample is 4 bytes and a pixel 16, so green lands at bytes 4, 20, 36 and
      // so on.
      const OIIO::stride_t sample = OIIO::stride_t(planes.SampleType().size());
      Check(part.pixels.get_pixels(from, planes.SampleType(), planes.pixels.data() + index * sample,
                                   nchannels * sample),
            part.pixels);
    }
  } else {
    // Selects the channels before converting, so the rest of the part is not converted. Straight
    // 8-bit colour beside a 32-bit integer channel is held as double and returns to 8 bits here.
    OIIO::ImageBuf taken;
    Check(OIIO::ImageBufAlgo::channels(taken, part.pixels, nchannels, order), taken);
    OIIO::ImageBuf converted;
    Check(converted.copy(taken, planes.SampleType()), converted);
    Check(converted.get_pixels(converted.roi(), planes.SampleType(), planes.pixels.data()),
          converted);
  }
  if (unpremultiply) {
    UnpremultiplyColour(held);
  }
  return planes;
}

void StoreColourPlanes(Image& planes, const ColourChannels& channels, bool associated,
                       ImagePart& part) {
  OIIO::ImageSpec spec = PlaneSpec(part, planes.spec.nchannels, planes.SampleType());
  OIIO::ImageBuf rendered(spec, planes.pixels.data());
  if (associated && channels.alpha >= 0) {
    // In place: the planes are not needed as they were.
    RepremultiplyColour(rendered);
  }
  const OIIO::ImageBuf* result = &rendered;
  const std::vector<int> order = PlaneOrder(channels);
  const OIIO::TypeDesc type = result->spec().format;
  std::vector<unsigned char> plane(spec.image_pixels() * type.size());
  for (std::size_t index = 0; index < order.size(); ++index) {
    // Grey has one channel behind its three planes, so writing them all would let the third win.
    // Alpha, at index 3, is still written.
    if (channels.Grey() && index > 0 && index < 3) {
      continue;  // grey is written back from the first plane
    }
    OIIO::ROI from = result->roi();
    from.chbegin = static_cast<int>(index);
    from.chend = from.chbegin + 1;
    OIIO::ROI to = part.pixels.roi();
    to.chbegin = order[index];
    to.chend = to.chbegin + 1;
    Check(result->get_pixels(from, type, plane.data()), *result);
    Check(part.pixels.set_pixels(to, type, plane.data()), part.pixels);
  }
}

}  // namespace tavik::renderer
