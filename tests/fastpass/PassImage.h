// Random inputs for comparing pass forms, and a comparison that says where they differ.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace tavik::testing {

enum class MaskKind { OPAQUE, TRANSPARENT, DENSE, HALF, ISOLATED, BLOBS };
enum class ColourKind {
  NOISE,    // values of every kind, with infinities, NaN, -0.0 and subnormals among them
  PATCHES,  // runs of a few exact colours, so that legacy windows are often uniform
};

struct PassImage {
  std::int32_t width;
  std::int32_t height;
  std::vector<std::uint8_t> mask;
  std::vector<float> colour;
};

PassImage MakePassImage(std::int32_t width, std::int32_t height, MaskKind mask, ColourKind colour,
                        std::mt19937& random);

// A plane of the image's size filled with a bit pattern no pass writes.
std::vector<float> SentinelPlane(const PassImage& image);

// Empty when the planes are equal bit for bit, NaN for NaN; otherwise how many values differ, the
// first of them, where it is, and both values with their bits. Which of two NaNs an addition
// keeps depends on the order of its operands in the instruction, which the compiler chooses for
// the plain form (it differs between optimisation levels), so a NaN matches any NaN; every other
// value, -0.0 and infinities included, must match to the bit.
std::string FirstDifference(const std::vector<float>& expected, const std::vector<float>& actual,
                            std::int32_t width);

const char* MaskName(MaskKind kind);

}  // namespace tavik::testing
