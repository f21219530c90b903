// The channels the module renders, taken out of a part and put back: colour (grey as three equal
// planes) and alpha in the order the module takes them, in the part's own sample type when the
// module has a frame depth for it. Associated colour is unpremultiplied in float on the way out
// and premultiplied back on the way in (colour under transparent alpha kept, AssociatedColour.h).
#pragma once

#include "renderer/files/Channels.h"
#include "renderer/files/Image.h"
#include "renderer/files/ImageFile.h"

namespace tavik::renderer {

// The samples the module's frame gets for `channels` of a part described by `spec`: the part's
// own half or float samples where it renders in place (RendersInPlace), else the planes' type.
FileSamples RenderedSamples(const OIIO::ImageSpec& spec, const ColourChannels& channels,
                            bool associated);

Image ExtractColourPlanes(const ImagePart& part, const ColourChannels& channels, bool associated);

// Writes the planes back into their channels of `part`; every other channel stays as it was.
// Associated colour is premultiplied in the planes themselves, which are spent afterwards.
void StoreColourPlanes(Image& planes, const ColourChannels& channels, bool associated,
                       ImagePart& part);

}  // namespace tavik::renderer
