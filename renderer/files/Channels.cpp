/*
 * Finds which channels of an image part hold colour and alpha, and which part of a file to render.
 * FindColourChannels takes the names the user gave, else looks for an R, G, B set, else for Y, and
 * then picks an alpha to go with that colour. ChooseColourPart asks it about the parts in turn and
 * takes the first with an answer, unless a part was given.
 */
#include "renderer/files/Channels.h"

#include <OpenImageIO/strutil.h>

#include <vector>

#include "renderer/RendererError.h"

namespace tavik::renderer {
namespace {

std::string ChannelList(const OIIO::ImageSpec& spec) {
  return OIIO::Strutil::join(spec.channelnames, ",");
}

int NamedChannel(const OIIO::ImageSpec& spec, const std::string& name, const char* option,
                 const std::string& path) {
  const int index = spec.channelindex(name);
  if (index < 0) {
    throw UsageError(std::string(option) + ": '" + path + "' has no channel '" + name +
                     "'; its channels are " + ChannelList(spec));
  }
  return index;
}

// The layer prefixes ("" first, then "beauty." ...) whose R, G and B are all present.
std::optional<std::array<int, 3>> FindRgb(const OIIO::ImageSpec& spec, std::string* prefix) {
  // Plain R, G, B comes first, then layers in the order of their R channels. "beauty.R" gives the
  // prefix "beauty.", dot included, so a channel's letter can be appended directly.
  std::vector<std::string> prefixes{""};
  for (const std::string& name : spec.channelnames) {
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && name.substr(dot + 1) == "R") {
      prefixes.push_back(name.substr(0, dot + 1));
    }
  }
  // A layer with an R but no G or B is passed over. `prefix` is written only on success, so it
  // stays empty when the caller goes on to Y.
  for (const std::string& candidate : prefixes) {
    const std::array<int, 3> rgb{spec.channelindex(candidate + "R"),
                                 spec.channelindex(candidate + "G"),
                                 spec.channelindex(candidate + "B")};
    if (rgb[0] >= 0 && rgb[1] >= 0 && rgb[2] >= 0) {
      *prefix = candidate;
      return rgb;
    }
  }
  return std::nullopt;
}

// A layer's own alpha ("diffuse.A"), else the file's: colour named with --ch, or found in a layer
// without an alpha of its own, keeps the regions the file's alpha draws.
int FindAlpha(const OIIO::ImageSpec& spec, const std::string& prefix) {
  // An empty prefix skips this lookup, so that the alpha the spec names goes before a channel
  // merely called "A".
  if (const int layer = prefix.empty() ? -1 : spec.channelindex(prefix + "A"); layer >= 0) {
    return layer;
  }
  if (spec.alpha_channel >= 0 && spec.alpha_channel < spec.nchannels) {
    return spec.alpha_channel;
  }
  // Gives -1 when there is no such channel, which ColourChannels takes as no alpha.
  return spec.channelindex("A");
}

}  // namespace

std::optional<ColourChannels> FindColourChannels(const OIIO::ImageSpec& spec,
                                                 const ChannelRequest& request,
                                                 const std::string& path) {
  ColourChannels found;
  std::string prefix;
  if (request.colour) {
    const std::vector<std::string> names = OIIO::Strutil::splits(*request.colour, ",");
    if (names.size() != 3 && names.size() != 1) {
      throw UsageError("--ch: '" + *request.colour +
                       "' must name three colour channels (R,G,B) or one grey channel (Y)");
    }
    for (std::size_t i = 0; i < 3; ++i) {
      // A single name fills all three places, so "Y" gives the same index three times and Grey()
      // is true.
      found.colour[i] = NamedChannel(spec, names[names.size() == 1 ? 0 : i], "--ch", path);
    }
    // The layer is taken from the first name: "diffuse.R,diffuse.G,diffuse.B" gives "diffuse.",
    // and FindAlpha then tries "diffuse.A".
    const std::size_t dot = names[0].rfind('.');
    prefix = dot == std::string::npos ? "" : names[0].substr(0, dot + 1);
  } else if (const std::optional<std::array<int, 3>> rgb = FindRgb(spec, &prefix)) {
    found.colour = *rgb;
  } else if (const int grey = spec.channelindex("Y"); grey >= 0) {
    found.colour = {grey, grey, grey};
  } else {
    return std::nullopt;
  }
  found.alpha =
      request.alpha ? NamedChannel(spec, *request.alpha, "--alpha", path) : FindAlpha(spec, prefix);
  // A channel cannot be both, as alpha decides which pixels count while colour gets changed. A
  // missing alpha of -1 matches nothing, since the colour indices are 0 or more here.
  for (const int colour : found.colour) {
    if (colour == found.alpha) {
      const std::string& name = spec.channelnames[std::size_t(colour)];
      throw UsageError(request.alpha ? "--alpha: channel '" + name + "' of '" + path +
                                           "' is also a colour channel"
                                     : "--ch: channel '" + name + "' of '" + path +
                                           "' is its alpha; name another alpha with --alpha");
    }
  }
  return found;
}

int ChooseColourPart(const ImageFile& file, const ChannelRequest& request,
                     const std::optional<int>& subimage, const std::string& path) {
  const int parts = static_cast<int>(file.parts.size());
  if (subimage) {
    // `subimage` indexes the parts directly, so the caller must have checked that it is in range.
    if (!FindColourChannels(file.parts[std::size_t(*subimage)].spec, request, path)) {
      throw RendererError("part " + std::to_string(*subimage) + " of '" + path +
                          "' has no colour channels (R,G,B or Y); its channels are " +
                          ChannelList(file.parts[std::size_t(*subimage)].spec));
    }
    return *subimage;
  }
  for (int index = 0; index < parts; ++index) {
    if (FindColourChannels(file.parts[std::size_t(index)].spec, request, path)) {
      return index;
    }
  }
  // Reached only without --ch, as FindColourChannels either answers or throws when colour is
  // named. The message lists the first part's channels, so `file` must have a part.
  throw RendererError("'" + path + "' has no colour channels (R,G,B or Y) to render; its " +
                      "channels are " + ChannelList(file.parts.front().spec) +
                      " (name them with --ch)");
}

std::string DescribeColourChannels(const OIIO::ImageSpec& spec, const ColourChannels& channels) {
  std::vector<std::string> names;
  // Grey repeats one index three times, so it is named once: "Y" or "Y,A", not "Y,Y,Y,A".
  const int count = channels.Grey() ? 1 : 3;
  names.reserve(std::size_t(count) + 1);
  for (int i = 0; i < count; ++i) {
    names.push_back(spec.channelnames[std::size_t(channels.colour[std::size_t(i)])]);
  }
  if (channels.alpha >= 0) {
    names.push_back(spec.channelnames[std::size_t(channels.alpha)]);
  }
  return OIIO::Strutil::join(names, ",");
}

}  // namespace tavik::renderer
