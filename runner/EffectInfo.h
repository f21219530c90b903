// The effect as the module reports it: its name and version from the about box, its parameters
// from their definitions.
#pragma once

#include <string>
#include <vector>

#include "runner/EffectInstance.h"

namespace tavik::runner {

struct ParamInfo {
  std::string name;  // as the module names it: "Blur Amount"
  std::string key;   // the setting's name: "amount", as in EffectSettings
  std::string kind;  // "float slider", "fixed slider", "slider", "popup", "checkbox"
  // The values the module accepts and its default. A popup counts its choices from 1; a checkbox
  // is 0 or 1.
  double minimum = 0.0;
  double maximum = 0.0;
  double default_value = 0.0;
  // The range the host's slider shows, within the valid range (sliders only, else the valid range).
  double slider_minimum = 0.0;
  double slider_maximum = 0.0;
  std::vector<std::string> choices;  // a popup's, in order
};

struct EffectInfo {
  std::string name;               // "Tavik Blur"
  std::string version;            // "1.2.0"
  std::vector<ParamInfo> params;  // in the order of ParamCatalog's EFFECT_PARAMS
};

// Throws RunnerError when the module's about command fails or its text has no version.
EffectInfo DescribeEffect(EffectInstance& instance);

}  // namespace tavik::runner
