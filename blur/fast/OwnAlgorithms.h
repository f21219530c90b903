// The few standard algorithms the fast passes use, defined again in the unnamed namespace.
//
// Where the compiler does not inline a call (the debug build never does), std::min<int> and its
// like are emitted as weak symbols, and the linker keeps one copy for every object that emits
// one: a copy compiled for AVX-512 could serve the plain passes on a processor without it. These
// have internal linkage, so each instruction set's file keeps its own copies, seen by no other
// object. The fast code must call no inline function or template of external linkage; the check
// in scripts/check-simd-symbols.sh fails the test run if it does.
#pragma once

namespace tavik::fast {
namespace {

// As the standard forms: arguments and results by reference, so that the compiler weighs these
// calls as it weighed std::min and its like when deciding what to inline into the passes.
template <class T>
constexpr const T& Min(const T& a, const T& b) {
  return b < a ? b : a;
}

template <class T>
constexpr const T& Max(const T& a, const T& b) {
  return a < b ? b : a;
}

// `value` held within [low, high].
template <class T>
constexpr const T& Clamp(const T& value, const T& low, const T& high) {
  return value < low ? low : high < value ? high : value;
}

template <class T>
inline void Fill(T* first, T* last, const T& value) {
  const T copy = value;
  for (; first != last; ++first) *first = copy;
}

}  // namespace
}  // namespace tavik::fast
