// The host's records compared member by member. Their published layouts hold padding (PF_OutData
// has 26 bytes of it, between and after its members), and padding holds whatever the compiler
// left there: a copy or a value-initialised record may differ from another in those bytes while
// every member is equal, and a clang build leaves them otherwise than a GCC build. So a record is
// never compared as a block of bytes; these compare what the host publishes.
#pragma once

#include <string>
#include <vector>

#include "TavikHostApi.h"

namespace tavik::inprocess {

// The published members in which `a` and `b` differ, named by their path in the record
// ("out_flags", "dest_snd.fi.rateF"), in published order; empty when every member is equal.
// Floating-point members compare by their bits: the same NaN compares equal, and 0 differs from -0.
std::vector<std::string> DifferingMembers(const PF_OutData& a, const PF_OutData& b);

// The members before the union, then the union's member for `a`'s param_type: `ld` for a layer
// (and for a type the module never defines), `sd`, `fd`, `bd`, `pd` or `fs_d`. The union's bytes
// beyond that member belong to no member of that type and are not compared.
std::vector<std::string> DifferingMembers(const PF_ParamDef& a, const PF_ParamDef& b);

}  // namespace tavik::inprocess
