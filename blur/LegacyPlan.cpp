#include "blur/LegacyPlan.h"

#include <cmath>

#include "blur/Downsample.h"
#include "blur/PassOrder.h"
#include "blur/RadiusConversion.h"

namespace tavik {
namespace {

// Largest K for which every index 0 .. 2K of the symmetric taps is a valid int32.
constexpr std::int32_t K_LIMIT = (1 << 30) - 1;

std::int32_t WindowRadius(float scaled_amount) {
  if (!std::isfinite(scaled_amount) || scaled_amount < 1.0f) return 0;
  return TruncateRadius(scaled_amount, K_LIMIT);
}

}  // namespace

LegacyPlan::LegacyPlan(const LegacyPlanInput& input) {
  const float ds = DownsampleFactor(input.downsample_numerator, input.downsample_denominator);
  k_ = WindowRadius(input.amount * ds);
  h_ = input.amount * input.smoothness * 0.01f * input.amount * 0.33333334f;
  const bool repetitions_run =
      PassOrderFor(input.bias_direction) != PassOrder::NONE && input.repeat_count >= 1;
  if (repetitions_run) h_ *= ds;
}

}  // namespace tavik
