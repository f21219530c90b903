// A half or float part's rendered channels, straight between the part's own buffer and float
// worlds: no copy of the colour planes on the way, so a 4K float frame needs some 130 MB less and
// one pass less over its pixels each way. Associated colour is unpremultiplied into the input world
// and premultiplied back out of the output world by the arithmetic of AssociatedColour.h, as for
// the planes.
#pragma once

#include <OpenImageIO/imageio.h>

#include <optional>

#include "renderer/files/Channels.h"
#include "renderer/files/ImageFile.h"
#include "renderer/module/FramePixels.h"

namespace tavik::renderer {

// Whether `part`'s buffer holds half or float samples, which a float world keeps exactly.
bool RendersInPlace(const ImagePart& part);

class PartPixels final : public FramePixels {
 public:
  // `part` must render in place and outlive this.
  PartPixels(ImagePart& part, const ColourChannels& channels, bool associated);

  FileSamples Samples() const override;
  inprocess::WorldShape Shape() const override;
  // When the module renders every channel of the part, its buffer is lent to the host once the
  // input world holds the pixels and made again from the output world: the render needs no room
  // for it, and the module's first work buffer lands on pages already resident.
  void FillInput(inprocess::HostWorld& input, inprocess::HandleStore& memory) override;
  void StoreOutput(const inprocess::HostWorld& input, inprocess::HostWorld& output,
                   inprocess::HandleStore& memory) override;

 private:
  ImagePart& part_;
  ColourChannels channels_;
  bool associated_;
  // Half samples go through OpenImageIO's conversions, a channel at a time; float samples move
  // in one pass each way.
  void TakeConvertedRows(inprocess::HostWorld& input);
  void PutConvertedRows(inprocess::HostWorld& output);
  void LendBuffer(inprocess::HandleStore& memory);

  std::optional<OIIO::ImageSpec> buffer_spec_;  // of the part's buffer while it is released
};

}  // namespace tavik::renderer
