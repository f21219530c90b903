/*
 * Asks a running module to describe itself. DescribeEffect sends the about command, splits the
 * first line of the answer into name and version, then goes through EFFECT_PARAMS and has Describe
 * turn each definition into plain numbers. The instance must have finished its setup, since the
 * definitions come from its catalog.
 */
#include "runner/EffectInfo.h"

#include "runner/ErrorNames.h"
#include "runner/PopupChoices.h"
#include "runner/RunnerError.h"

namespace tavik::runner {
namespace {

// Slider kinds carry a separate display range and return early; the other kinds leave the switch
// and get their valid range as the slider range. A kind not handled here keeps zeros for its range
// and default.
ParamInfo Describe(const EffectParamInfo& info, const PF_ParamDef& def) {
  ParamInfo param;
  param.name = info.name;
  param.key = info.key;
  param.kind = ParamTypeName(def.param_type);
  switch (def.param_type) {
    case PF_Param_FLOAT_SLIDER:
      param.minimum = static_cast<double>(def.u.fs_d.valid_min);
      param.maximum = static_cast<double>(def.u.fs_d.valid_max);
      param.default_value = static_cast<double>(def.u.fs_d.dephault);
      param.slider_minimum = static_cast<double>(def.u.fs_d.slider_min);
      param.slider_maximum = static_cast<double>(def.u.fs_d.slider_max);
      return param;
    case PF_Param_FIX_SLIDER:
      // These fields hold the host's fixed-point integers, so a plain cast would give values far
      // too large.
      param.minimum = FixedToDouble(def.u.fd.valid_min);
      param.maximum = FixedToDouble(def.u.fd.valid_max);
      param.default_value = FixedToDouble(def.u.fd.dephault);
      param.slider_minimum = FixedToDouble(def.u.fd.slider_min);
      param.slider_maximum = FixedToDouble(def.u.fd.slider_max);
      return param;
    case PF_Param_SLIDER:
      param.minimum = def.u.sd.valid_min;
      param.maximum = def.u.sd.valid_max;
      param.default_value = def.u.sd.dephault;
      param.slider_minimum = def.u.sd.slider_min;
      param.slider_maximum = def.u.sd.slider_max;
      return param;
    case PF_Param_POPUP:
      param.choices = PopupChoices(def);
      // Choices count from 1, so a popup with three choices has the range 1 to 3 and its default
      // is a position in that list, not an index from 0.
      param.minimum = 1.0;
      param.maximum = static_cast<double>(param.choices.size());
      param.default_value = def.u.pd.dephault;
      break;
    case PF_Param_CHECKBOX:
      param.maximum = 1.0;
      // Any nonzero low byte counts as on, and the result is exactly 0 or 1. The minimum keeps its
      // initial 0.
      param.default_value = (def.u.bd.dephault & 0xFF) != 0 ? 1.0 : 0.0;
      break;
    default:
      break;
  }
  param.slider_minimum = param.minimum;
  param.slider_maximum = param.maximum;
  return param;
}

}  // namespace

EffectInfo DescribeEffect(EffectInstance& instance) {
  std::string about;
  const PF_Err err = instance.Host().About(&about);
  if (err != PF_Err_NONE) {
    throw RunnerError("the module's about command failed with " + DescribeError(err));
  }
  // "Tavik Blur v1.2.0\r<description>"
  const std::string first_line = about.substr(0, about.find('\r'));
  // Searches from the end, so a name that itself contains " v" stays whole. In "Tavik Blur v1.2.0"
  // the match is at 10: the first 10 characters are the name, and the version starts at 12, after
  // the space and the "v".
  const std::size_t version_at = first_line.rfind(" v");
  if (version_at == std::string::npos) {
    throw RunnerError("the module's about text names no version: '" + first_line + "'");
  }
  EffectInfo info;
  info.name = first_line.substr(0, version_at);
  info.version = first_line.substr(version_at + 2);
  for (const EffectParamInfo& param : EFFECT_PARAMS) {
    info.params.push_back(Describe(param, instance.Catalog().Definition(param.which)));
  }
  return info;
}

}  // namespace tavik::runner
