/*
 * Maps the kind of stored samples to their type in memory and to a name for messages; half becomes
 * float in memory but keeps its own name.
 */
#include "renderer/files/Image.h"

namespace tavik::renderer {

OIIO::TypeDesc Image::SampleType() const {
  switch (samples) {
    case FileSamples::UINT8:
      return OIIO::TypeDesc::UINT8;
    case FileSamples::UINT16:
      return OIIO::TypeDesc::UINT16;
    case FileSamples::HALF:
    case FileSamples::FLOAT:
      break;
  }
  return OIIO::TypeDesc::FLOAT;
}

// Only four-channel images have an alpha here: a spec marking channel 1 gives 1, one marking -1
// gives 3.
int Image::AlphaChannel() const {
  if (spec.nchannels != 4) {
    return -1;
  }
  // Files that mark no alpha channel still carry it last, as RGBA.
  return spec.alpha_channel >= 0 && spec.alpha_channel < 4 ? spec.alpha_channel : 3;
}

const char* DescribeSamples(FileSamples samples) {
  switch (samples) {
    case FileSamples::UINT8:
      return "8-bit";
    case FileSamples::UINT16:
      return "16-bit";
    case FileSamples::HALF:
      return "half-float";
    case FileSamples::FLOAT:
      break;
  }
  return "float";
}

}  // namespace tavik::renderer
