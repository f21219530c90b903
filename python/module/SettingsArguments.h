// blur()'s settings, checked against the module's own ranges and choices before anything renders:
// each refusal is a TypeError (not a number, not a string, not a bool) or a ValueError (out of
// range, not finite, not a choice) naming the argument, what it was and what is allowed.
#pragma once

#include <pybind11/pybind11.h>

#include "python/module/EffectParams.h"
#include "runner/FrameRunner.h"

namespace tavik::python {

struct SettingsArguments {
  pybind11::handle amount;
  pybind11::handle repeat;
  pybind11::handle bias;
  pybind11::handle legacy;
  pybind11::handle smoothness;
  pybind11::handle downsample;
};

runner::EffectSettings CheckSettings(const SettingsArguments& given, const EffectParams& params);

// "straight" or "premultiplied", in any case.
runner::AlphaAssociation AlphaArgument(pybind11::handle alpha);

}  // namespace tavik::python
