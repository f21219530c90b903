// Associated ("premultiplied") colour taken apart for the module and put back after: colour is
// divided by alpha before the blur and multiplied by it after, in float, where alpha is finite and
// neither 0 nor 1. A pixel the module treats as transparent (alpha +0, -0 or NaN) keeps its colour
// bit for bit, as does one of infinite alpha; alpha 1 is skipped as OpenImageIO skips it, so a
// signalling NaN under it is not quietened. For every other pixel the bits are OpenImageIO's
// unpremult and repremult, so frames in memory and the renderer's files give the same bits.
#pragma once

#include <cmath>

namespace tavik::runner {

// Whether colour under `alpha` is divided and multiplied back.
inline bool AssociatesColour(float alpha) {
  return std::isfinite(alpha) && alpha != 0.0f && alpha != 1.0f;
}

inline float Unpremultiplied(float colour, float alpha) {
  return AssociatesColour(alpha) ? colour / alpha : colour;
}

inline float Repremultiplied(float colour, float alpha) {
  return AssociatesColour(alpha) ? colour * alpha : colour;
}

}  // namespace tavik::runner
