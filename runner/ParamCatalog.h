// The effect's parameters as the module itself defined them through add_param, found by name and
// kind: every front end takes ranges, defaults and choices from these definitions, never from a
// copy of its own.
#pragma once

#include <array>
#include <string>

#include "TavikHostApi.h"
#include "inprocess_host/ParamStore.h"

namespace tavik::runner {

enum class EffectParam { AMOUNT, SMOOTHNESS, REPEAT, BIAS, LEGACY };

// A parameter the front ends set.
struct EffectParamInfo {
  EffectParam which;
  const char* name;  // as the module names it
  PF_ParamType type;
  const char* key;  // the setting's short name: the renderer's option, EffectSettings' member
};

constexpr std::array<EffectParamInfo, 5> EFFECT_PARAMS{{
    {EffectParam::AMOUNT, "Blur Amount", PF_Param_FLOAT_SLIDER, "amount"},
    {EffectParam::SMOOTHNESS, "Blur Smoothness", PF_Param_FIX_SLIDER, "smoothness"},
    {EffectParam::REPEAT, "Number of Repeat", PF_Param_SLIDER, "repeat"},
    {EffectParam::BIAS, "Bias Direction", PF_Param_POPUP, "bias"},
    {EffectParam::LEGACY, "Legacy", PF_Param_CHECKBOX, "legacy"},
}};

const EffectParamInfo& InfoOf(EffectParam which);

class ParamCatalog {
 public:
  // Throws RunnerError when the module defined no parameter of a name with the expected kind.
  explicit ParamCatalog(const inprocess::ParamStore& store);

  PF_ParamIndex Index(EffectParam which) const { return indices_[static_cast<std::size_t>(which)]; }
  const PF_ParamDef& Definition(EffectParam which) const { return store_.Definition(Index(which)); }

 private:
  const inprocess::ParamStore& store_;
  std::array<PF_ParamIndex, EFFECT_PARAMS.size()> indices_{};
};

// A PF_Fixed 16.16 value as a number.
double FixedToDouble(PF_Fixed value);

// The kind of a parameter type, e.g. "float slider".
const char* ParamTypeName(PF_ParamType type);

// The valid values of a definition for messages and `info`: "1 to 1000", "Vertical, Horizontal",
// "on or off".
std::string DescribeValidRange(const PF_ParamDef& def);

// A definition's default value as the user writes it: "5", "100", "Vertical", "off".
std::string DescribeDefault(const PF_ParamDef& def);

// Compact decimal form of a number: 5, 37.5, 0.05.
std::string FormatNumber(double value);

}  // namespace tavik::runner
