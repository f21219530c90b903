// Traps for the table slots the module must never call.
//
// The host lays out every callback table and suite whole. Each slot the module has no business
// calling holds a trap of its own: called, it records a violation naming the table and the slot
// (e.g. "PF_UtilCallbacks.fill") and answers PF_Err_BAD_CALLBACK_PARAM, so a module that reaches
// a wrong slot (a declaration out of step with the host's layout, say) fails whatever test
// drives it.
#pragma once

#include <cstddef>
#include <type_traits>

#include "TavikHostApi.h"

namespace tavik::inprocess {

// Every trapped slot as X(table type, member), in the tables' published order.
// clang-format off
#define TAVIK_TRAPPED_SLOTS(X)                                                                  \
  X(PF_InteractCallbacks, abort) X(PF_InteractCallbacks, progress)                              \
  X(PF_InteractCallbacks, register_ui) X(PF_InteractCallbacks, checkout_layer_audio)            \
  X(PF_InteractCallbacks, checkin_layer_audio) X(PF_InteractCallbacks, get_audio_data)          \
  X(PF_UtilCallbacks, begin_sampling) X(PF_UtilCallbacks, subpixel_sample)                      \
  X(PF_UtilCallbacks, area_sample) X(PF_UtilCallbacks, end_sampling)                            \
  X(PF_UtilCallbacks, composite_rect) X(PF_UtilCallbacks, blend) X(PF_UtilCallbacks, convolve)  \
  X(PF_UtilCallbacks, fill) X(PF_UtilCallbacks, gaussian_kernel) X(PF_UtilCallbacks, iterate)   \
  X(PF_UtilCallbacks, premultiply) X(PF_UtilCallbacks, premultiply_color)                       \
  X(PF_UtilCallbacks, new_world) X(PF_UtilCallbacks, dispose_world)                             \
  X(PF_UtilCallbacks, iterate_origin) X(PF_UtilCallbacks, iterate_lut)                          \
  X(PF_UtilCallbacks, transfer_rect) X(PF_UtilCallbacks, transform_world)                       \
  X(PF_UtilCallbacks, host_new_handle) X(PF_UtilCallbacks, host_lock_handle)                    \
  X(PF_UtilCallbacks, host_unlock_handle) X(PF_UtilCallbacks, host_dispose_handle)              \
  X(PF_UtilCallbacks, get_callback_addr) X(PF_UtilCallbacks, app)                               \
  X(PF_UtilCallbacks, ansi.atan) X(PF_UtilCallbacks, ansi.atan2) X(PF_UtilCallbacks, ansi.ceil) \
  X(PF_UtilCallbacks, ansi.cos) X(PF_UtilCallbacks, ansi.exp) X(PF_UtilCallbacks, ansi.fabs)    \
  X(PF_UtilCallbacks, ansi.floor) X(PF_UtilCallbacks, ansi.fmod) X(PF_UtilCallbacks, ansi.hypot)\
  X(PF_UtilCallbacks, ansi.log) X(PF_UtilCallbacks, ansi.log10) X(PF_UtilCallbacks, ansi.pow)   \
  X(PF_UtilCallbacks, ansi.sin) X(PF_UtilCallbacks, ansi.sqrt) X(PF_UtilCallbacks, ansi.tan)    \
  X(PF_UtilCallbacks, ansi.sprintf) X(PF_UtilCallbacks, ansi.asin) X(PF_UtilCallbacks, ansi.acos)\
  X(PF_UtilCallbacks, colorCB.functions[0]) X(PF_UtilCallbacks, colorCB.functions[1])           \
  X(PF_UtilCallbacks, colorCB.functions[2]) X(PF_UtilCallbacks, colorCB.functions[3])           \
  X(PF_UtilCallbacks, colorCB.functions[4]) X(PF_UtilCallbacks, colorCB.functions[5])           \
  X(PF_UtilCallbacks, colorCB.functions[6]) X(PF_UtilCallbacks, colorCB.functions[7])           \
  X(PF_UtilCallbacks, get_platform_data) X(PF_UtilCallbacks, host_get_handle_size)              \
  X(PF_UtilCallbacks, iterate_origin_non_clip_src) X(PF_UtilCallbacks, iterate_generic)         \
  X(PF_UtilCallbacks, host_resize_handle) X(PF_UtilCallbacks, subpixel_sample16)                \
  X(PF_UtilCallbacks, area_sample16) X(PF_UtilCallbacks, fill16)                                \
  X(PF_UtilCallbacks, premultiply_color16) X(PF_UtilCallbacks, iterate16)                       \
  X(PF_UtilCallbacks, iterate_origin16) X(PF_UtilCallbacks, iterate_origin_non_clip_src16)      \
  X(PF_UtilCallbacks, get_pixel_data8) X(PF_UtilCallbacks, get_pixel_data16)                    \
  X(PF_PreRenderCallbacks, GuidMixInPtr)                                                        \
  X(SPBasicSuite, IsEqual) X(SPBasicSuite, AllocateBlock) X(SPBasicSuite, FreeBlock)            \
  X(SPBasicSuite, ReallocateBlock) X(SPBasicSuite, Undefined)                                   \
  X(PF_ANSICallbacksSuite1, atan) X(PF_ANSICallbacksSuite1, atan2)                              \
  X(PF_ANSICallbacksSuite1, ceil) X(PF_ANSICallbacksSuite1, cos) X(PF_ANSICallbacksSuite1, exp) \
  X(PF_ANSICallbacksSuite1, fabs) X(PF_ANSICallbacksSuite1, floor)                              \
  X(PF_ANSICallbacksSuite1, fmod) X(PF_ANSICallbacksSuite1, hypot) X(PF_ANSICallbacksSuite1, log)\
  X(PF_ANSICallbacksSuite1, log10) X(PF_ANSICallbacksSuite1, pow) X(PF_ANSICallbacksSuite1, sin)\
  X(PF_ANSICallbacksSuite1, sqrt) X(PF_ANSICallbacksSuite1, tan)                                \
  X(PF_ANSICallbacksSuite1, strcpy) X(PF_ANSICallbacksSuite1, asin)                             \
  X(PF_ANSICallbacksSuite1, acos)                                                               \
  X(PF_HandleSuite1, host_get_handle_size) X(PF_HandleSuite1, host_resize_handle)               \
  X(AEGP_PFInterfaceSuite1, AEGP_GetEffectLayer)                                                \
  X(AEGP_PFInterfaceSuite1, AEGP_ConvertEffectToCompTime)                                       \
  X(AEGP_PFInterfaceSuite1, AEGP_GetEffectCamera)                                               \
  X(AEGP_PFInterfaceSuite1, AEGP_GetEffectCameraMatrix)                                         \
  X(AEGP_EffectSuite3, AEGP_GetLayerNumEffects) X(AEGP_EffectSuite3, AEGP_GetLayerEffectByIndex)\
  X(AEGP_EffectSuite3, AEGP_GetInstalledKeyFromLayerEffect)                                     \
  X(AEGP_EffectSuite3, AEGP_GetEffectParamUnionByIndex)                                         \
  X(AEGP_EffectSuite3, AEGP_GetEffectFlags) X(AEGP_EffectSuite3, AEGP_SetEffectFlags)           \
  X(AEGP_EffectSuite3, AEGP_ReorderEffect) X(AEGP_EffectSuite3, AEGP_EffectCallGeneric)         \
  X(AEGP_EffectSuite3, AEGP_ApplyEffect) X(AEGP_EffectSuite3, AEGP_DeleteLayerEffect)           \
  X(AEGP_EffectSuite3, AEGP_GetNumInstalledEffects)                                             \
  X(AEGP_EffectSuite3, AEGP_GetNextInstalledEffect) X(AEGP_EffectSuite3, AEGP_GetEffectName)    \
  X(AEGP_EffectSuite3, AEGP_GetEffectMatchName) X(AEGP_EffectSuite3, AEGP_GetEffectCategory)    \
  X(AEGP_EffectSuite3, AEGP_DuplicateEffect)                                                    \
  X(AEGP_StreamSuite2, AEGP_IsStreamLegal) X(AEGP_StreamSuite2, AEGP_CanVaryOverTime)           \
  X(AEGP_StreamSuite2, AEGP_GetValidInterpolations) X(AEGP_StreamSuite2, AEGP_GetNewLayerStream)\
  X(AEGP_StreamSuite2, AEGP_GetEffectNumParamStreams)                                           \
  X(AEGP_StreamSuite2, AEGP_GetNewMaskStream) X(AEGP_StreamSuite2, AEGP_GetStreamName)          \
  X(AEGP_StreamSuite2, AEGP_GetStreamUnitsText) X(AEGP_StreamSuite2, AEGP_GetStreamProperties)  \
  X(AEGP_StreamSuite2, AEGP_IsStreamTimevarying) X(AEGP_StreamSuite2, AEGP_GetStreamType)       \
  X(AEGP_StreamSuite2, AEGP_GetNewStreamValue) X(AEGP_StreamSuite2, AEGP_DisposeStreamValue)    \
  X(AEGP_StreamSuite2, AEGP_SetStreamValue) X(AEGP_StreamSuite2, AEGP_GetLayerStreamValue)      \
  X(AEGP_StreamSuite2, AEGP_GetExpressionState) X(AEGP_StreamSuite2, AEGP_SetExpressionState)   \
  X(AEGP_StreamSuite2, AEGP_GetExpression) X(AEGP_StreamSuite2, AEGP_SetExpression)             \
  X(AEGP_StreamSuite2, AEGP_DuplicateStreamRef)                                                 \
  X(AEGP_DynamicStreamSuite3, AEGP_GetNewStreamRefForLayer)                                     \
  X(AEGP_DynamicStreamSuite3, AEGP_GetStreamDepth)                                              \
  X(AEGP_DynamicStreamSuite3, AEGP_GetStreamGroupingType)                                       \
  X(AEGP_DynamicStreamSuite3, AEGP_GetNumStreamsInGroup)                                        \
  X(AEGP_DynamicStreamSuite3, AEGP_GetNewStreamRefByIndex)                                      \
  X(AEGP_DynamicStreamSuite3, AEGP_GetNewStreamRefByMatchname)                                  \
  X(AEGP_DynamicStreamSuite3, AEGP_DeleteStream) X(AEGP_DynamicStreamSuite3, AEGP_ReorderStream)\
  X(AEGP_DynamicStreamSuite3, AEGP_DuplicateStream)                                             \
  X(AEGP_DynamicStreamSuite3, AEGP_SetStreamName) X(AEGP_DynamicStreamSuite3, AEGP_CanAddStream)\
  X(AEGP_DynamicStreamSuite3, AEGP_AddStream) X(AEGP_DynamicStreamSuite3, AEGP_GetMatchName)    \
  X(AEGP_DynamicStreamSuite3, AEGP_GetNewParentStreamRef)                                       \
  X(AEGP_DynamicStreamSuite3, AEGP_GetStreamIsModified)                                         \
  X(AEGP_DynamicStreamSuite3, AEGP_GetStreamIndexInParent)
// clang-format on

// The trap of slot `index` of TAVIK_TRAPPED_SLOTS, and its name, "<table>.<member>".
UncalledHostFunction TrapAt(std::size_t index);
// Reads the name table directly, so `index` must be below TrapCount(); TrapAt goes through
// std::array::at and throws std::out_of_range for a larger one. The text is the list entry turned
// into a string literal, dots and brackets included: X(PF_UtilCallbacks, ansi.atan) gives
// "PF_UtilCallbacks.ansi.atan" and X(PF_UtilCallbacks, colorCB.functions[0]) gives
// "PF_UtilCallbacks.colorCB.functions[0]". It lives as long as the program, so callers keep the
// pointer without copying or freeing it. Each trap reports its violation under this same string,
// so a test can compare a recorded name with TrapName(index).
const char* TrapName(std::size_t index);
// The number of entries in TAVIK_TRAPPED_SLOTS, taken from the size of the name array that the
// list expands into. The trap functions are generated from the same number, so adding or removing
// an X entry changes names, traps and count together, with no figure to update by hand. Valid
// indices for TrapAt and TrapName run from 0 to TrapCount() - 1. An index is only a position in
// the list: an entry inserted in the middle moves every later one up by one, so walk the indices
// or look up a name rather than writing a number into code.
std::size_t TrapCount();

// Puts a trap into every trapped slot of `table`; the slots the module calls are left as they are.
template <typename Table>
void FillTraps(Table& table) {
  // Counts positions in the whole list, not within `table`, because TrapAt and TrapName number the
  // slots of all tables in one sequence. For a PF_UtilCallbacks table the six PF_InteractCallbacks
  // entries come first and store nothing, yet they move the index from 0 to 6, so begin_sampling
  // receives TrapAt(6), the trap named "PF_UtilCallbacks.begin_sampling". Counting only the
  // matching entries would hand it trap 0, which reports "PF_InteractCallbacks.abort". Each call
  // starts again at 0, so filling a second table of the same type stores the same traps.
  std::size_t index = 0;
// The increment stands outside the `if constexpr` so that entries of other tables are counted too.
// Since `table` has a template-dependent type, the branch for another table is discarded without
// being instantiated, and members that Table lacks cause no error. The type must match exactly: a
// struct derived from a listed table matches no entry and is left unfilled. remove_reference_t is
// needed for entries such as colorCB.functions[0], where decltype of an array element is a
// reference, which could not serve as the target of this cast. The cast gives the trap's pointer
// the slot's own type, whatever signature that slot has.
#define TAVIK_FILL_TRAP(TableType, member)                                                \
  if constexpr (std::is_same_v<Table, TableType>) {                                       \
    table.member =                                                                        \
        reinterpret_cast<std::remove_reference_t<decltype(table.member)>>(TrapAt(index)); \
  }                                                                                       \
  ++index;
  // Expands to one block per entry, in the order that also numbers the names and the traps, which
  // is what keeps each slot paired with its own name. Listed slots are overwritten whatever they
  // held, so a real host function for a listed slot must be stored after this call, or its entry
  // taken off the list. A slot that is not listed gets no default here, so its value is up to the
  // caller. A table type with no entries still compiles and nothing is stored in it. A misspelt
  // member is reported only once FillTraps is instantiated for its table.
  TAVIK_TRAPPED_SLOTS(TAVIK_FILL_TRAP)
#undef TAVIK_FILL_TRAP
}

}  // namespace tavik::inprocess
