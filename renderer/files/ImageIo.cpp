#include "renderer/files/ImageIo.h"

#include <OpenImageIO/imageio.h>

#include <filesystem>
#include <optional>

#include "renderer/RendererError.h"
#include "renderer/files/PendingFile.h"
#include "renderer/files/QuietStderr.h"

namespace tavik::renderer {
namespace {

// OpenImageIO's messages may span lines; ours are one line each.
std::string OneLine(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
    text.pop_back();
  }
  for (char& c : text) {
    if (c == '\n') {
      c = ' ';
    }
  }
  return text.empty() ? "no reason given" : text;
}

std::optional<FileSamples> SamplesOf(OIIO::TypeDesc format) {
  switch (format.basetype) {
    case OIIO::TypeDesc::UINT8:
      return FileSamples::kUint8;
    case OIIO::TypeDesc::UINT16:
      return FileSamples::kUint16;
    case OIIO::TypeDesc::HALF:
      return FileSamples::kHalf;
    case OIIO::TypeDesc::FLOAT:
      return FileSamples::kFloat;
    default:
      return std::nullopt;
  }
}

// Formats whose files may hold associated (premultiplied) alpha; every other writer takes its
// pixels as unassociated.
bool StoresAssociatedAlpha(const std::string& format_name) {
  return format_name == "tiff" || format_name == "openexr";
}

OIIO::ImageSpec OutputSpec(const Image& image, const std::string& format_name) {
  const OIIO::ImageSpec& in = image.spec;
  OIIO::ImageSpec spec(in.width, in.height, in.nchannels, image.SampleType());
  spec.x = in.x;
  spec.y = in.y;
  spec.full_x = in.full_x;
  spec.full_y = in.full_y;
  spec.full_width = in.full_width;
  spec.full_height = in.full_height;
  spec.channelnames = in.channelnames;
  spec.alpha_channel = image.AlphaChannel();
  // Without the hint, writers of unassociated formats (PNG) divide colour by alpha, which would
  // change every translucent pixel; files that came with associated alpha keep saying so.
  const bool input_unassociated = in.get_int_attribute("oiio:UnassociatedAlpha", 0) != 0;
  if (input_unassociated || !StoresAssociatedAlpha(format_name)) {
    spec.attribute("oiio:UnassociatedAlpha", 1);
  }
  if (format_name == "openexr") {
    spec.attribute("compression", "zip");
  }
  return spec;
}

std::string SampleName(const Image& image) {
  return image.samples == FileSamples::kHalf ? "float" : DescribeSamples(image.samples);
}

const char* FormatsHolding(const Image& image) {
  const bool floating = image.samples == FileSamples::kHalf || image.samples == FileSamples::kFloat;
  return floating ? "OpenEXR or TIFF" : "PNG or TIFF";
}

}  // namespace

Image ReadImage(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::exists(path, error)) {
    throw RendererError("input file '" + path + "' does not exist");
  }
  if (std::filesystem::is_directory(path, error)) {
    throw RendererError("input '" + path + "' is a folder, not an image file");
  }

  const QuietStderr quiet;
  // Hand the file over as stored: no premultiplication of unassociated alpha on reading.
  OIIO::ImageSpec config;
  config.attribute("oiio:UnassociatedAlpha", 1);
  auto input = OIIO::ImageInput::open(path, &config);
  if (!input) {
    throw RendererError("cannot read '" + path + "': " + OneLine(OIIO::geterror()));
  }

  Image image;
  image.spec = input->spec();
  if (image.spec.deep) {
    throw RendererError("cannot read '" + path + "': deep images are not supported");
  }
  if (image.spec.nchannels != 3 && image.spec.nchannels != 4) {
    throw RendererError("'" + path + "' has " + std::to_string(image.spec.nchannels) +
                        " channel(s); tavikblur renders RGB (3) or RGBA (4) images");
  }
  const std::optional<FileSamples> samples = SamplesOf(image.spec.format);
  if (!samples) {
    throw RendererError("'" + path + "' holds " + std::string(image.spec.format.c_str()) +
                        " samples; tavikblur renders 8-bit, 16-bit, half-float and float images");
  }
  image.samples = *samples;

  const std::size_t count = image.spec.image_pixels() * std::size_t(image.spec.nchannels);
  image.pixels.resize(count * image.SampleType().size());
  if (!input->read_image(0, 0, 0, image.spec.nchannels, image.SampleType(), image.pixels.data())) {
    throw RendererError("cannot read '" + path + "': the image is truncated or damaged (" +
                        OneLine(input->geterror()) + ")");
  }
  input->close();
  return image;
}

bool CanWriteFormatOf(const std::string& path) {
  const bool can = OIIO::ImageOutput::create(path) != nullptr;
  (void)OIIO::geterror();  // a refusal leaves a message we report our own way
  return can;
}

void WriteImage(const Image& image, const std::string& path) {
  auto output = OIIO::ImageOutput::create(path);
  if (!output) {
    (void)OIIO::geterror();
    throw RendererError("cannot write '" + path + "': no image format for its extension");
  }
  const std::string format_name = output->format_name();
  const OIIO::ImageSpec spec = OutputSpec(image, format_name);

  PendingFile pending(path);
  const QuietStderr quiet;
  if (!output->open(pending.TempPath().string(), spec)) {
    throw RendererError("cannot write '" + path + "': " + OneLine(output->geterror()));
  }
  // Writers change what their format cannot store (PNG has no float, OpenEXR no 8-bit): refuse
  // rather than write something else than the input's layout and samples. The refused file is
  // still written in full and then dropped, as some writers complain about a file closed empty.
  const OIIO::ImageSpec& written = output->spec();
  const bool exact = written.format == spec.format && written.nchannels == spec.nchannels;
  if (!output->write_image(image.SampleType(), image.pixels.data()) || !output->close()) {
    throw RendererError("cannot write '" + path + "': " + OneLine(output->geterror()));
  }
  if (!exact) {
    throw RendererError("cannot write '" + path + "': the " + format_name + " format cannot hold " +
                        std::to_string(spec.nchannels) + "-channel " + SampleName(image) +
                        " pixels; choose a format that can (" + FormatsHolding(image) + ")");
  }
  output.reset();
  pending.Commit();
}

}  // namespace tavik::renderer
