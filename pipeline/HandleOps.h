// The work buffers' memory: host handles from "PF Handle Suite", one suite scope per call, so
// each operation acquires and releases the suite anew.
#pragma once

#include <cstdint>

#include "TavikHostApi.h"

namespace tavik {

// count floats (count * 4 bytes) or count bytes. The caller keeps count * 4 within 64 bits.
// The host may answer with a null handle.
PF_Handle NewFloatHandle(PF_InData* in_data, std::uint64_t count);
PF_Handle NewByteHandle(PF_InData* in_data, std::uint64_t count);

// The locked block, or null; a null handle gives null without calling the host.
float* LockFloatHandle(PF_InData* in_data, PF_Handle handle);
std::uint8_t* LockByteHandle(PF_InData* in_data, PF_Handle handle);

void UnlockHandle(PF_InData* in_data, PF_Handle handle);
void DisposeHandle(PF_InData* in_data, PF_Handle handle);

}  // namespace tavik
