// The fast forms of the four masked passes, one set per instruction set. Each pass takes the same
// arguments as its plain form in blur/MaskedPass.h and writes the same bits. A set may only be
// called on a processor that has its instruction set (see blur/PassSet.h).
#pragma once

#include "blur/PassSet.h"

namespace tavik {

// Defined for PassLevel::AVX2 in Avx2Passes.cpp and for PassLevel::AVX512 in Avx512Passes.cpp,
// each compiled with its own target flags.
template <PassLevel Level>
PassSet FastPassSet();

}  // namespace tavik
