// How often the C library's own expf and powf differ from the correctly rounded results, over the
// arguments the blur gives them: the kernels' exp arguments in [-104, 0] and the ratio schedule's
// powf(3 / amount, 1 / k).
#pragma once

#include <cstdint>
#include <vector>

namespace tavik::exactmath {

struct LibcDifference {
  float amount;  // the blur amount behind a powf ratio; unused for exp
  float x;
  float y;  // the exponent; unused for exp
  float exact;
  float libc;
};

struct LibcComparison {
  std::uint64_t inputs = 0;
  std::uint64_t differences = 0;
  std::vector<LibcDifference> samples;  // the first few, by input
};

// Every float from -104 to 0 (both zeros included).
LibcComparison CompareLibcExp();

// x = 3 / amount for every float amount in [1, 1000], y = 1 / k.
LibcComparison CompareLibcPow(int k);

}  // namespace tavik::exactmath
