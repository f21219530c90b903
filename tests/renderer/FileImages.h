// Test images as files hold them: written and read through OpenImageIO exactly as stored
// (unassociated alpha, no conversion), channel values as doubles in the file's own scale.
#pragma once

#include <OpenImageIO/imageio.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tavik::renderer::test {

struct FileImage {
  int width = 0;
  int height = 0;
  int channels = 4;
  OIIO::TypeDesc format = OIIO::TypeDesc::UINT8;
  std::vector<double> values;  // interleaved channels

  double& At(int x, int y, int channel) { return values[IndexOf(x, y, channel)]; }
  double At(int x, int y, int channel) const { return values[IndexOf(x, y, channel)]; }
  std::size_t IndexOf(int x, int y, int channel) const {
    return (std::size_t(y) * std::size_t(width) + std::size_t(x)) * std::size_t(channels) +
           std::size_t(channel);
  }
};

// Largest channel value of a format: 255, 65535, or 1 for half and float.
double FileMax(OIIO::TypeDesc format);

// Two opaque regions, left and right of a transparent column (x = width / 2), with colour that
// varies in both directions, a translucent pixel, and a known colour under zero alpha. RGB
// images (channels 3) are all opaque.
FileImage PatternImage(int width, int height, int channels, OIIO::TypeDesc format, int seed = 0);

void WriteFileImage(const std::string& path, const FileImage& image);
FileImage ReadFileImage(const std::string& path);

// A fresh folder, removed with everything in it at the end of the test.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  // Names of the files in the folder, sorted, hidden ones included.
  std::vector<std::string> Files() const;

 private:
  std::string path_;
};

}  // namespace tavik::renderer::test
