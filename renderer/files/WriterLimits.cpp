#include "renderer/files/WriterLimits.h"

#include <OpenImageIO/strutil.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "renderer/RendererError.h"

namespace tavik::renderer {
namespace {

struct WriterChannels {
  const char* format;
  std::initializer_list<int> counts;
};

// Found by writing 1 to 10 channels of every pixel type through OpenImageIO 2.4's writers: DPX
// asserts (the process aborts) on 2 and on 5 or more channels; FITS writes 5 channels as an image
// of another shape; JPEG squeezes 2 or 4 into 3; the others refuse when the file is opened or
// written, after the render.
const WriterChannels WRITER_CHANNELS[] = {
    {"dpx", {1, 3, 4}}, {"bmp", {1, 3, 4}},    {"gif", {3, 4}},       {"heif", {3, 4}},
    {"hdr", {3}},       {"iff", {3, 4}},       {"jpeg", {1, 3}},      {"jpeg2000", {1, 3, 4}},
    {"pnm", {1, 3}},    {"png", {1, 2, 3, 4}}, {"ico", {1, 2, 3, 4}}, {"fits", {1, 2, 3, 4}},
    {"zfile", {1}},
};

std::string Counts(std::initializer_list<int> counts) {
  std::vector<std::string> words;
  for (const int count : counts) words.push_back(std::to_string(count));
  if (words.size() == 1) return words.front();
  const std::string last = words.back();
  words.pop_back();
  return OIIO::Strutil::join(words, ", ") + " or " + last;
}

}  // namespace

void CheckWriterTakes(const std::string& format, const OIIO::ImageSpec& spec,
                      const std::string& path, const std::string& keeping) {
  for (const WriterChannels& writer : WRITER_CHANNELS) {
    if (format != writer.format) continue;
    if (std::find(writer.counts.begin(), writer.counts.end(), spec.nchannels) !=
        writer.counts.end()) {
      return;
    }
    throw RendererError(
        "cannot write '" + path + "': the " + format + " format takes " + Counts(writer.counts) +
        " channels and the image has " + std::to_string(spec.nchannels) + " (" +
        OIIO::Strutil::join(spec.channelnames, ",") + "); write " + keeping + " to keep them all");
  }
}

}  // namespace tavik::renderer
