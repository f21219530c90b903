/*
 * Checks the caller's settings against the limits the module declared for its parameters, then
 * writes them to the instance's parameter store. ApplySettings works in two phases: each check
 * that passes queues a setter, and the queue runs once the last check is through, so a refusal
 * throws with the store untouched. DownsampleScale is separate, since the scale belongs to the
 * frame request and not to a parameter; it turns a decimal scale into the fraction the host takes.
 */
#include "runner/EffectSettings.h"

#include <strings.h>

#include <cmath>
#include <functional>
#include <vector>

#include "runner/PopupChoices.h"
#include "runner/RunnerError.h"

namespace tavik::runner {
namespace {

[[noreturn]] void Refuse(EffectParam which, const PF_ParamDef& def, const std::string& kind,
                         const std::string& given) {
  const EffectParamInfo& info = InfoOf(which);
  throw RunnerError(std::string(info.key) + ": " + info.name + " must be " + kind + " " +
                    DescribeValidRange(def) + ", not " + given);
}

constexpr long LARGEST_DENOMINATOR = 1000000;

}  // namespace

void ApplySettings(const EffectSettings& settings, const ParamCatalog& catalog,
                   inprocess::ParamStore& store) {
  // Everything is checked before anything is set, so refused settings change nothing.
  std::vector<std::function<void()>> sets;

  const PF_ParamDef& amount = catalog.Definition(EffectParam::AMOUNT);
  // Written as a negated "inside the range" test because NaN fails both comparisons: this form
  // refuses it, where "below min or above max" would let it through.
  if (!(settings.amount >= static_cast<double>(amount.u.fs_d.valid_min) &&
        settings.amount <= static_cast<double>(amount.u.fs_d.valid_max))) {
    Refuse(EffectParam::AMOUNT, amount, "a number of pixels from", FormatNumber(settings.amount));
  }
  sets.emplace_back([&] { store.SetFloat(catalog.Index(EffectParam::AMOUNT), settings.amount); });

  const PF_ParamDef& smoothness = catalog.Definition(EffectParam::SMOOTHNESS);
  if (!(settings.smoothness >= FixedToDouble(smoothness.u.fd.valid_min) &&
        settings.smoothness <= FixedToDouble(smoothness.u.fd.valid_max))) {
    Refuse(EffectParam::SMOOTHNESS, smoothness, "a percentage from",
           FormatNumber(settings.smoothness));
  }
  // The host keeps the slider as 16.16 fixed point, as the renderer sets it.
  const auto fixed = static_cast<PF_Fixed>(std::lround(settings.smoothness * 65536.0));
  // The range check above comes first so that the rounded product is known to lie within the
  // slider's own fixed-point limits; 100 percent becomes 100 * 65536 = 6553600.
  sets.emplace_back([&, fixed] { store.SetFixed(catalog.Index(EffectParam::SMOOTHNESS), fixed); });

  const PF_ParamDef& repeat = catalog.Definition(EffectParam::REPEAT);
  if (settings.repeat < repeat.u.sd.valid_min || settings.repeat > repeat.u.sd.valid_max) {
    Refuse(EffectParam::REPEAT, repeat, "a whole number from", std::to_string(settings.repeat));
  }
  sets.emplace_back([&] { store.SetSlider(catalog.Index(EffectParam::REPEAT), settings.repeat); });

  const PF_ParamDef& bias = catalog.Definition(EffectParam::BIAS);
  const std::vector<std::string> choices = PopupChoices(bias);
  // Popup values count from 1, so 0 is free to mean "no choice matched"; the second choice, at i =
  // 1, is stored as 2.
  A_long chosen = 0;
  for (std::size_t i = 0; i < choices.size(); ++i) {
    if (strcasecmp(choices[i].c_str(), settings.bias.c_str()) == 0) {
      chosen = static_cast<A_long>(i + 1);
    }
  }
  if (chosen == 0) {
    Refuse(EffectParam::BIAS, bias, "one of", "'" + settings.bias + "'");
  }
  sets.emplace_back([&, chosen] { store.SetPopup(catalog.Index(EffectParam::BIAS), chosen); });

  sets.emplace_back(
      [&] { store.SetCheckbox(catalog.Index(EffectParam::LEGACY), settings.legacy ? 1 : 0); });

  // The setters hold references to the arguments and to locals, which is sound because they run
  // here, before the function returns.
  for (const std::function<void()>& set : sets) {
    set();
  }
}

PF_RationalScale DownsampleScale(double downsample) {
  if (downsample > 0.0 && downsample <= 1.0) {
    // The continued fraction's convergents are the fractions of smallest denominator nearest to it.
    long num_before = 0, num = 1, den_before = 1, den = 0;
    // For 0.75 the whole parts are 0, 1 and 3, giving the convergents 0/1, 1/1 and 3/4; the last
    // one matches and is returned.
    double rest = downsample;
    while (den <= LARGEST_DENOMINATOR) {
      const double whole = std::floor(rest);
      // Tested before the casts to long. A scale of 1e-7 gives 0/1 first, then a whole part near
      // 10000000, and is refused here.
      if (whole > static_cast<double>(LARGEST_DENOMINATOR)) break;
      const long next_num = static_cast<long>(whole) * num + num_before;
      const long next_den = static_cast<long>(whole) * den + den_before;
      num_before = num;
      num = next_num;
      den_before = den;
      den = next_den;
      if (den > 0 && std::fabs(static_cast<double>(num) / static_cast<double>(den) - downsample) <=
                         1e-12 * downsample) {
        // Denominators do not shrink from one convergent to the next, so a match that is already
        // too large ends the search.
        if (den <= LARGEST_DENOMINATOR) {
          return PF_RationalScale{static_cast<A_long>(num), static_cast<A_u_long>(den)};
        }
        break;
      }
      // Nothing is left after the whole part, and the next line would divide by zero.
      if (rest == whole) break;
      rest = 1.0 / (rest - whole);
    }
  }
  throw RunnerError("downsample: " + FormatNumber(downsample) +
                    " is not allowed; use a scale above 0 and at most 1 that is a fraction "
                    "NUM/DEN with DEN up to 1000000, e.g. 0.5 for half resolution");
}

}  // namespace tavik::runner
