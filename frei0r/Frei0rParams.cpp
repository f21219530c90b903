/*
 * Translates between the effect's settings and the host's doubles in [0, 1], with ranges, defaults
 * and choices taken from the module's own parameter list. Values goes to the host through
 * Fraction; Apply comes back through its inverse, Scaled, and then rounds to what each setting can
 * hold. Both find a parameter's definition through Effect, which searches the stored list by key.
 */
#include "frei0r/Frei0rParams.h"

#include <frei0r.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "runner/RunnerError.h"

namespace tavik::frei0r {
namespace {

// Amounts are kept in steps of 1/65536 pixel, the host's own fixed-point grain, which brings a
// whole amount's value back to the whole amount exactly (the linear map alone misses some by an
// ulp).
constexpr double AMOUNT_STEPS = 65536.0;

// SMOOTHNESS leaves the switch for the last return, so every path answers a string.
const char* KeyOf(Frei0rParam which) {
  switch (which) {
    case Frei0rParam::AMOUNT:
      return "amount";
    case Frei0rParam::REPEAT:
      return "repeat";
    case Frei0rParam::BIAS:
      return "bias";
    case Frei0rParam::LEGACY:
      return "legacy";
    case Frei0rParam::SMOOTHNESS:
      break;
  }
  return "smoothness";
}

// Six significant digits without trailing zeros: 0.5 gives "0.5" and a third gives "0.333333".
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

// Where `value` lies in [minimum, maximum], as the host's double.
double Fraction(double value, double minimum, double maximum) {
  // In a range of 1 to 5 the value 2 lies at 0.25. An empty range answers 0 instead of dividing by
  // zero.
  return maximum > minimum ? (value - minimum) / (maximum - minimum) : 0.0;
}

double Scaled(double fraction, double minimum, double maximum) {
  return minimum + fraction * (maximum - minimum);
}

std::string Explain(Frei0rParam which, const runner::ParamInfo& param) {
  const std::string range = Number(param.minimum) + " to " + Number(param.maximum);
  const std::string span = Number(param.maximum - param.minimum);
  switch (which) {
    case Frei0rParam::AMOUNT:
      return "Blur radius in pixels, " + range + ": " + Number(param.minimum) + " + " + span +
             " x value (default " + Number(param.default_value) +
             " px = " + Number(Fraction(param.default_value, param.minimum, param.maximum)) + ")";
    case Frei0rParam::REPEAT:
      return "Blur passes, " + range + ": " + Number(param.minimum) + " + round(" + span +
             " x value) (default " + Number(param.default_value) + " = " +
             Number(Fraction(param.default_value, param.minimum, param.maximum)) + ")";
    case Frei0rParam::BIAS: {
      std::string choices;
      // Three choices lie at 0, 0.5 and 1. A single choice makes this 0, which the loop must not
      // divide by.
      const double last = static_cast<double>(param.choices.size() - 1);
      for (std::size_t i = 0; i < param.choices.size(); ++i) {
        choices += (i == 0 ? "" : ", ") + param.choices[i] + " = " +
                   Number(last > 0 ? static_cast<double>(i) / last : 0.0);
      }
      // The module counts its default choice from 1, the vector from 0.
      return "Direction blurred first: " + choices + " (nearest; default " +
             param.choices[static_cast<std::size_t>(param.default_value) - 1] + ")";
    }
    case Frei0rParam::LEGACY:
      return "The legacy mode of old projects (default off)";
    case Frei0rParam::SMOOTHNESS:
      break;
  }
  return "Legacy mode's smoothness in percent, " + range + ": " + Number(param.minimum) + " + " +
         span + " x value (default " + Number(param.default_value) + " = " +
         Number(Fraction(param.default_value, param.minimum, param.maximum)) + ")";
}

}  // namespace

// Looks up every parameter once, so a module that lacks one throws here and not later, in the
// middle of a host call.
Frei0rParams::Frei0rParams(const runner::EffectInfo& effect) : effect_(effect) {
  for (int index = 0; index < PARAM_COUNT; ++index) {
    const auto which = static_cast<Frei0rParam>(index);
    // f0r_get_param_info hands out pointers into these strings, so they must not change after
    // construction.
    Frei0rParamInfo& info = infos_[static_cast<std::size_t>(index)];
    info.name = Effect(which).name;
    info.type = which == Frei0rParam::LEGACY ? F0R_PARAM_BOOL : F0R_PARAM_DOUBLE;
    info.explanation = Explain(which, Effect(which));
  }
}

const runner::ParamInfo& Frei0rParams::Effect(Frei0rParam which) const {
  for (const runner::ParamInfo& param : effect_.params) {
    if (param.key == KeyOf(which)) return param;
  }
  throw runner::RunnerError(std::string("the module reports no parameter ") + KeyOf(which));
}

std::array<double, PARAM_COUNT> Frei0rParams::Values(const runner::EffectSettings& settings) const {
  const runner::ParamInfo& amount = Effect(Frei0rParam::AMOUNT);
  const runner::ParamInfo& repeat = Effect(Frei0rParam::REPEAT);
  const runner::ParamInfo& bias = Effect(Frei0rParam::BIAS);
  const runner::ParamInfo& smoothness = Effect(Frei0rParam::SMOOTHNESS);
  double choice = 0.0;
  for (std::size_t i = 0; i < bias.choices.size(); ++i) {
    // A bias that matches no choice, or a list of one, leaves the answer at 0.
    if (bias.choices[i] == settings.bias && bias.choices.size() > 1) {
      choice = static_cast<double>(i) / static_cast<double>(bias.choices.size() - 1);
    }
  }
  // The order must be that of Frei0rParam, because GetParam indexes the array by parameter number.
  return {Fraction(settings.amount, amount.minimum, amount.maximum),
          Fraction(settings.repeat, repeat.minimum, repeat.maximum), choice,
          settings.legacy ? 1.0 : 0.0,
          Fraction(settings.smoothness, smoothness.minimum, smoothness.maximum)};
}

void Frei0rParams::Apply(Frei0rParam which, double value, runner::EffectSettings& settings) const {
  // Must come before the clamp, which lets a NaN through; rounding it to an integer would then
  // give no defined repeat count or choice index.
  if (std::isnan(value)) return;
  const double fraction = std::clamp(value, 0.0, 1.0);
  const runner::ParamInfo& param = Effect(which);
  switch (which) {
    case Frei0rParam::AMOUNT:
      // An amount that arrives as 2.0000000000000004 becomes 131072 steps after rounding, and so
      // exactly 2.
      settings.amount =
          std::round(Scaled(fraction, param.minimum, param.maximum) * AMOUNT_STEPS) / AMOUNT_STEPS;
      break;
    case Frei0rParam::REPEAT:
      // Halves round away from zero: in a range of 1 to 10 the value 0.5 gives 5.5 and so 6
      // passes.
      settings.repeat =
          static_cast<int>(std::lround(Scaled(fraction, param.minimum, param.maximum)));
      break;
    case Frei0rParam::BIAS: {
      const auto last = static_cast<double>(param.choices.size() - 1);
      // With three choices 0.3 gives 0.6 and so index 1. The clamp above keeps the index within
      // the list.
      settings.bias = param.choices[static_cast<std::size_t>(std::lround(fraction * last))];
      break;
    }
    case Frei0rParam::LEGACY:
      settings.legacy = fraction >= 0.5;
      break;
    case Frei0rParam::SMOOTHNESS:
      // The host keeps it in 16.16 fixed point, which brings whole percentages back exactly.
      settings.smoothness = Scaled(fraction, param.minimum, param.maximum);
      break;
  }
}

}  // namespace tavik::frei0r
