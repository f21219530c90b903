/*
 * Writes the parts of an image to a file in the format of its path, and can check beforehand that
 * the format will hold them. Each part gets an output description, all are checked together, and
 * then the pixels are premultiplied or fitted to a window where needed. Everything goes to a
 * temporary file, which is checked once closed and only then committed to the target. Failures
 * throw, while clipped values and similar changes come back as warnings.
 */
#include "renderer/files/ImageWriter.h"

#include <OpenImageIO/imagebufalgo.h>
#include <OpenImageIO/strutil.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "renderer/RendererError.h"
#include "renderer/files/LossyLevels.h"
#include "renderer/files/Messages.h"
#include "renderer/files/OutputConversion.h"
#include "renderer/files/PendingFile.h"
#include "renderer/files/QuietStderr.h"
#include "renderer/files/WriteCheck.h"

namespace tavik::renderer {
namespace {

OIIO::ImageSpec OutputSpec(const ImagePart& part, const std::string& input_format,
                           const std::string& output_format, const OutputRequest& request) {
  OIIO::ImageSpec spec = part.spec;
  ApplyChannelTypes(spec, request.types);
  if (const std::optional<std::string> compression =
          OutputCompression(part.spec, input_format == output_format, request.compression)) {
    spec.attribute("compression", *compression);
  } else {
    spec.erase_attribute("compression");
  }
  spec.erase_attribute("oiio:subimages");
  return spec;
}

// Straight colour into a format that stores associated alpha is premultiplied there, as oiiotool
// does (it reads straight files premultiplied).
const OIIO::ImageBuf& PixelsFor(const ImagePart& part, const std::string& output_format,
                                OIIO::ImageSpec& spec, OIIO::ImageBuf& converted) {
  const bool straight = spec.get_int_attribute("oiio:UnassociatedAlpha", 0) != 0;
  if (!straight || output_format != "openexr" || spec.alpha_channel < 0) {
    return part.pixels;
  }
  // `spec` belongs to the caller, who opens the writer with it, so its marking has to change along
  // with the pixels. Red 0.8 at alpha 0.5 becomes 0.4.
  spec.erase_attribute("oiio:UnassociatedAlpha");
  OIIO::ImageBufAlgo::premult(converted, part.pixels);
  return converted;
}

// Integer output from float pixels clips what lies outside 0..1.
std::optional<std::string> ClipWarning(const OIIO::ImageBuf& pixels, OIIO::TypeDesc written,
                                       const std::string& path) {
  // Judged by the buffer, whose type can be wider than the file's: 8-bit colour beside a float
  // depth is held as float.
  const OIIO::TypeDesc held = pixels.spec().format;
  const bool floating = held.basetype == OIIO::TypeDesc::FLOAT ||
                        held.basetype == OIIO::TypeDesc::HALF ||
                        held.basetype == OIIO::TypeDesc::DOUBLE;
  if (!floating ||
      !(written.basetype == OIIO::TypeDesc::UINT8 || written.basetype == OIIO::TypeDesc::UINT16)) {
    return std::nullopt;
  }
  OIIO::imagesize_t low = 0;
  OIIO::imagesize_t high = 0;
  OIIO::imagesize_t inside = 0;
  OIIO::ImageBufAlgo::color_range_check(pixels, &low, &high, &inside, 0.0f, 1.0f);
  if (low + high == 0) {
    return std::nullopt;
  }
  return "warning: '" + path + "': " + std::to_string(low + high) +
         " pixel(s) with values outside 0..1 were clipped to fit " + written.c_str() + " samples";
}

[[noreturn]] void WriteFailed(const std::string& path, const std::string& temporary,
                              const std::string& reason) {
  std::string message = NameTarget(OneLine(reason), temporary, path);
  const std::string system_reason = SystemReason(temporary);
  // The system's reason is added in brackets unless the message already holds it, so that it is
  // not told twice.
  if (!system_reason.empty() && message.find(system_reason) == std::string::npos) {
    message += " (" + system_reason + ")";
  }
  throw RendererError("cannot write '" + path + "': " + message);
}

// The writer of `path`'s format, refused as CreateWriter refuses it, and not over a folder.
std::unique_ptr<OIIO::ImageOutput> WriterOf(const std::string& path) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) {
    throw RendererError("output '" + path + "' is a folder; give a file name such as '" +
                        (std::filesystem::path(path) / "out.exr").string() + "'");
  }
  return CreateWriter(path);
}

