// What the module renders of a file: the part, its colour and alpha channels and whether the
// colour is stored associated with alpha; told to the user by -v and -n in the same words.
#pragma once

#include <optional>
#include <string>

#include "renderer/files/AlphaAssociation.h"
#include "renderer/files/Channels.h"
#include "renderer/files/ImageFile.h"
#include "renderer/files/Views.h"

namespace tavik::renderer {

struct RenderChoice {
  int part_index = 0;
  ColourChannels channels;
  bool associated = false;
  std::string view;  // of a file of several views; "" otherwise
};

// `subimage` is --subimage's number or name. Throws as PartIndexOf, ChooseColourPart,
// FindColourChannels and TargetView do.
RenderChoice ChooseRender(const ImageFile& file, const ChannelRequest& request,
                          const std::optional<std::string>& subimage,
                          const std::optional<std::string>& view, AlphaMode mode,
                          const std::string& path);

// "1920x1080 half, part 1 of 2 'beauty', view right, colour R,G,B, alpha A, premultiplied;
// 7 channels".
std::string DescribeChoice(const ImageFile& file, const RenderChoice& choice);

}  // namespace tavik::renderer
