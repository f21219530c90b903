/*
 * Checks the parameter values given as text against the ranges and choices in the module's own
 * definitions, then sets them in the ParamStore. ApplyParamRequest works in two passes: each given
 * value is parsed and checked, and its store call is queued as a closure; the queue runs only once
 * all checks have passed. A value that fails goes to Refuse, which throws and so leaves the queue
 * unrun.
 */
#include "renderer/cli/ParamRequest.h"

#include <strings.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

#include "renderer/RendererError.h"
#include "renderer/module/RunnerNames.h"

namespace tavik::renderer {
namespace {

// The whole text must be a finite number. "12px" stops strtod before the end, "abc" leaves `end`
// at the start, and "inf" and "nan" parse but fail isfinite. Clearing errno first keeps an older
// ERANGE from being taken for this call's.
std::optional<double> ParseNumber(const std::string& text) {
  if (text.empty()) {
    return std::nullopt;
  }
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(text.c_str(), &end);
  if (*end != '\0' || errno == ERANGE || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

// "2.5" is refused rather than cut to 2, because strtol stops at the point and `end` is not at the
// terminator.
std::optional<long> ParseWhole(const std::string& text) {
  if (text.empty()) {
    return std::nullopt;
  }
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (*end != '\0' || errno == ERANGE) {
    return std::nullopt;
  }
  return value;
}

// Never returns, so the callers can dereference their optional value straight after the check that
// leads here.
[[noreturn]] void Refuse(EffectParam which, const PF_ParamDef& def, const std::string& kind,
                         const std::string& given) {
  const EffectParamInfo& info = InfoOf(which);
  throw UsageError(std::string("--") + info.key + ": " + info.name + " must be " + kind + " " +
                   DescribeValidRange(def) + ", not '" + given + "'");
}

}  // namespace

void ApplyParamRequest(const ParamRequest& request, const ParamCatalog& catalog,
                       inprocess::ParamStore& store) {
  // Everything is checked before anything is set, so a refused command changes nothing.
  std::vector<std::function<void()>> sets;

  if (request.amount) {
    const PF_ParamDef& def = catalog.Definition(EffectParam::AMOUNT);
    const std::optional<double> value = ParseNumber(*request.amount);
    if (!value || *value < static_cast<double>(def.u.fs_d.valid_min) ||
        *value > static_cast<double>(def.u.fs_d.valid_max)) {
      Refuse(EffectParam::AMOUNT, def, "a number of pixels from", *request.amount);
    }
    // The number is captured by copy because `value` ends with this block, before the closure
    // runs. The store and the catalog are captured by reference, as they outlive the queue.
    sets.emplace_back([&, v = *value] { store.SetFloat(catalog.Index(EffectParam::AMOUNT), v); });
  }

  if (request.smoothness) {
    const PF_ParamDef& def = catalog.Definition(EffectParam::SMOOTHNESS);
    const std::optional<double> value = ParseNumber(*request.smoothness);
    if (!value || *value < FixedToDouble(def.u.fd.valid_min) ||
        *value > FixedToDouble(def.u.fd.valid_max)) {
      Refuse(EffectParam::SMOOTHNESS, def, "a percentage from", *request.smoothness);
    }
    // The host keeps the slider as 16.16 fixed point; the module reads its whole part.
    const auto fixed = static_cast<PF_Fixed>(std::lround(*value * 65536.0));
    // For 37.5 percent `fixed` is 37.5 * 65536 = 2457600.
    sets.emplace_back(
        [&, fixed] { store.SetFixed(catalog.Index(EffectParam::SMOOTHNESS), fixed); });
  }

  if (request.repeat) {
    const PF_ParamDef& def = catalog.Definition(EffectParam::REPEAT);
    const std::optional<long> value = ParseWhole(*request.repeat);
    if (!value || *value < def.u.sd.valid_min || *value > def.u.sd.valid_max) {
      Refuse(EffectParam::REPEAT, def, "a whole number from", *request.repeat);
    }
    const auto repeat = static_cast<A_long>(*value);
    sets.emplace_back([&, repeat] { store.SetSlider(catalog.Index(EffectParam::REPEAT), repeat); });
  }

  if (request.bias) {
    const PF_ParamDef& def = catalog.Definition(EffectParam::BIAS);
    const std::vector<std::string> choices = PopupChoices(def);
    // Popup values count from 1, so the second choice is stored as 2 and 0 is free to mean that no
    // name matched.
    A_long chosen = 0;
    for (std::size_t i = 0; i < choices.size(); ++i) {
      if (strcasecmp(choices[i].c_str(), request.bias->c_str()) == 0) {
        chosen = static_cast<A_long>(i + 1);
      }
    }
    if (chosen == 0) {
      Refuse(EffectParam::BIAS, def, "one of", *request.bias);
    }
    sets.emplace_back([&, chosen] { store.SetPopup(catalog.Index(EffectParam::BIAS), chosen); });
  }

  // Only turning the checkbox on can be asked for; without the flag the store keeps its present
  // value.
  if (request.legacy) {
    sets.emplace_back([&] { store.SetCheckbox(catalog.Index(EffectParam::LEGACY), 1); });
  }

  for (const std::function<void()>& set : sets) {
    set();
  }
}

}  // namespace tavik::renderer
