// Parameter values, world shapes and frame settings decoded from fuzz bytes: mostly values a host
// sends, with the extremes it never sends mixed in.
#pragma once

#include "TavikHostApi.h"
#include "fuzz/ByteReader.h"
#include "inprocess_host/InProcessHost.h"

namespace tavik::fuzz {

// Sets the instance's five parameters.
void DecodeParams(ByteReader& in, inprocess::InProcessHost& host);

// A world of the depth: width, height, row padding and row order.
inprocess::WorldShape DecodeShape(ByteReader& in, inprocess::PixelDepth depth);

PF_RationalScale DecodeDownsample(ByteReader& in);
A_long DecodeTime(ByteReader& in);
A_u_long DecodeTimeScale(ByteReader& in);
// A bit depth no world has.
A_short DecodeInvalidDepth(ByteReader& in);

}  // namespace tavik::fuzz
