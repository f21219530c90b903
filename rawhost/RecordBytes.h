// Records and tables as the raw host holds them: byte buffers, with every value written and read
// at its published offset by copying bytes, never through a declared type.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "rawhost/PublishedOffsets.h"

namespace tavik::rawhost {

using Bytes = std::vector<unsigned char>;

template <typename T>
void Put(void* base, std::size_t offset, T value) {
  std::memcpy(static_cast<unsigned char*>(base) + offset, &value, sizeof value);
}

template <typename T>
T Get(const void* base, std::size_t offset) {
  T value;
  std::memcpy(&value, static_cast<const unsigned char*>(base) + offset, sizeof value);
  return value;
}

// A function pointer's bytes, written into a table slot.
template <typename Function>
void PutFunction(Bytes& table, std::size_t offset, Function* function) {
  std::memcpy(table.data() + offset, &function, sizeof function);
}

// A PF_LRect's four values.
struct Rect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;

  bool operator==(const Rect& other) const {
    return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
  }
  bool operator!=(const Rect& other) const { return !(*this == other); }
};

inline Rect GetRect(const void* base, std::size_t offset) {
  return {Get<std::int32_t>(base, offset + published::RECT_LEFT),
          Get<std::int32_t>(base, offset + published::RECT_TOP),
          Get<std::int32_t>(base, offset + published::RECT_RIGHT),
          Get<std::int32_t>(base, offset + published::RECT_BOTTOM)};
}

inline void PutRect(void* base, std::size_t offset, const Rect& rect) {
  Put(base, offset + published::RECT_LEFT, rect.left);
  Put(base, offset + published::RECT_TOP, rect.top);
  Put(base, offset + published::RECT_RIGHT, rect.right);
  Put(base, offset + published::RECT_BOTTOM, rect.bottom);
}

// A PF_RationalScale num / den.
inline void PutRational(void* base, std::size_t offset, std::int32_t num, std::uint32_t den) {
  Put(base, offset + published::RATIONAL_NUM, num);
  Put(base, offset + published::RATIONAL_DEN, den);
}

}  // namespace tavik::rawhost
