// Image files to host worlds and back. The frame's depth follows the file's samples: 8-bit files
// give 8-bit worlds, 16-bit files 16-bit worlds (mapped to the host's 0..32768), half and float
// files float worlds. An RGB file is fully opaque.
#pragma once

#include "inprocess_host/HostWorld.h"
#include "renderer/files/Image.h"
#include "renderer/module/FramePixels.h"

namespace tavik::renderer {

inprocess::PixelDepth FrameDepth(FileSamples samples);

// The image's size and frame depth, rows top-down without padding.
inprocess::WorldShape FrameShape(const Image& image);

// Writes every pixel of `world`, which has the image's FrameShape, from the image.
void FillInputWorld(const Image& image, inprocess::HostWorld& world);

// Writes the rendered `output` world into `image`, which still holds the pixels `input` was made
// from. A 16-bit value the module left as it found it keeps the file's own value, so alpha and
// untouched colour come back bit for bit although the host's range has fewer levels; every other
// value is mapped back from the host's range. An RGB image takes only the colour.
void StoreOutputWorld(const inprocess::HostWorld& input, const inprocess::HostWorld& output,
                      Image& image);

// Colour planes taken out of a file (or made by the demo), rendered in place.
class PlanePixels final : public FramePixels {
 public:
  explicit PlanePixels(Image& planes) : planes_(planes) {}

  FileSamples Samples() const override { return planes_.samples; }
  inprocess::WorldShape Shape() const override;
  void FillInput(inprocess::HostWorld& input, inprocess::HandleStore& memory) override;
  void StoreOutput(const inprocess::HostWorld& input, inprocess::HostWorld& output,
                   inprocess::HandleStore& memory) override;

 private:
  Image& planes_;
};

}  // namespace tavik::renderer
