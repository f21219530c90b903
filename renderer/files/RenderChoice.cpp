/*
 * Turns the user's part, view and channel requests into one concrete choice, then puts that choice
 * into words. The view is resolved first, because it can replace both the requested part and the
 * requested channels; the part and its channels follow from the result.
 */
#include "renderer/files/RenderChoice.h"

#include "renderer/RendererError.h"
#include "renderer/files/PartName.h"

namespace tavik::renderer {

RenderChoice ChooseRender(const ImageFile& file, const ChannelRequest& request,
                          const std::optional<std::string>& subimage,
                          const std::optional<std::string>& view, AlphaMode mode,
                          const std::string& path) {
  const ViewTarget target =
      TargetView(file, view, request, PartIndexOf(file, subimage, path), path);
  RenderChoice choice;
  choice.part_index = ChooseColourPart(file, target.channels, target.subimage, path);
  const OIIO::ImageSpec& spec = file.parts[std::size_t(choice.part_index)].spec;
  // The dereference relies on the chosen part having colour channels for this same request.
  choice.channels = *FindColourChannels(spec, target.channels, path);
  choice.view = view.value_or("");
  // Without an alpha channel the colour counts as not associated, whatever the mode says.
  choice.associated = choice.channels.alpha >= 0 && IsAssociated(mode, file.format_name, spec);
  return choice;
}

std::string DescribeChoice(const ImageFile& file, const RenderChoice& choice) {
  const OIIO::ImageSpec& spec = file.parts[std::size_t(choice.part_index)].spec;
  const ColourChannels& channels = choice.channels;
  std::string text = std::to_string(spec.width) + "x" + std::to_string(spec.height) + " " +
                     spec.channelformat(channels.colour[0]).c_str();
  if (file.parts.size() > 1) {
    text +=
        ", part " + std::to_string(choice.part_index) + " of " + std::to_string(file.parts.size());
    const std::string name = spec.get_string_attribute("name");
    if (!name.empty()) text += " '" + name + "'";
  }
  if (!choice.view.empty()) text += ", view " + choice.view;
  // Alpha is cleared in a copy, so that the colour text leaves it out and it can be described
  // separately below.
  ColourChannels colour_only = channels;
  colour_only.alpha = -1;
  text += ", colour " + DescribeColourChannels(spec, colour_only);
  if (channels.alpha >= 0) {
    text += ", alpha " + spec.channelnames[std::size_t(channels.alpha)] +
            (choice.associated ? ", premultiplied" : ", straight");
  } else {
    text += ", no alpha (opaque)";
  }
  // RGB with alpha renders 4 channels, so a part of 7 gets "; 7 channels" added; a part of exactly
  // 4 gets nothing.
  const int rendered = (channels.Grey() ? 1 : 3) + (channels.alpha >= 0 ? 1 : 0);
  if (spec.nchannels > rendered) {
    text += "; " + std::to_string(spec.nchannels) + " channels";
  }
  return text;
}

}  // namespace tavik::renderer
