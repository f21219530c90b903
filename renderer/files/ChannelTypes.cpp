/*
 * Works out the pixel type each output channel gets from -d, and reports what that choice costs.
 * AskedTypes turns the request into one optional type per channel, and both ApplyChannelTypes and
 * ChannelTypeWarnings build on it. CheckChannelTypes tries the request on copies of the input's
 * specs before rendering, so a bad name or an impossible mix of types fails early.
 * ChannelTypeWarnings runs after writing, since it compares the spec read with the spec the file
 * really got.
 */
#include "renderer/files/ChannelTypes.h"

#include <OpenImageIO/strutil.h>

#include <algorithm>
#include <map>
#include <memory>

#include "renderer/RendererError.h"

namespace tavik::renderer {
namespace {

// The last part of a channel's name (R of "diffuse.R").
std::string BaseName(const std::string& name) {
  // Only the last dot splits the name: "light.diffuse.R" gives R, and a name without a dot is its
  // own base.
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(dot + 1);
}

// Colour and alpha by OpenEXR's names, in any layer: R, G, B, luminance and chroma, alpha and
// the per-colour alphas.
constexpr const char* COLOUR_AND_ALPHA[] = {"R", "G", "B", "Y", "RY", "BY", "A", "AR", "AG", "AB"};

// The spec's alpha channel counts whatever it is called. The other names must match exactly, so
// "diffuse.R" is colour while "Z" and "id" are not.
bool IsColourOrAlpha(const OIIO::ImageSpec& spec, int channel) {
  const std::string base = BaseName(spec.channelnames[std::size_t(channel)]);
  return channel == spec.alpha_channel ||
         std::any_of(std::begin(COLOUR_AND_ALPHA), std::end(COLOUR_AND_ALPHA),
                     [&](const char* name) { return base == name; });
}

bool Is32BitInteger(const OIIO::TypeDesc& type) {
  return type.basetype == OIIO::TypeDesc::UINT32 || type.basetype == OIIO::TypeDesc::INT32;
}

// What a narrowing to `to` costs, in the user's terms; none when `to` holds every value of `from`.
std::optional<std::string> NarrowingCost(const OIIO::TypeDesc& from, const OIIO::TypeDesc& to) {
  const bool wide_float =
      from.basetype == OIIO::TypeDesc::FLOAT || from.basetype == OIIO::TypeDesc::DOUBLE;
  // 8-bit, 16-bit and half sources leave here without a cost; only float, double and 32-bit
  // integers reach the switch.
  if (!wide_float && !Is32BitInteger(from)) {
    return std::nullopt;
  }
  switch (to.basetype) {
    // Half has 11 significant bits, so an ID of 2049 would come back as 2048.
    case OIIO::TypeDesc::HALF:
      return std::string(
          "half keeps whole numbers exact only up to 2048 and about three "
          "significant digits");
    case OIIO::TypeDesc::UINT8:
    case OIIO::TypeDesc::UINT16:
      return std::string(to.c_str()) + " keeps only values from 0 to 1, in " +
             (to.basetype == OIIO::TypeDesc::UINT8 ? "255" : "65535") + " steps";
    case OIIO::TypeDesc::FLOAT:
      // Float has 24 significant bits, so an ID of 16777217 would come back as 16777216. Double to
      // float is not reported.
      if (Is32BitInteger(from)) {
        return std::string("float keeps whole numbers exact only up to 16777216");
      }
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

std::string Joined(const std::vector<std::string>& names) {
  return OIIO::Strutil::join(names, ",");
}

using TypeChange = std::pair<std::string, std::string>;  // the type before, the type after

std::string SubstitutionWarning(const std::string& path, const std::string& format,
                                const TypeChange& change, const std::vector<std::string>& names) {
  // Here `change` runs from the type -d asked for to the type the file holds.
  return "warning: '" + path + "': the " + format + " format holds no " + change.first +
         " channels; " + Joined(names) + (names.size() == 1 ? " was" : " were") + " written as " +
         change.second;
}

std::string NarrowingWarning(const std::string& path, const TypeChange& change,
                             const std::vector<std::string>& names) {
  // Here `change` runs from the type read to the type stored. The cost is dereferenced unchecked,
  // so a caller must pass only pairs for which NarrowingCost has an answer; ChannelTypeWarnings
  // tests that before it records a pair.
  return "warning: '" + path + "': -d narrows the " + change.first +
         (names.size() == 1 ? " channel " : " channels ") + Joined(names) + " to " + change.second +
         ", and " + *NarrowingCost(OIIO::TypeDesc(change.first), OIIO::TypeDesc(change.second));
}

[[noreturn]] void NoSuchChannel(const ImageFile& file,
                                const std::pair<std::string, std::string>& named) {
  // Gathers the names of all parts in file order, each once, as parts often repeat R, G and B. The
  // linear search keeps that order, which a set would lose.
  std::vector<std::string> channels;
  for (const ImagePart& part : file.parts) {
    for (const std::string& channel : part.spec.channelnames) {
      if (std::find(channels.begin(), channels.end(), channel) == channels.end()) {
        channels.push_back(channel);
      }
    }
  }
  throw UsageError("-d " + named.first + "=" + named.second + ": the input has no channel '" +
                   named.first + "'; its channels are " + Joined(channels));
}

// Refuses `spec`, whose channels hold several types, for a format that stores one.
[[noreturn]] void TypesNotMixed(const OIIO::ImageSpec& spec, const std::string& format,
                                const std::string& path) {
  // Groups the channels by type, so the message reads like "float (id) and half (R,G,B,A)"; the
  // map puts the types in alphabetical order.
  std::map<std::string, std::vector<std::string>> by_type;
  for (int channel = 0; channel < spec.nchannels; ++channel) {
    by_type[spec.channelformat(channel).c_str()].push_back(spec.channelnames[std::size_t(channel)]);
  }
  std::vector<std::string> groups;
  groups.reserve(by_type.size());
  for (const auto& [type, names] : by_type) {
    groups.push_back(type);
    groups.back() += " (" + Joined(names) + ")";
  }
  throw RendererError("cannot write '" + path + "': the " + format +
                      " format stores one pixel type for every channel, and its channels would "
                      "be " +
                      OIIO::Strutil::join(groups, " and ") +
                      "; give one type with -d TYPE, or write OpenEXR, which keeps a type per "
                      "channel");
}

}  // namespace

bool IsPixelType(const std::string& name) {
  return std::any_of(std::begin(PIXEL_TYPES), std::end(PIXEL_TYPES),
                     [&](const char* type) { return name == type; });
}

std::vector<std::optional<OIIO::TypeDesc>> AskedTypes(const OIIO::ImageSpec& spec,
                                                      const ChannelTypeRequest& request) {
  std::vector<std::optional<OIIO::TypeDesc>> asked(std::size_t(spec.nchannels));
  for (std::size_t channel = 0; channel < asked.size(); ++channel) {
    // The general type goes in first and a named one overwrites it. With -d half -d id=float, R
    // gets half and id gets float. A channel that neither reaches stays empty.
    if (request.every) {
      asked[channel] = OIIO::TypeDesc(*request.every);
    }
    // There is no break, so if a name were listed twice the later entry would win. A name this
    // part lacks is passed over, as it may belong to another part.
    for (const auto& [name, type] : request.named) {
      if (name == spec.channelnames[channel]) {
        asked[channel] = OIIO::TypeDesc(type);
      }
    }
  }
  return asked;
}

void ApplyChannelTypes(OIIO::ImageSpec& spec, const ChannelTypeRequest& request) {
  if (request.Empty()) {
    return;
  }
  const std::vector<std::optional<OIIO::TypeDesc>> asked = AskedTypes(spec, request);
  std::vector<OIIO::TypeDesc> types;
  bool changed = false;
  for (int channel = 0; channel < spec.nchannels; ++channel) {
    // A channel without a request falls back to its own type, so `types` ends up with an entry for
    // each channel, as channelformats needs.
    const OIIO::TypeDesc own = spec.channelformat(channel);
    types.push_back(asked[std::size_t(channel)].value_or(own));
    changed |= types.back() != own;
  }
  // Asking for the types the part already has changes nothing, so its bit depth survives: a 12-bit
  // TIFF read as uint16 stays 12-bit under -d uint16. A part without channels also leaves here,
  // before types.front() is used.
  if (!changed) {
    return;
  }
  const bool one_type = std::all_of(types.begin(), types.end(), [&](const OIIO::TypeDesc& type) {
    return type == types.front();
  });
  // set_format also clears channelformats, so it has to come before the per-channel types are
  // assigned. For half R, G, B and float id the format is half and channelformats lists all four;
  // with one shared type the list stays empty.
  spec.set_format(types.front());
  spec.channelformats = one_type ? std::vector<OIIO::TypeDesc>{} : types;
  // The input's bit depth (10-bit DPX, 12-bit TIFF) belongs to its own type, as oiiotool has it.
  spec.erase_attribute("oiio:BitsPerSample");
}

void CheckChannelTypes(const ImageFile& file, const std::string& output_path,
                       const ChannelTypeRequest& request) {
  // One part having the channel is enough; parts without it simply ignore the request.
  for (const auto& named : request.named) {
    const std::string& name = named.first;
    const bool found =
        std::any_of(file.parts.begin(), file.parts.end(),
                    [&](const ImagePart& part) { return part.spec.channelindex(name) >= 0; });
    if (!found) {
      NoSuchChannel(file, named);
    }
  }
  // Without names -d gives all channels one type, or changes none, so it cannot introduce a mix.
  if (request.named.empty()) {
    return;
  }
  const auto output = OIIO::ImageOutput::create(output_path);
  (void)OIIO::geterror();  // a format without a writer is refused where the format is checked
  if (!output || output->supports("channelformats")) {
    return;
  }
  for (const ImagePart& part : file.parts) {
    // Works on a copy, because `file` must keep the types as read. After ApplyChannelTypes, a
    // channelformats list that is not empty means the part would need several types.
    OIIO::ImageSpec spec = part.spec;
    ApplyChannelTypes(spec, request);
    if (spec.channelformats.empty()) {
      continue;
    }
    TypesNotMixed(spec, output->format_name(), output_path);
  }
}

std::vector<std::string> ChannelTypeWarnings(const OIIO::ImageSpec& read,
                                             const OIIO::ImageSpec& written,
                                             const ChannelTypeRequest& request,
                                             const std::string& format, const std::string& path) {
  const std::vector<std::optional<OIIO::TypeDesc>> asked = AskedTypes(read, request);
  // Channels by (type before, type after), so that those sharing a change share a line.
  std::map<TypeChange, std::vector<std::string>> substituted;
  std::map<TypeChange, std::vector<std::string>> narrowed;
  for (int channel = 0; channel < read.nchannels; ++channel) {
    const std::optional<OIIO::TypeDesc>& type = asked[std::size_t(channel)];
    const std::string& name = read.channelnames[std::size_t(channel)];
    // By name, as OpenEXR keeps its channels in an order of its own; by place in formats that
    // keep the order but not the names.
    int written_channel = written.channelindex(name);
    if (written_channel < 0 && channel < written.nchannels) {
      written_channel = channel;
    }
    // Channels -d did not reach are passed over even if the format changed their type, and so are
    // channels the file did not keep.
    if (!type || written_channel < 0) {
      continue;
    }
    const OIIO::TypeDesc from = read.channelformat(channel);
    const OIIO::TypeDesc stored = written.channelformat(written_channel);
    if (stored != *type) {
      substituted[{type->c_str(), stored.c_str()}].push_back(name);
    }
    // Measured against the type stored, not the type asked for, so the warning tells the real
    // loss. One channel can be in both maps: a float id asked for as half but stored as uint16 is
    // substituted and also narrowed.
    if (!IsColourOrAlpha(read, channel) && NarrowingCost(from, stored)) {
      narrowed[{from.c_str(), stored.c_str()}].push_back(name);
    }
  }
  std::vector<std::string> warnings;
  warnings.reserve(substituted.size() + narrowed.size());
  // Substitutions are reported before narrowings, each group sorted by its pair of type names.
  for (const auto& [change, names] : substituted) {
    warnings.push_back(SubstitutionWarning(path, format, change, names));
  }
  for (const auto& [change, names] : narrowed) {
    warnings.push_back(NarrowingWarning(path, change, names));
  }
  return warnings;
}

}  // namespace tavik::renderer
