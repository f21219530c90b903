// Lays out a property list in the host's PiPL resource format.
//
// Little-endian throughout. A four-character code is a 32-bit integer, so 'kind' lands in the
// bytes as "dnik". Each property is: vendor '8BIM', key, id 0, data length, data, zero bytes up
// to the next multiple of four. String data is padded inside its length, numbers outside it.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace tavik {

constexpr std::uint32_t FourCharCode(const char (&code)[5]) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(code[0])) << 24 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(code[1])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(code[2])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(code[3]));
}

class PiplBuilder {
 public:
  void AddCode(std::uint32_t key, std::uint32_t code);
  void AddU32(std::uint32_t key, std::uint32_t value);
  void AddU16(std::uint32_t key, std::uint16_t value);
  void AddVersion(std::uint32_t key, std::uint16_t major, std::uint16_t minor);
  // A length byte, then the characters. Throws std::length_error past 255 characters.
  void AddCountedString(std::uint32_t key, std::string_view text);
  // The characters and a terminating zero.
  void AddCString(std::uint32_t key, std::string_view text);

  // The header (reserved 1, format version 0, property count) followed by the properties.
  std::vector<std::uint8_t> Finish() const;

 private:
  void AddProperty(std::uint32_t key, const std::vector<std::uint8_t>& data, bool pad_in_length);

  std::uint32_t count_ = 0;
  std::vector<std::uint8_t> properties_;
};

}  // namespace tavik
