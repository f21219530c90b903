/*
 * Writes and reads whole byte vectors as headerless files, so a reader learns the length from the
 * file size alone.
 */
#include "windows/frames/RawFiles.h"

#include <fstream>

namespace tavik::crosscheck {

bool WriteRawFile(const std::string& path, const std::vector<unsigned char>& bytes) {
  // Binary mode matters on Windows, where text mode would expand each 0x0A byte to two bytes.
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}

bool ReadRawFile(const std::string& path, std::vector<unsigned char>* bytes) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    return false;
  }
  file.seekg(0, std::ios::end);
  bytes->resize(static_cast<std::size_t>(file.tellg()));
  file.seekg(0, std::ios::beg);
  file.read(reinterpret_cast<char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
  // A read that ends short sets the stream's fail state and so yields false.
  return static_cast<bool>(file);
}

}  // namespace tavik::crosscheck
