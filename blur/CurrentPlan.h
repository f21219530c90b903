// The radius schedule of the current mode: what each repetition blurs with, and how many taps
// the frame needs. Pure arithmetic in single precision, in the order the blur is fixed to.
//
// With two or more repetitions the unrounded radius r moves geometrically from the scaled amount
// in repetition 0 to about 3 in the last: r_i = ratio^i * amount, ratio = (3 / amount)^(1/(n-1)).
#pragma once

#include <cstdint>

namespace tavik {

// Amount 0 or NaN: the frame keeps the host's copy of the input and nothing is allocated.
// Tested on the amount as set by the parameter, before scaling.
bool IsCurrentNoOp(float amount);

// (numerator / denominator) * amount, the quotient formed first; only the horizontal factor
// scales, and it scales both directions.
float ScaleCurrentAmount(float amount, std::int32_t numerator, std::uint32_t denominator);

struct CurrentRepetition {
  float r;              // unrounded radius: the kernel's spread is r / 3
  std::int32_t radius;  // r truncated toward zero: the largest tap distance
};

class CurrentPlan {
 public:
  CurrentPlan(float scaled_amount, std::int32_t repeat_count);

  // A scaled amount that is not finite (a zero downsample denominator, say) has no radius; the
  // frame then keeps the host's copy, as for amount 0.
  bool LeavesCopy() const { return leaves_copy_; }

  float Ratio() const { return ratio_; }

  // Repetitions that run: 0 .. RepetitionCount() - 1. The walk ends at the first repetition
  // whose radius is below 1, so a scaled amount below 1 blurs nothing.
  std::int32_t RepetitionCount() const { return repetition_count_; }
  CurrentRepetition Repetition(std::int32_t i) const;

  // Floats the taps buffer holds: the largest radius among the repetitions that run (0 when none
  // does), plus one.
  std::int64_t TapsCount() const { return std::int64_t{largest_radius_} + 1; }

 private:
  float amount_;
  float ratio_ = 1.0f;
  bool leaves_copy_ = false;
  std::int32_t repetition_count_ = 0;
  std::int32_t largest_radius_ = 0;
};

// ratio^exponent by square-and-multiply in single precision; exponent 0 gives 1.
float SquareAndMultiply(float ratio, std::int32_t exponent);

}  // namespace tavik
