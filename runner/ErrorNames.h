// The host error codes a module may answer, as the user reads them.
#pragma once

#include <string>

#include "TavikHostApi.h"

namespace tavik::runner {

// "PF_Err_OUT_OF_MEMORY (4)" for the codes the effect answers; "error 7" for any other.
std::string DescribeError(PF_Err err);

}  // namespace tavik::runner
