// Parameter values from the command line, checked against the module's own definitions and set
// on the instance. What the user does not give keeps the value the instance started with.
#pragma once

#include <optional>
#include <string>

#include "inprocess_host/ParamStore.h"
#include "renderer/module/RunnerNames.h"

namespace tavik::renderer {

struct ParamRequest {
  std::optional<std::string> amount;      // pixels
  std::optional<std::string> smoothness;  // percent
  std::optional<std::string> repeat;
  std::optional<std::string> bias;  // a choice name, any case
  bool legacy = false;
};

// Throws UsageError naming the option, the parameter and its valid values when a value is not
// allowed; nothing is set then.
void ApplyParamRequest(const ParamRequest& request, const ParamCatalog& catalog,
                       inprocess::ParamStore& store);

}  // namespace tavik::renderer
