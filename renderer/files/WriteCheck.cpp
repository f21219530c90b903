/*
 * Reopens a freshly written file and compares it, part by part, with what the writer was given:
 * format, size, channel count, and whether pixels can be read. For writers that report short
 * writes the last row is enough; for others the whole image is read. A mismatch ends in an
 * exception, for which the file system is first probed for a reason such as a full disk, so the
 * temporary file must still exist at that point.
 */
#include "renderer/files/WriteCheck.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <vector>

#include "renderer/RendererError.h"
#include "renderer/files/Messages.h"

namespace tavik::renderer {
namespace {

// Writers that report every short write: the file is whole when its last row reads back.
bool ReportsShortWrites(const std::string& format) {
  return format == "openexr" || format == "tiff";
}

std::string Shape(const OIIO::ImageSpec& spec) {
  return std::to_string(spec.width) + "x" + std::to_string(spec.height) + " with " +
         std::to_string(spec.nchannels) + (spec.nchannels == 1 ? " channel" : " channels");
}

// The last row of tiles or scanlines of the current part: written last, it reads only when the
// writer put the whole part and its index into the file.
bool ReadLastRow(OIIO::ImageInput& input, int subimage) {
  const OIIO::ImageSpec& spec = input.spec();
  // The image may start at a row other than 0: with y = -10 and height 100 the last row is 89.
  const int last = spec.y + spec.height - 1;
  if (spec.tile_width > 0 && spec.tile_height > 0) {
    // Tile reads start on a tile boundary. For height 1080, tiles of 64 and y = 0, 1079 / 64 = 16,
    // so the last row of tiles starts at 1024 and the buffer holds the remaining 56 rows.
    const int first = spec.y + ((spec.height - 1) / spec.tile_height) * spec.tile_height;
    std::vector<float> row(std::size_t(spec.width) * std::size_t(spec.height + spec.y - first) *
                           std::size_t(spec.nchannels));
    return input.read_tiles(subimage, 0, spec.x, spec.x + spec.width, first, last + 1, spec.z,
                            spec.z + std::max(spec.depth, 1), 0, spec.nchannels,
                            OIIO::TypeDesc::FLOAT, row.data());
  }
  std::vector<float> row(std::size_t(spec.width) * std::size_t(spec.nchannels));
  return input.read_scanlines(subimage, 0, last, last + 1, spec.z, 0, spec.nchannels,
                              OIIO::TypeDesc::FLOAT, row.data());
}

bool ReadAll(OIIO::ImageInput& input, int subimage) {
  const OIIO::ImageSpec& spec = input.spec();
  std::vector<float> pixels(spec.image_pixels() * std::size_t(spec.nchannels));
  return input.read_image(subimage, 0, 0, spec.nchannels, OIIO::TypeDesc::FLOAT, pixels.data());
}

[[noreturn]] void Shortfall(const std::string& temporary, const std::string& path,
                            const std::string& what) {
  std::string message = "cannot write '" + path + "': " + NameTarget(what, temporary, path);
  const std::string reason = SystemReason(temporary);
  if (!reason.empty()) message += " (" + reason + ")";
  throw RendererError(message);
}

}  // namespace

std::vector<OIIO::ImageSpec> CheckWrittenFile(const std::string& temporary, const std::string& path,
                                              const std::string& format,
                                              const std::vector<OIIO::ImageSpec>& written) {
  const auto input = OIIO::ImageInput::open(temporary);
  if (!input) {
    Shortfall(temporary, path,
              "the " + format + " writer left a file that does not read back (" +
                  OneLine(OIIO::geterror()) + ")");
  }
  // The reader is found from the file itself, so its name shows what was really written.
  if (input->format_name() != format) {
    Shortfall(temporary, path,
              "the " + format + " writer wrote it as " + input->format_name() + " instead");
  }
  std::vector<OIIO::ImageSpec> stored;
  for (std::size_t part = 0; part < written.size(); ++part) {
    const int subimage = static_cast<int>(part);
    if (!input->seek_subimage(subimage, 0)) {
      (void)input->geterror();
      // Parts are visited in order, so the index that fails is also the number found: failing at
      // index 2 of 3 reports "2 of its 3 parts".
      Shortfall(temporary, path,
                "the file written holds " + std::to_string(part) + " of its " +
                    std::to_string(written.size()) + " parts");
    }
    // The reference points into the growing vector and is valid until the next part is added, so
    // it must not outlive this pass of the loop.
    const OIIO::ImageSpec& spec = stored.emplace_back(input->spec());
    const OIIO::ImageSpec& expected = written[part];
    // Some writers add channels (GIF and ICO always hold alpha); none may lose any.
    if (spec.width != expected.width || spec.height != expected.height ||
        spec.nchannels < expected.nchannels) {
      Shortfall(temporary, path,
                "the file written reads back as " + Shape(spec) + " instead of " + Shape(expected));
    }
    // Both readers use the part selected by the seek above, whose description sizes their buffers.
    const bool whole =
        ReportsShortWrites(format) ? ReadLastRow(*input, subimage) : ReadAll(*input, subimage);
    if (!whole) {
      Shortfall(temporary, path,
                "the file written is incomplete (" + OneLine(input->geterror()) + ")");
    }
  }
  return stored;
}

std::string SystemReason(const std::string& temporary) {
  // Appending leaves the existing content as it is, but the probe makes the file longer, so it
  // suits a file that is going to be thrown away.
  const int file = open(temporary.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (file < 0) {
    return "";
  }
  // More than a block, so that a full disk cannot take it into the file's last block.
  const std::vector<char> filler(std::size_t(1) << 16, 0);
  int reason = 0;
  // A short write is no error yet; the next attempt then meets the cause. At most 16 times 65536
  // bytes, 1 MiB, are added.
  for (int tries = 0; tries < 16 && reason == 0; ++tries) {
    if (write(file, filler.data(), filler.size()) < 0 && errno != EINTR) {
      reason = errno;
    }
  }
  close(file);
  // Other errors do not explain a lack of room, so they give an empty answer.
  if (reason == ENOSPC || reason == EDQUOT || reason == EFBIG || reason == EIO) {
    return std::error_code(reason, std::generic_category()).message();
  }
  return "";
}

}  // namespace tavik::renderer
