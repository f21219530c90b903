// Reads a fuzz input as a stream of small decisions. Past the end every read answers zero, so
// any byte string, the empty one included, is a complete script.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tavik::fuzz {

class ByteReader {
 public:
  ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool Exhausted() const { return offset_ >= size_; }

  std::uint8_t Byte() { return offset_ < size_ ? data_[offset_++] : 0; }

  std::uint32_t U32() {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value = (value << 8) | Byte();
    return value;
  }

  bool Bool() { return (Byte() & 1) != 0; }

  // An index below `count` (count > 0).
  std::size_t Below(std::size_t count) { return Byte() % count; }

  template <typename T, std::size_t N>
  const T& Pick(const T (&table)[N]) {
    return table[Below(N)];
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t offset_ = 0;
};

}  // namespace tavik::fuzz
