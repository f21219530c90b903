/*
 * Makes synthetic test pictures, writes them through OpenImageIO and reads them back, so that
 * tests can compare channel values in the file's own scale. Pictures hold doubles, which pass
 * through 8-bit, 16-bit or float buffers at the library call, by the same three-way choice of
 * format in both directions. Writing and reading both declare unassociated alpha; without it on
 * either side, colour under zero alpha could be lost. Library failures become std::runtime_error
 * with the path in the message. Scratch folders get a unique name and are deleted when their
 * object ends.
 */
#include "renderer/FileImages.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace tavik::renderer::test {

// PatternImage takes a maximum above 1 to mean integer samples, so a format that falls to the
// default is filled with fractions from 0 to 1.
double FileMax(OIIO::TypeDesc format) {
  switch (format.basetype) {
    case OIIO::TypeDesc::UINT8:
      return 255.0;
    case OIIO::TypeDesc::UINT16:
      return 65535.0;
    default:
      return 1.0;
  }
}

FileImage PatternImage(int width, int height, int channels, OIIO::TypeDesc format, int seed) {
  FileImage image{width, height, channels, format, {}};
  image.values.resize(std::size_t(width) * std::size_t(height) * std::size_t(channels));
  const double max = FileMax(format);
  const bool integer = max > 1.0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      for (int c = 0; c < std::min(channels, 3); ++c) {
        // For x = 3, y = 2, c = 1, seed = 1 the sum is 111 + 182 + 53 + 29 + 6 = 381, so level is
        // 125. Stored as UINT16 that is 125 * 257 + 1 = 32126: the extra 1 in green makes a value
        // that 8 bits cannot hold exactly. The min keeps level 255 from passing the format's
        // maximum.
        const int level = (x * 37 + y * 91 + c * 53 + seed * 29 + (x * y) % 17) % 256;
        image.At(x, y, c) =
            integer ? std::min(max, level * max / 255.0 + (c == 1 ? 1 : 0)) : level / 255.0;
      }
      if (channels == 4) {
        const bool gap = x == width / 2;
        image.At(x, y, 3) = gap ? 0.0 : max;
        if (gap) {
          image.At(x, y, 0) = integer ? std::round(max * 0.8) : 0.8;  // colour under zero alpha
          image.At(x, y, 1) = integer ? std::round(max * 0.1) : 0.1;
          image.At(x, y, 2) = integer ? std::round(max * 0.6) : 0.6;
        }
      }
    }
  }
  // Needs at least 2 rows and 4 columns: at width 2 or 3, x = 1 is the transparent column itself.
  if (channels == 4) {
    // Translucent: a reader that premultiplies would change this pixel's colour. Its colour
    // stays within its alpha, as premultiplied colour does.
    image.At(1, 1, 3) = integer ? std::round(max * 0.5) : 0.5;
    for (int c = 0; c < 3; ++c) {
      image.At(1, 1, c) = integer ? std::round(image.At(1, 1, c) * 0.5) : image.At(1, 1, c) * 0.5;
    }
  }
  return image;
}

void WriteFileImage(const std::string& path, const FileImage& image) {
  auto output = OIIO::ImageOutput::create(path);
  if (!output) {
    throw std::runtime_error("no writer for " + path);
  }
  OIIO::ImageSpec spec(image.width, image.height, image.channels, image.format);
  spec.attribute("oiio:UnassociatedAlpha", 1);
  std::vector<float> samples(image.values.begin(), image.values.end());
  // Integer files take values in their own scale: hand them over unconverted.
  std::vector<std::uint16_t> words;
  // Declared outside the branches because data points into one of these buffers until write_image
  // returns.
  std::vector<std::uint8_t> bytes;
  const void* data = nullptr;
  // Describes the buffer in memory, not the file: a half image is handed over as float and
  // converted by the library.
  OIIO::TypeDesc given = OIIO::TypeDesc::FLOAT;
  if (image.format == OIIO::TypeDesc::UINT8) {
    bytes.assign(image.values.begin(), image.values.end());
    data = bytes.data();
    given = OIIO::TypeDesc::UINT8;
  } else if (image.format == OIIO::TypeDesc::UINT16) {
    words.assign(image.values.begin(), image.values.end());
    data = words.data();
    given = OIIO::TypeDesc::UINT16;
  } else {
    data = samples.data();
  }
  // The order matters, and close counts too, since a writer may report a failure only when it
  // finishes the file.
  if (!output->open(path, spec) || !output->write_image(given, data) || !output->close()) {
    throw std::runtime_error("cannot write " + path + ": " + output->geterror());
  }
}

FileImage ReadFileImage(const std::string& path) {
  OIIO::ImageSpec config;
  config.attribute("oiio:UnassociatedAlpha", 1);
  auto input = OIIO::ImageInput::open(path, &config);
  if (!input) {
    throw std::runtime_error("cannot open " + path + ": " + OIIO::geterror());
  }
  const OIIO::ImageSpec& spec = input->spec();
  FileImage image{spec.width, spec.height, spec.nchannels, spec.format, {}};
  const std::size_t count =
      std::size_t(spec.width) * std::size_t(spec.height) * std::size_t(spec.nchannels);
  bool read = false;
  if (spec.format == OIIO::TypeDesc::UINT8) {
    std::vector<std::uint8_t> bytes(count);
    read = input->read_image(0, 0, 0, spec.nchannels, spec.format, bytes.data());
    image.values.assign(bytes.begin(), bytes.end());
  } else if (spec.format == OIIO::TypeDesc::UINT16) {
    std::vector<std::uint16_t> words(count);
    read = input->read_image(0, 0, 0, spec.nchannels, spec.format, words.data());
    image.values.assign(words.begin(), words.end());
  } else {
    std::vector<float> samples(count);
    read = input->read_image(0, 0, 0, spec.nchannels, OIIO::TypeDesc::FLOAT, samples.data());
    image.values.assign(samples.begin(), samples.end());
  }
  if (!read) {
    throw std::runtime_error("cannot read " + path + ": " + input->geterror());
  }
  return image;
}

ScratchFolder::ScratchFolder() {
  // mkdtemp replaces the X's in place, so pattern holds the real folder name only after the call.
  std::string pattern = (std::filesystem::temp_directory_path() / "tavikblur-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot make a scratch folder");
  }
  path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  // With an error code, a failed removal does not throw filesystem_error, which would end the
  // program if it left a destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> ScratchFolder::Files() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path_)) {
    names.push_back(entry.path().filename().string());
  }
  // directory_iterator gives entries in no fixed order, so tests could not compare lists without
  // this.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace tavik::renderer::test
