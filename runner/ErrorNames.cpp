/*
 * Turns a host error code into text for messages; the number is kept beside the name, and a code
 * without a case here is given by number alone, so no value is refused.
 */
#include "runner/ErrorNames.h"

namespace tavik::runner {

std::string DescribeError(PF_Err err) {
  const char* name = nullptr;
  switch (err) {
    case PF_Err_NONE:
      name = "PF_Err_NONE";
      break;
    case PF_Err_OUT_OF_MEMORY:
      name = "PF_Err_OUT_OF_MEMORY";
      break;
    case PF_Err_INTERNAL_STRUCT_DAMAGED:
      name = "PF_Err_INTERNAL_STRUCT_DAMAGED";
      break;
    case PF_Err_BAD_CALLBACK_PARAM:
      name = "PF_Err_BAD_CALLBACK_PARAM";
      break;
    default:
      return "error " + std::to_string(err);
  }
  return std::string(name) + " (" + std::to_string(err) + ")";
}

}  // namespace tavik::runner
