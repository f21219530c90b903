/*
 * Reads an image file part by part, either the descriptions alone or with the pixels. Both ways
 * open and walk the file through the same helpers, so they refuse the same files before pixels are
 * read. The full read then gives each part one block of memory, wraps it as the part's buffer and
 * has the reader fill it in a single sample type, while the part's description keeps the file's
 * own types.
 */
#include "renderer/files/ImageFile.h"

#include <filesystem>
#include <memory>

#include "renderer/RendererError.h"
#include "renderer/files/LossyLevels.h"
#include "renderer/files/Messages.h"
#include "renderer/files/QuietStderr.h"

namespace tavik::renderer {

OIIO::TypeDesc BufferTypeOf(const OIIO::ImageSpec& spec) {
  if (spec.channelformats.empty()) {
    return spec.format;
  }
  bool wide_integer = false;
  for (const OIIO::TypeDesc& format : spec.channelformats) {
    wide_integer |=
        format.basetype == OIIO::TypeDesc::UINT32 || format.basetype == OIIO::TypeDesc::INT32;
  }
  // Double holds every 32-bit integer, where float would turn 16777217 into 16777216. Float is
  // enough for half and for 8-bit and 16-bit integers.
  return wide_integer ? OIIO::TypeDesc::DOUBLE : OIIO::TypeDesc::FLOAT;
}

namespace {

std::unique_ptr<OIIO::ImageInput> OpenImage(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::exists(path, error)) {
    throw RendererError("input file '" + path + "' does not exist");
  }
  if (std::filesystem::is_directory(path, error)) {
    throw RendererError("input '" + path + "' is a folder, not an image file");
  }
  OIIO::ImageSpec config;
  config.attribute("oiio:UnassociatedAlpha", 1);  // so TIFF and PNG say which kind they hold
  auto input = OIIO::ImageInput::open(path, &config);
  if (!input) {
    throw RendererError("cannot read '" + path + "': " + OneLine(OIIO::geterror()));
  }
  return input;
}

ImageFile ReadHeaders(OIIO::ImageInput& input, const std::string& path) {
  ImageFile file;
  file.format_name = input.format_name();
  for (int subimage = 0; input.seek_subimage(subimage, 0); ++subimage) {
    ImagePart part;
    part.spec = input.spec();
    if (part.spec.deep) {
      throw RendererError("cannot read '" + path + "': part " + std::to_string(subimage) +
                          " holds deep pixels, which tavikblur does not render");
    }
    // Succeeds only when the part has a second level. The loop's next seek names its subimage
    // outright, so it does not depend on where this probe leaves the reader.
    if (input.seek_subimage(subimage, 1)) {
      throw RendererError("cannot render '" + path + "': part " + std::to_string(subimage) +
                          " holds MIP levels, and only the full-resolution level would be "
                          "written; render a file without MIP levels");
    }
    file.parts.push_back(std::move(part));
  }
  (void)input.geterror();  // seeking past the last part leaves a message
  if (file.parts.empty()) {
    throw RendererError("cannot read '" + path + "': it holds no image");
  }
  return file;
}

}  // namespace

ImageFile ReadImageHeaders(const std::string& path) {
  const QuietStderr quiet;
  // The reader is a temporary that lives until the call returns; the parts hold copies of its
  // specs.
  return ReadHeaders(*OpenImage(path), path);
}

ImageFile ReadImageFile(const std::string& path) {
  const QuietStderr quiet;
  const auto input = OpenImage(path);
  ImageFile file = ReadHeaders(*input, path);
  for (std::size_t subimage = 0; subimage < file.parts.size(); ++subimage) {
    ImagePart& part = file.parts[subimage];
    // Describes the buffer rather than the file: half RGBA with a float depth becomes five floats,
    // 20 bytes a pixel.
    OIIO::ImageSpec held = part.spec;
    held.set_format(BufferTypeOf(part.spec));
    held.channelformats.clear();
    part.memory = inprocess::AllocateBlock(held.image_bytes(), inprocess::BlockUse::FRAME);
    if (!part.memory) {
      // The shift gives whole units of 1048576 bytes, rounded down: 41472000 bytes are told as 39
      // MB.
      throw RendererError("cannot read '" + path + "': not enough memory for its " +
                          std::to_string(held.image_bytes() >> 20) + " MB of pixels");
    }
    // Committed before the read: the reader's copy would otherwise take a fault on each page as
    // it first writes it, which costs more than the kernel mapping the pages in one call.
    inprocess::CommitPages(part.memory.get(), held.image_bytes());
    // Wraps the block without owning it, so the block must live as long as the buffer.
    part.pixels = OIIO::ImageBuf(held, part.memory.get());
    if (!input->read_image(static_cast<int>(subimage), 0, 0, held.nchannels, held.format,
                           part.memory.get())) {
      throw RendererError("cannot read '" + path + "': the image is truncated or damaged (" +
                          OneLine(input->geterror()) + ")");
    }
  }
  NoteCompressionLevel(file, path);
  return file;
}

}  // namespace tavik::renderer