// Every part as `output` will write it. Throws RendererError when the format would lose any of
// it.
std::vector<OIIO::ImageSpec> WrittenSpecs(const ImageFile& file, const OIIO::ImageOutput& output,
                                          const std::string& path, const OutputRequest& request) {
  std::vector<OIIO::ImageSpec> specs;
  for (const ImagePart& part : file.parts) {
    specs.push_back(OutputSpec(part, file.format_name, output.format_name(), request));
    if (WritesDisplayWindow(output, specs.back())) UseDisplayWindow(specs.back());
  }
  CheckConversionKeeps(output, specs, path);
  return specs;
}

}  // namespace

void CheckOutputCanHold(const ImageFile& file, const std::string& path,
                        const OutputRequest& request) {
  // Only the exceptions matter: the descriptions are dropped and the writer is never opened, so no
  // image is written.
  WrittenSpecs(file, *WriterOf(path), path, request);
}

std::vector<std::string> WriteImageFile(const ImageFile& file, const std::string& path,
                                        const OutputRequest& request) {
  auto output = WriterOf(path);
  const std::string format = output->format_name();
  std::vector<OIIO::ImageSpec> specs = WrittenSpecs(file, *output, path, request);
  // Sized once up front, because `pixels` keeps pointers to elements of these vectors or to the
  // buffers in `file`; growing them later could leave the pointers dangling.
  std::vector<OIIO::ImageBuf> converted(file.parts.size());
  std::vector<OIIO::ImageBuf> windowed(file.parts.size());
  std::vector<const OIIO::ImageBuf*> pixels;
  // Must run before the writer opens, as `PixelsFor` may edit the specs it is opened with.
  for (std::size_t index = 0; index < file.parts.size(); ++index) {
    pixels.push_back(&InWindowOf(
        specs[index], PixelsFor(file.parts[index], format, specs[index], converted[index]),
        windowed[index]));
  }

  PendingFile pending(path);
  const std::string temporary = pending.TempPath().string();
  errno = 0;
  // Creating the file here gets the system's own reason, such as a missing permission, from errno
  // before the writer is involved. The writer then replaces the empty file.
  if (std::FILE* probe = std::fopen(temporary.c_str(), "wb")) {
    std::fclose(probe);
  } else {
    throw RendererError("cannot write '" + path + "': " + std::strerror(errno));
  }

  std::vector<std::string> warnings;
  std::vector<OIIO::ImageSpec> written;
  const QuietStderr quiet;
  for (std::size_t index = 0; index < specs.size(); ++index) {
    // The first open announces every part and each later one appends the next, in the same order:
    // three parts mean one plain open and two appends.
    const bool opened =
        index == 0 ? output->open(temporary, static_cast<int>(specs.size()), specs.data())
                   : output->open(temporary, specs[index], OIIO::ImageOutput::AppendSubimage);
    if (!opened) {
      WriteFailed(path, temporary, output->geterror());
    }
    // Taken after opening, since a writer may change what its format cannot store, and before the
    // next append replaces it.
    written.push_back(output->spec());
    if (auto warning = ClipWarning(*pixels[index], output->spec().format, path)) {
      warnings.push_back(*warning);
    }
    if (!pixels[index]->write(output.get())) {
      WriteFailed(path, temporary, pixels[index]->geterror() + output->geterror());
    }
  }
  if (!output->close()) {
    WriteFailed(path, temporary, output->geterror());
  }
  // The writer is gone before its file is checked, and the check runs under the temporary name so
  // that a failure leaves the target alone.
  output.reset();
  const std::vector<OIIO::ImageSpec> stored = CheckWrittenFile(temporary, path, format, written);
  for (std::size_t index = 0; index < stored.size(); ++index) {
    for (std::string& warning :
         ChannelTypeWarnings(file.parts[index].spec, stored[index], request.types, format, path)) {
      warnings.push_back(std::move(warning));
    }
  }
  // A commit that answers false is told as a warning, not an error, and the finished render is not
  // put in place.
  if (!pending.Commit(!request.keep_existing)) {
    warnings.push_back("warning: '" + path +
                       "' was written by another process while this render ran; kept it "
                       "(--no-clobber)");
  }
  return warnings;
}

void WriteImage(const Image& image, const std::string& path) {
  ImageFile file;
  // Makes a PNG target count as the same format when the compression is chosen.
  file.format_name = "png";
  ImagePart part;
  part.spec = image.spec;
  // Marks the alpha as straight, so an OpenEXR path gets its colour premultiplied in `PixelsFor`
  // when the spec marks an alpha channel.
  part.spec.attribute("oiio:UnassociatedAlpha", 1);
  part.pixels.reset(part.spec);
  part.pixels.set_pixels(part.pixels.roi(), image.SampleType(), image.pixels.data());
  file.parts.push_back(std::move(part));
  WriteImageFile(file, path, OutputRequest{});
}

}  // namespace tavik::renderer
