// The effect's parameters under the names blur() gives them, with the ranges, defaults and
// choices the module registers: blur()'s defaults, its checks and info() all read them from here,
// never from a copy of their own.
#pragma once

#include <string>
#include <vector>

#include "runner/FrameRunner.h"

namespace tavik::python {

struct NumberParam {
  std::string name;  // as the module names it, e.g. "Blur Amount"
  std::string kind;  // e.g. "float slider"
  double min = 0.0;
  double max = 0.0;
  double default_value = 0.0;
};

struct ChoiceParam {
  std::string name;
  std::string kind;
  std::vector<std::string> choices;  // as the module names them, e.g. "Vertical"
  std::string default_value;
};

struct SwitchParam {
  std::string name;
  std::string kind;
  bool default_value = false;
};

struct EffectParams {
  NumberParam amount;      // pixels
  NumberParam smoothness;  // percent
  NumberParam repeat;      // whole numbers
  ChoiceParam bias;
  SwitchParam legacy;
};

// Throws RunnerError when the module reports no parameter that blur() sets.
EffectParams ParamsOf(const runner::EffectInfo& info);

}  // namespace tavik::python
