// The effect's parameters as frei0r hosts see them: doubles in [0, 1] (a bool for Legacy), mapped
// onto the ranges the module defines. Whole amounts and every repeat count survive the trip from
// the effect's units to the host's value and back; a value outside [0, 1] is clamped as the
// host's sliders clamp, and a NaN leaves the setting as it was.
#pragma once

#include <array>
#include <string>

#include "runner/EffectInfo.h"
#include "runner/EffectSettings.h"

namespace tavik::frei0r {

enum class Frei0rParam { AMOUNT, REPEAT, BIAS, LEGACY, SMOOTHNESS };
constexpr int PARAM_COUNT = 5;

// A parameter's frei0r description, its texts made from the module's definitions.
struct Frei0rParamInfo {
  std::string name;         // as the module names it: "Blur Amount"
  int type = 0;             // F0R_PARAM_DOUBLE or F0R_PARAM_BOOL
  std::string explanation;  // the mapping, the effect's range and its default
};

// The module's parameters in frei0r's order (amount, repeat, bias, legacy, smoothness).
class Frei0rParams {
 public:
  explicit Frei0rParams(const runner::EffectInfo& effect);

  const Frei0rParamInfo& Info(Frei0rParam which) const {
    return infos_[static_cast<std::size_t>(which)];
  }
  // The host's value for each setting of `settings`, and back.
  std::array<double, PARAM_COUNT> Values(const runner::EffectSettings& settings) const;
  // Sets the setting of `which` from the host's `value`, clamped to [0, 1].
  void Apply(Frei0rParam which, double value, runner::EffectSettings& settings) const;

 private:
  const runner::ParamInfo& Effect(Frei0rParam which) const;

  runner::EffectInfo effect_;
  std::array<Frei0rParamInfo, PARAM_COUNT> infos_;
};

}  // namespace tavik::frei0r
