// The few standard algorithms the fast passes use, defined again in the unnamed namespace.
//
// Where the compiler does not inline a call (the debug build never does), Min<int> and its
// like are emitted as weak symbols, and the linker keeps one copy for every object that emits
// one: a copy compiled for AVX-512 could serve the plain passes on a processor without it. These
// have internal linkage, so each instruction set's file keeps its own copies, seen by no other
// object. The fast code must call no inline function or template of external linkage; the check
// in scripts/check-simd-symbols.sh fails the test run if it does.
#pragma once

namespace tavik::fast {
namespace {

template <class T>
constexpr T Min(T a, T b) {
  return b < a ? b : a;
}

template <class T>
constexpr T Max(T a, T b) {
  return a < b ? b : a;
}

// `value` held within [low, high].
template <class T>
constexpr T Clamp(T value, T low, T high) {
  return value < low ? low : high < value ? high : value;
}

template <class T>
inline void Fill(T* first, T* last, T value) {
  for (; first != last; ++first) *first = value;
}

}  // namespace
}  // namespace tavik::fast
