// The raw pixel files through which the Windows hosts hand their renders to the Linux peer.
#pragma once

#include <string>
#include <vector>

namespace tavik::crosscheck {

// False when the file cannot be written whole.
bool WriteRawFile(const std::string& path, const std::vector<unsigned char>& bytes);

// False when the file cannot be read whole.
bool ReadRawFile(const std::string& path, std::vector<unsigned char>* bytes);

}  // namespace tavik::crosscheck
