/*
 * Copies the parameters the module reports into the fixed fields that blur() and info() read. Each
 * is looked up by key, so the order of the report does not matter, and a missing key ends the
 * conversion with an exception rather than a half-filled result.
 */
#include "python/module/EffectParams.h"

#include <cstddef>

#include "runner/RunnerError.h"

namespace tavik::python {
namespace {

// The reference points into `info` and lives no longer than it does; ParamsOf copies what it
// keeps.
const runner::ParamInfo& Find(const runner::EffectInfo& info, const char* key) {
  for (const runner::ParamInfo& param : info.params) {
    if (param.key == key) {
      return param;
    }
  }
  throw runner::RunnerError(std::string("the module reports no parameter for '") + key + "'");
}

NumberParam NumberOf(const runner::EffectInfo& info, const char* key) {
  const runner::ParamInfo& param = Find(info, key);
  return {param.name, param.kind, param.minimum, param.maximum, param.default_value};
}

}  // namespace

EffectParams ParamsOf(const runner::EffectInfo& info) {
  EffectParams params;
  params.amount = NumberOf(info, "amount");
  params.smoothness = NumberOf(info, "smoothness");
  params.repeat = NumberOf(info, "repeat");

  const runner::ParamInfo& bias = Find(info, "bias");
  params.bias.name = bias.name;
  params.bias.kind = bias.kind;
  params.bias.choices = bias.choices;
  // A popup counts its choices from 1.
  const auto chosen = static_cast<std::size_t>(bias.default_value);
  // Tested before the subtraction, as a 0 would wrap to a huge index. With two choices, a default
  // of 2 picks choices[1].
  if (chosen < 1 || chosen > bias.choices.size()) {
    throw runner::RunnerError("the module's default for '" + bias.name + "' is not a choice");
  }
  params.bias.default_value = bias.choices[chosen - 1];

  const runner::ParamInfo& legacy = Find(info, "legacy");
  params.legacy = {legacy.name, legacy.kind, legacy.default_value != 0.0};
  return params;
}

}  // namespace tavik::python
