// The effect's settings in its own units, by name, as the front ends that are not file renderers
// set them. The members' defaults are the module's own defaults.
#pragma once

#include <string>

#include "TavikHostApi.h"
#include "inprocess_host/ParamStore.h"
#include "runner/ParamCatalog.h"

namespace tavik::runner {

struct EffectSettings {
  double amount = 5.0;  // pixels
  int repeat = 2;
  std::string bias = "Vertical";  // a choice of the popup, any case
  bool legacy = false;
  double smoothness = 100.0;  // percent; shapes the legacy mode only
  double downsample = 1.0;    // the frame's scale against full resolution: 1, 1/2, 1/3...
};

// Sets `settings` on the instance's parameters. Throws RunnerError naming the setting, its value
// and the values the module allows, before anything is set.
void ApplySettings(const EffectSettings& settings, const ParamCatalog& catalog,
                   inprocess::ParamStore& store);

// The host's downsample factor for a scale in (0, 1]: the fraction of smallest denominator equal
// to it within a part in 10^12 (1/3 for 0.333...), as the renderer's NUM/DEN gives it. Throws
// RunnerError for a scale outside (0, 1] or without such a fraction of denominator up to 10^6.
PF_RationalScale DownsampleScale(double downsample);

}  // namespace tavik::runner
