/*
 * Finds where the module placed each parameter the runner knows, and puts parameter definitions
 * into words. The constructor resolves every entry of EFFECT_PARAMS to an index by type and name,
 * so callers can ask by EffectParam and do not depend on the module's order; a missing parameter
 * stops construction. The text functions read only the definition they are given, picking the
 * union member by its type.
 */
#include "runner/ParamCatalog.h"

#include <cstdio>

#include "runner/PopupChoices.h"
#include "runner/RunnerError.h"

namespace tavik::runner {

// The enum value is the array position, so EFFECT_PARAMS must keep the order of EffectParam.
const EffectParamInfo& InfoOf(EffectParam which) {
  return EFFECT_PARAMS[static_cast<std::size_t>(which)];
}

ParamCatalog::ParamCatalog(const inprocess::ParamStore& store) : store_(store) {
  for (const EffectParamInfo& info : EFFECT_PARAMS) {
    PF_ParamIndex found = -1;
    // Starts at 1 because index 0 is the host's implicit input layer. The first match wins, and
    // both type and name must agree.
    for (PF_ParamIndex index = 1; index < store.Count(); ++index) {
      const PF_ParamDef& def = store.Definition(index);
      if (def.param_type == info.type && std::string(def.name) == info.name) {
        found = index;
        break;
      }
    }
    if (found < 0) {
      throw RunnerError(std::string("the module defines no ") + ParamTypeName(info.type) +
                        " parameter named \"" + info.name + "\"");
    }
    indices_[static_cast<std::size_t>(info.which)] = found;
  }
}

// 16.16 fixed point: 6553600 gives 100, and 32768 gives 0.5.
double FixedToDouble(PF_Fixed value) { return static_cast<double>(value) / 65536.0; }

const char* ParamTypeName(PF_ParamType type) {
  switch (type) {
    case PF_Param_LAYER:
      return "layer";
    case PF_Param_SLIDER:
      return "slider";
    case PF_Param_FIX_SLIDER:
      return "fixed slider";
    case PF_Param_CHECKBOX:
      return "checkbox";
    case PF_Param_POPUP:
      return "popup";
    case PF_Param_FLOAT_SLIDER:
      return "float slider";
    default:
      return "unknown";
  }
}

// Ten significant digits hide binary rounding noise, so 0.1 prints as "0.1"; larger magnitudes
// switch to an exponent, which keeps the text well inside the buffer.
std::string FormatNumber(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", value);
  return text;
}

std::string DescribeValidRange(const PF_ParamDef& def) {
  switch (def.param_type) {
    case PF_Param_SLIDER:
      return std::to_string(def.u.sd.valid_min) + " to " + std::to_string(def.u.sd.valid_max);
    case PF_Param_FIX_SLIDER:
      return FormatNumber(FixedToDouble(def.u.fd.valid_min)) + " to " +
             FormatNumber(FixedToDouble(def.u.fd.valid_max));
    case PF_Param_FLOAT_SLIDER:
      return FormatNumber(static_cast<double>(def.u.fs_d.valid_min)) + " to " +
             FormatNumber(static_cast<double>(def.u.fs_d.valid_max));
    case PF_Param_POPUP: {
      std::string joined;
      for (const std::string& choice : PopupChoices(def)) {
        joined += (joined.empty() ? "" : ", ") + choice;
      }
      return joined;
    }
    case PF_Param_CHECKBOX:
      return "on or off";
    default:
      return "";
  }
}

std::string DescribeDefault(const PF_ParamDef& def) {
  switch (def.param_type) {
    case PF_Param_SLIDER:
      return std::to_string(def.u.sd.dephault);
    case PF_Param_FIX_SLIDER:
      return FormatNumber(FixedToDouble(def.u.fd.dephault));
    case PF_Param_FLOAT_SLIDER:
      return FormatNumber(static_cast<double>(def.u.fs_d.dephault));
    case PF_Param_POPUP: {
      const std::vector<std::string> choices = PopupChoices(def);
      const int chosen = def.u.pd.dephault;
      // Popup defaults count from 1, so 2 picks choices[1]. A default outside the list is shown as
      // its number and never used as an index.
      if (chosen >= 1 && static_cast<std::size_t>(chosen) <= choices.size()) {
        return choices[static_cast<std::size_t>(chosen) - 1];
      }
      return std::to_string(chosen);
    }
    case PF_Param_CHECKBOX:
      // Only the low byte decides; any bit set in it reads as on.
      return (def.u.bd.dephault & 0xFF) != 0 ? "on" : "off";
    default:
      return "";
  }
}

}  // namespace tavik::runner
