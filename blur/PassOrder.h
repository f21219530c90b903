// Which pass of a repetition runs first. The direction named by "Bias Direction" is blurred
// last, so its pass runs second.
#pragma once

#include <cstdint>

#include "blur/BlurSettings.h"

namespace tavik {

enum class PassOrder {
  ROWS_THEN_COLUMNS,  // bias 1, "Vertical"
  COLUMNS_THEN_ROWS,  // bias 2, "Horizontal"
  NONE,               // any other bias: no repetition runs
};

inline PassOrder PassOrderFor(std::int32_t bias_direction) {
  switch (bias_direction) {
    case BIAS_VERTICAL:
      return PassOrder::ROWS_THEN_COLUMNS;
    case BIAS_HORIZONTAL:
      return PassOrder::COLUMNS_THEN_ROWS;
    default:
      return PassOrder::NONE;
  }
}

}  // namespace tavik
