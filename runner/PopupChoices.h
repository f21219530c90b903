// The choices of a popup parameter, from its definition's bar-separated names.
#pragma once

#include <string>
#include <vector>

#include "TavikHostApi.h"

namespace tavik::runner {

// In order, so choice i (1-based, as the popup's value counts) is element i - 1. Only the first
// num_choices names count.
std::vector<std::string> PopupChoices(const PF_ParamDef& def);

}  // namespace tavik::runner
