#include "blur/CurrentPlan.h"

#include <cmath>
#include <limits>

#include "blur/Downsample.h"
#include "blur/ExactMath.h"
#include "blur/RadiusConversion.h"

namespace tavik {
namespace {

// One below the int32 maximum, so that the kernel's loop over 0 .. radius terminates.
constexpr std::int32_t RADIUS_LIMIT = std::numeric_limits<std::int32_t>::max() - 1;

}  // namespace

bool IsCurrentNoOp(float amount) { return amount == 0.0f || std::isnan(amount); }

float ScaleCurrentAmount(float amount, std::int32_t numerator, std::uint32_t denominator) {
  return DownsampleFactor(numerator, denominator) * amount;
}

float SquareAndMultiply(float ratio, std::int32_t exponent) {
  float z = 1.0f;
  float x = ratio;
  std::int32_t e = exponent;
  while (e > 0) {
    if (e % 2 != 0) z = z * x;
    e /= 2;
    if (e == 0) break;
    x = x * x;
  }
  return z;
}

CurrentPlan::CurrentPlan(float scaled_amount, std::int32_t repeat_count) : amount_(scaled_amount) {
  if (!std::isfinite(amount_)) {
    leaves_copy_ = true;
    return;
  }
  if (repeat_count >= 2) {
    ratio_ = ExactPowf(3.0f / amount_, 1.0f / static_cast<float>(repeat_count - 1));
  }
  // The same walk the schedule makes, so the taps fit exactly the repetitions that run.
  for (std::int32_t i = 0; i < repeat_count; ++i) {
    const std::int32_t radius = Repetition(i).radius;
    if (radius < 1) break;
    repetition_count_ = i + 1;
    if (radius > largest_radius_) largest_radius_ = radius;
  }
}

CurrentRepetition CurrentPlan::Repetition(std::int32_t i) const {
  const float r = SquareAndMultiply(ratio_, i) * amount_;
  return CurrentRepetition{r, TruncateRadius(r, RADIUS_LIMIT)};
}

}  // namespace tavik
