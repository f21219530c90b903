/*
 * Estimates a JPEG's quality from its quantisation tables, picks the compression string for each
 * output part, and words a warning about lossy channels encoded twice. NoteCompressionLevel stores
 * its estimate in the first part's "compression" attribute, and OutputCompression reads that
 * attribute, so the note must be made first for a JPEG's quality to carry over. ReencodedWarning
 * asks OutputCompression what each part will be written with, so the warning follows the same
 * choice as the output.
 */
#include "renderer/files/LossyLevels.h"

#include <OpenImageIO/strutil.h>
#include <jpeglib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <limits>
#include <memory>
#include <vector>

namespace tavik::renderer {
namespace {

// libjpeg's fatal errors return here instead of ending the process.
struct JpegErrors {
  // Must stay the first member: JumpBack casts libjpeg's pointer to it back to the whole
  // JpegErrors.
  jpeg_error_mgr manager{};
  std::jmp_buf jump{};
};

// libjpeg requires that error_exit not return, so this jumps to the setjmp of the calling
// function, whose frame must still be active.
void JumpBack(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);  // NOLINT(cert-err52-cpp)
}

// Replaces libjpeg's default output_message, which prints to stderr.
void Silent(j_common_ptr /*info*/) {}

using Table = std::array<unsigned, DCTSIZE2>;

// The file's luminance and chrominance quantisation tables (the second empty for grey).
std::optional<std::array<Table, 2>> ReadTables(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    return std::nullopt;
  }
  // Zeroed so that jpeg_destroy_decompress finds no memory manager to release if creation itself
  // fails.
  jpeg_decompress_struct info{};
  JpegErrors errors;
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = JumpBack;
  errors.manager.output_message = Silent;
  std::optional<std::array<Table, 2>> tables;
  if (setjmp(errors.jump) == 0) {  // NOLINT(cert-err52-cpp)
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    // Reads the markers up to the first scan, which loads the tables defined before it; no pixels
    // are decoded.
    jpeg_read_header(&info, TRUE);
    tables.emplace();
    for (std::size_t slot = 0; slot < 2; ++slot) {
      const JQUANT_TBL* table = info.quant_tbl_ptrs[slot];
      (*tables)[slot].fill(0);
      // A slot without a table stays all zeros, which Distance takes as absent.
      for (std::size_t i = 0; table != nullptr && i < DCTSIZE2; ++i) {
        (*tables)[slot][i] = table->quantval[i];
      }
    }
  } else {
    tables.reset();
  }
  // Reached on success and after a jump alike; libjpeg does not close the stream it was given,
  // hence the fclose.
  jpeg_destroy_decompress(&info);
  std::fclose(file);
  return tables;
}

// How far `tables` are from the ones libjpeg makes for `quality`, as OpenImageIO's writer asks
// for them (baseline).
unsigned Distance(const std::array<Table, 2>& tables, int quality) {
  jpeg_compress_struct info{};
  JpegErrors errors;
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = JumpBack;
  unsigned distance = std::numeric_limits<unsigned>::max();
  if (setjmp(errors.jump) == 0) {  // NOLINT(cert-err52-cpp)
    jpeg_create_compress(&info);
    // Must be set before jpeg_set_defaults, which chooses the file's colour space, and so its
    // table slots, from it.
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    // TRUE limits entries to 255, as baseline JPEG needs; without it low qualities would give
    // larger values.
    jpeg_set_quality(&info, quality, TRUE);
    distance = 0;
    for (std::size_t slot = 0; slot < 2; ++slot) {
      if (tables[slot][0] == 0) continue;  // a grey file has no chrominance table
      for (std::size_t i = 0; i < DCTSIZE2; ++i) {
        const unsigned made = info.quant_tbl_ptrs[slot]->quantval[i];
        // Sums absolute differences, subtracting the smaller from the larger because unsigned
        // values would wrap: 16 made against 11 read adds 5.
        distance += made > tables[slot][i] ? made - tables[slot][i] : tables[slot][i] - made;
      }
    }
  } else {
    distance = std::numeric_limits<unsigned>::max();
  }
  jpeg_destroy_compress(&info);
  return distance;
}

// The quality libjpeg writes these tables at, or the nearest (another encoder's tables).
std::optional<int> JpegQuality(const std::string& path) {
  const std::optional<std::array<Table, 2>> tables = ReadTables(path);
  if (!tables) {
    return std::nullopt;
  }
  int best = 0;
  unsigned nearest = std::numeric_limits<unsigned>::max();
  // Stops at an exact match (distance 0). The strict comparison below keeps the lowest quality
  // among equally near ones, and best stays 0 only if no attempt gave a distance.
  for (int quality = 1; quality <= 100 && nearest > 0; ++quality) {
    const unsigned distance = Distance(*tables, quality);
    if (distance < nearest) {
      nearest = distance;
      best = quality;
    }
  }
  return best > 0 ? std::optional<int>(best) : std::nullopt;
}

