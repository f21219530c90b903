#include "renderer/files/OutputConversion.h"

#include <OpenImageIO/imagebufalgo.h>
#include <OpenImageIO/strutil.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <utility>

#include "renderer/RendererError.h"
#include "renderer/files/WriterLimits.h"

namespace tavik::renderer {
namespace {

// What follows was found by writing parts, 1 to 6 named channels and mixed pixel types through
// every writer of OpenImageIO 2.4 and reading the files back.

// Formats whose files keep several parts at their own sizes: GIF and DPX write every part at the
// first one's size, and a FITS file of several parts reads back empty.
constexpr std::array<const char*, 2> PART_FORMATS{"openexr", "tiff"};
// Formats that keep the names of parts.
constexpr std::array<const char*, 1> PART_NAME_FORMATS{"openexr"};
// Formats that keep any channel name; every other reads channels back by position.
constexpr std::array<const char*, 1> CHANNEL_NAME_FORMATS{"openexr"};
// Formats that read two channels back as R,G rather than as grey and alpha.
constexpr std::array<const char*, 3> TWO_CHANNELS_AS_RG{"rla", "sgi", "targa"};
// Formats whose writer refuses channels of different pixel types; the others write every
// channel in a type of their own, as they do for any type.
constexpr std::array<const char*, 1> ONE_TYPE_FORMATS{"tiff"};

template <std::size_t N>
bool Among(const std::array<const char*, N>& formats, const std::string& format) {
  return std::find(formats.begin(), formats.end(), format) != formats.end();
}

std::string LastComponent(const std::string& name) { return name.substr(name.rfind('.') + 1); }

std::string Layer(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? "" : name.substr(0, dot + 1);
}

bool IsColourOrAlpha(const std::string& name) {
  return name == "R" || name == "G" || name == "B" || name == "A" || name == "Y";
}

// The name a format without channel names gives back channel `index` of `count`: grey, grey and
// alpha, RGB or RGBA by position, then numbered channels.
std::string PositionalName(const std::string& format, int index, int count) {
  if (count == 1) return "Y";
  if (count == 2) {
    const bool rg = Among(TWO_CHANNELS_AS_RG, format);
    return index == 0 ? (rg ? "R" : "Y") : (rg ? "G" : "A");
  }
  if (index < 4) return std::string(1, "RGBA"[index]);
  return "channel" + std::to_string(index);
}

// Whether channel `name` comes back as `kept`: by its own name, as a layer's colour channel
// without its layer ("diffuse.R" as R), or as a lone colour channel read as grey.
bool KeepsChannel(const std::string& name, const std::string& kept, int count) {
  const std::string last = LastComponent(name);
  if (name == kept || (last == kept && IsColourOrAlpha(kept))) return true;
  return count == 1 && kept == "Y" && IsColourOrAlpha(last) && last != "A";
}

// Z and ZBack, alone or in a layer ("depth.Z"), but not the Z of a vector (P.X, P.Y, P.Z). By
// name only: OpenImageIO's OpenEXR reader takes a normal's "N.z" for the depth channel.
bool IsDepth(const OIIO::ImageSpec& spec, int index) {
  const std::string& name = spec.channelnames[std::size_t(index)];
  const std::string last = LastComponent(name);
  if (last == "ZBack") return true;
  return last == "Z" && spec.channelindex(Layer(name) + "X") < 0 &&
         spec.channelindex(Layer(name) + "Y") < 0;
}

std::string List(const std::vector<std::string>& names) { return OIIO::Strutil::join(names, ", "); }

[[noreturn]] void Refuse(const std::string& path, const std::string& format,
                         const std::string& what) {
  throw RendererError("cannot write '" + path + "': the " + format + " format " + what);
}

// The formats that would keep every channel of `specs`: TIFF too when its positions name them.
std::string KeepingFormats(const std::vector<OIIO::ImageSpec>& specs) {
  for (const OIIO::ImageSpec& spec : specs) {
    for (int index = 0; index < spec.nchannels; ++index) {
      if (!KeepsChannel(spec.channelnames[std::size_t(index)],
                        PositionalName("tiff", index, spec.nchannels), spec.nchannels)) {
        return "OpenEXR";
      }
    }
  }
  return "OpenEXR or TIFF";
}

void CheckParts(const OIIO::ImageOutput& output, const std::vector<OIIO::ImageSpec>& specs,
                const std::string& path) {
  const std::string format = output.format_name();
  if (specs.size() < 2) return;
  std::vector<std::string> names;
  for (const OIIO::ImageSpec& spec : specs) {
    const std::string name = spec.get_string_attribute("name");
    if (!name.empty()) names.push_back("'" + name + "'");
  }
  const std::string keeping = names.empty() ? KeepingFormats(specs) : "OpenEXR";
  const std::string count = std::to_string(specs.size());
  if (!output.supports("multiimage")) {
    Refuse(
        path, format,
        "holds one part and the input has " + count + "; write " + keeping + " to keep them all");
  }
  if (!Among(PART_FORMATS, format)) {
    Refuse(path, format,
           "does not keep the input's " + count + " parts at their own sizes; write " + keeping +
               " to keep them all");
  }
  if (!names.empty() && !Among(PART_NAME_FORMATS, format)) {
    Refuse(path, format,
           "keeps no part names and would lose " + List(names) + "; write OpenEXR to keep them");
  }
}

// Channels as `format` would read them back: each lost name with what it would come back as.
struct LostChannels {
  std::vector<std::string> names;
  std::vector<std::string> read_back;
};

void CheckDepthAndNames(const std::string& format, const OIIO::ImageSpec& spec,
                        const std::string& path, bool depth) {
  if (Among(CHANNEL_NAME_FORMATS, format)) return;
  LostChannels lost;
  for (int index = 0; index < spec.nchannels; ++index) {
    const std::string& name = spec.channelnames[std::size_t(index)];
    const std::string kept = PositionalName(format, index, spec.nchannels);
    if (IsDepth(spec, index) == depth && !KeepsChannel(name, kept, spec.nchannels)) {
      lost.names.push_back(name);
      lost.read_back.push_back(kept);
    }
  }
  if (lost.names.empty()) return;
  const bool one = lost.names.size() == 1;
  if (depth) {
    Refuse(path, format,
           std::string("would store the depth channel") + (one ? " " : "s ") + List(lost.names) +
               " as " + List(lost.read_back) + "; write OpenEXR to keep " + (one ? "it" : "them"));
  }
  Refuse(path, format,
         "keeps no channel names, and " + List(lost.names) + " would read back as " +
             List(lost.read_back) + "; write OpenEXR to keep " +
             (one ? "its name" : "their names"));
}

// Channels a writer without arbitrary channels still holds, by their usual names.
bool PlainChannels(const OIIO::ImageSpec& spec) {
  if (spec.nchannels > 4) return false;
  return std::all_of(spec.channelnames.begin(), spec.channelnames.end(),
                     [](const std::string& name) { return IsColourOrAlpha(LastComponent(name)); });
}

bool HasAlpha(const OIIO::ImageSpec& spec) {
  return spec.alpha_channel >= 0 || spec.channelindex("A") >= 0;
}

void CheckMixedTypes(const std::string& format, const OIIO::ImageSpec& spec,
                     const std::string& path) {
  if (spec.channelformats.empty() || !Among(ONE_TYPE_FORMATS, format)) return;
  // Each type with its channels, in the order the channels first use them.
  std::vector<std::pair<std::string, std::vector<std::string>>> types;
  bool integers_only = true;
  for (int index = 0; index < spec.nchannels; ++index) {
    const OIIO::TypeDesc type = spec.channelformat(index);
    const auto same = [&type](const auto& entry) { return entry.first == type.c_str(); };
    auto entry = std::find_if(types.begin(), types.end(), same);
    if (entry == types.end()) entry = types.insert(types.end(), {type.c_str(), {}});
    entry->second.push_back(spec.channelnames[std::size_t(index)]);
    integers_only &= type == OIIO::TypeDesc::UINT8 || type == OIIO::TypeDesc::UINT16;
  }
  if (types.size() < 2) return;
  std::vector<std::string> described;
  described.reserve(types.size());
  for (const auto& [type, names] : types) described.push_back(type + " (" + List(names) + ")");
  Refuse(path, format,
         "holds one pixel type per file and the channels are " + List(described) + "; add -d " +
             (integers_only ? "uint16" : "float") + " to write them all in one type");
}

std::string ExtensionOf(const std::string& path) {
  return std::filesystem::path(path).extension().string();
}

// The format OpenImageIO reads files of `extension` as; empty when it reads none.
std::string ReaderOf(const std::string& extension) {
  std::string wanted = extension.empty() ? "" : extension.substr(1);
  std::transform(wanted.begin(), wanted.end(), wanted.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // "openexr:exr,sxr,mxr;tiff:tif,tiff,...": every format OpenImageIO has a reader for.
  for (const std::string& entry :
       OIIO::Strutil::splits(OIIO::get_string_attribute("extension_list"), ";")) {
    const std::vector<std::string> format_extensions = OIIO::Strutil::splits(entry, ":");
    if (format_extensions.size() != 2 || wanted.empty()) continue;
    for (const std::string& known : OIIO::Strutil::splits(format_extensions[1], ",")) {
      if (known == wanted) return format_extensions[0];
    }
  }
  return "";
}

}  // namespace

std::unique_ptr<OIIO::ImageOutput> CreateWriter(const std::string& path) {
  auto output = OIIO::ImageOutput::create(path);
  (void)OIIO::geterror();  // a refusal leaves a message we report our own way
  if (output) return output;
  const std::string extension = ExtensionOf(path);
  const std::string reader = ReaderOf(extension);
  if (!reader.empty()) {
    throw RendererError("cannot write '" + path + "': OpenImageIO reads " + reader + " files (" +
                        extension + ") but cannot write them; write e.g. .exr, .tif or .png");
  }
  throw RendererError("cannot write '" + path + "': no image format for its " +
                      (extension.empty() ? "no extension" : "extension '" + extension + "'") +
                      " (use e.g. .exr, .tif or .png)");
}

void CheckConversionKeeps(const OIIO::ImageOutput& output,
                          const std::vector<OIIO::ImageSpec>& specs, const std::string& path) {
  const std::string format = output.format_name();
  CheckParts(output, specs, path);
  for (const OIIO::ImageSpec& spec : specs) {
    CheckDepthAndNames(format, spec, path, true);
    if (HasAlpha(spec) && !output.supports("alpha")) {
      Refuse(path, format,
             "has no alpha channel and alpha would be lost; write PNG, TIFF or OpenEXR");
    }
    if (!output.supports("nchannels") && !PlainChannels(spec)) {
      Refuse(path, format,
             "cannot hold the channels " + OIIO::Strutil::join(spec.channelnames, ",") +
                 "; write " + KeepingFormats(specs) + " to keep them all");
    }
    CheckWriterTakes(format, spec, path, KeepingFormats(specs));
    CheckDepthAndNames(format, spec, path, false);
    CheckMixedTypes(format, spec, path);
  }
}

bool WritesDisplayWindow(const OIIO::ImageOutput& output, const OIIO::ImageSpec& spec) {
  const bool windows_differ = spec.x != spec.full_x || spec.y != spec.full_y ||
                              spec.width != spec.full_width || spec.height != spec.full_height;
  if (!windows_differ) return false;
  return !output.supports("displaywindow") ||
         ((spec.x < 0 || spec.y < 0) && !output.supports("negativeorigin"));
}

void UseDisplayWindow(OIIO::ImageSpec& spec) {
  spec.x = spec.full_x;
  spec.y = spec.full_y;
  spec.width = spec.full_width;
  spec.height = spec.full_height;
}

const OIIO::ImageBuf& InWindowOf(const OIIO::ImageSpec& written, const OIIO::ImageBuf& pixels,
                                 OIIO::ImageBuf& cropped) {
  const OIIO::ROI window(written.x, written.x + written.width, written.y,
                         written.y + written.height, 0, 1, 0, pixels.nchannels());
  if (pixels.roi() == window) return pixels;
  if (!OIIO::ImageBufAlgo::crop(cropped, pixels, window)) {
    throw RendererError("cannot take the display window of the image: " + cropped.geterror());
  }
  return cropped;
}

}  // namespace tavik::renderer
