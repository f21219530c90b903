// The fixed user-interface strings, looked up by string id.
#pragma once

#include "TavikHostApi.h"

namespace tavik {

enum StringId : A_u_long {
  STR_NONE = 0,
  STR_NAME = 1,
  STR_DESCRIPTION = 2,
  STR_RADIUS = 3,
  STR_SIGMA = 4,
  STR_REPEAT = 5,
  STR_BIAS_DIRECTION = 6,
  STR_BIAS_CHOICES = 7,
  STR_BLUR_AMOUNT = 8,
  STR_BLUR_SMOOTHNESS = 9,
  STR_LEGACY = 10,
  STR_COUNT = 11,
};

constexpr int TABLE_STRING_LEN = 256;

struct TableString {
  A_u_long id;
  A_char text[TABLE_STRING_LEN];
};

extern const TableString STRING_TABLE[STR_COUNT];

// Indexes the table by id without a range check: callers pass StringId constants only.
const A_char* GetTableString(A_u_long id);

}  // namespace tavik