// Ignores case and matches by prefix, so "dwaa", "DWAB" and "dwaa:300" all count.
bool IsDwa(const std::string& compression) {
  return OIIO::Strutil::istarts_with(compression, "dwa");
}

// Channels DWA compresses lossily, by OpenEXR's names for colour in any layer; the others
// (alpha, depth, IDs, positions) it keeps exactly. Measured: encoding DWA's output again changes
// exactly these.
bool DwaLossy(const std::string& channel) {
  // Only the part after the last dot decides, and case matters: "diffuse.R" gives "R" and is
  // lossy, "N.x" gives "x" and is not.
  const std::size_t dot = channel.rfind('.');
  const std::string base = dot == std::string::npos ? channel : channel.substr(dot + 1);
  return base == "R" || base == "G" || base == "B" || base == "Y" || base == "RY" || base == "BY";
}

}  // namespace

// Opens `path` a second time to read the tables, and needs at least one part in `file`. When no
// quality can be found the attribute is left as it was.
void NoteCompressionLevel(ImageFile& file, const std::string& path) {
  if (file.format_name != "jpeg") {
    return;
  }
  if (const std::optional<int> quality = JpegQuality(path)) {
    file.parts.front().spec.attribute("compression", "jpeg:" + std::to_string(*quality));
  }
}

std::optional<std::string> OutputCompression(const OIIO::ImageSpec& read, bool same_format,
                                             const std::optional<std::string>& asked) {
  if (asked) {
    return asked;
  }
  const std::string compression = read.get_string_attribute("compression");
  if (!same_format || compression.empty()) {
    return std::nullopt;
  }
  const float level = read.get_float_attribute("openexr:dwaCompressionLevel", 0.0f);
  // A level already in the name is kept, and a missing one reads as 0 and adds nothing: "dwaa"
  // with level 45.0 becomes "dwaa:45".
  if (IsDwa(compression) && compression.find(':') == std::string::npos && level > 0.0f) {
    // OpenImageIO takes the level as a whole number; DWA's levels are written as such.
    return compression + ":" + std::to_string(std::lround(level));
  }
  return compression;
}

std::optional<std::string> ReencodedWarning(const ImageFile& file, const RenderChoice& choice,
                                            const std::string& path,
                                            const std::optional<std::string>& asked) {
  const auto output = OIIO::ImageOutput::create(path);
  (void)OIIO::geterror();
  if (!output) {
    return std::nullopt;
  }
  const bool same_format = output->format_name() == file.format_name;
  std::vector<std::string> reencoded;
  std::string codec;
  for (std::size_t index = 0; index < file.parts.size(); ++index) {
    const OIIO::ImageSpec& spec = file.parts[index].spec;
    const std::string read = spec.get_string_attribute("compression");
    const std::optional<std::string> written = OutputCompression(spec, same_format, asked);
    // Loss repeats only when DWA is both read and written; DWA written as zip stores the decoded
    // values exactly.
    if (!IsDwa(read) || !written || !IsDwa(*written)) {
      continue;
    }
    codec = read;
    const bool rendered = static_cast<int>(index) == choice.part_index;
    std::vector<std::string> channels;
    for (int channel = 0; channel < spec.nchannels; ++channel) {
      const auto& colour = choice.channels.colour;
      // Channel numbers in `choice` refer to the rendered part only, so in other parts every lossy
      // channel counts as not blurred.
      const bool blurred =
          rendered && (std::find(colour.begin(), colour.end(), channel) != colour.end() ||
                       channel == choice.channels.alpha);
      const std::string& name = spec.channelnames[std::size_t(channel)];
      if (!blurred && DwaLossy(name)) channels.push_back(name);
    }
    if (channels.empty()) continue;
    const std::string part_name = spec.get_string_attribute("name");
    // A lone part gives just "R,G,B"; among several, the entry reads like "part 1 'aov'
    // (diffuse.R,diffuse.G)".
    reencoded.push_back(file.parts.size() == 1
                            ? OIIO::Strutil::join(channels, ",")
                            : "part " + std::to_string(index) +
                                  (part_name.empty() ? "" : " '" + part_name + "'") + " (" +
                                  OIIO::Strutil::join(channels, ",") + ")");
  }
  if (reencoded.empty()) {
    return std::nullopt;
  }
  return "warning: '" + path + "': " + OIIO::Strutil::join(reencoded, ", ") +
         " were not blurred, but their " + codec +
         " compression is lossy and OpenImageIO cannot copy them as stored: encoded again, they "
         "change slightly (--compression zip keeps them as they read now)";
}

}  // namespace tavik::renderer
