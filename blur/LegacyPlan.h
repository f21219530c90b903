// The radius and spread of the legacy mode: a fixed window of 2K + 1 taps whose Gaussian narrows
// from one repetition to the next (sigma = h / j). Pure arithmetic in single precision, in the
// order the blur is fixed to.
#pragma once

#include <cstdint>

namespace tavik {

struct LegacyPlanInput {
  float amount;      // unscaled, from the settings
  float smoothness;  // percentage
  std::int32_t repeat_count;
  std::int32_t bias_direction;
  std::int32_t downsample_numerator;
  std::uint32_t downsample_denominator;
};

class LegacyPlan {
 public:
  explicit LegacyPlan(const LegacyPlanInput& input);

  // K = trunc(amount * ds). A product that is NaN, infinite or below 1 gives K = 0 (the window
  // is the pixel itself), so the taps count 2K + 1 is always a valid positive count.
  std::int32_t K() const { return k_; }
  std::int64_t TapsCount() const { return 2 * std::int64_t{k_} + 1; }

  // The spread of repetition j = 1 .. repeat count: h / j, where the spread h is
  // amount * smoothness * 0.01 * amount * (1/3), times ds once when repetitions run.
  float Sigma(std::int32_t j) const { return h_ / static_cast<float>(j); }

 private:
  std::int32_t k_;
  float h_;
};

}  // namespace tavik
