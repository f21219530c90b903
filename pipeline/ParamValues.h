// How each parameter's value becomes its field of BlurSettings. A cleared PF_ParamDef gives 0,
// 0.0 or false.
#pragma once

#include <cstdint>

#include "TavikHostApi.h"

namespace tavik {

// "Blur Amount": the float slider's double, narrowed to float.
inline float AmountValue(const PF_ParamDef& param) {
  return static_cast<float>(param.u.fs_d.value);
}

// "Blur Smoothness": the whole part of the 16.16 value (its upper 16 bits, signed), so 37.5
// gives 37 and -0.5 gives -1.
inline float SmoothnessValue(const PF_ParamDef& param) {
  const auto upper = static_cast<std::uint32_t>(param.u.fd.value) >> 16;
  return static_cast<float>(static_cast<std::int16_t>(upper));
}

// "Number of Repeat".
inline std::int32_t RepeatValue(const PF_ParamDef& param) { return param.u.sd.value; }

// "Bias Direction": the 1-based popup choice.
inline std::int32_t BiasValue(const PF_ParamDef& param) { return param.u.pd.value; }

// "Legacy": on when the lowest byte of the value is non-zero.
inline bool LegacyValue(const PF_ParamDef& param) {
  return (static_cast<std::uint32_t>(param.u.bd.value) & 0xFFu) != 0;
}

}  // namespace tavik
