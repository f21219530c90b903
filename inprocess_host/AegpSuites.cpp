// "AEGP PF Interface Suite" 1, "AEGP Effect Suite" 3, "AEGP Stream Suite" 7 (table
// AEGP_StreamSuite2) and "AEGP Dynamic Stream Suite" 3: effect and stream references and the
// dynamic stream flags.
#include <string>

#include "inprocess_host/CallGuard.h"
#include "inprocess_host/HostCallbacks.h"
#include "inprocess_host/TrapSlots.h"

namespace tavik::inprocess {

namespace {

// The plugin id only goes into the call's text; no function here checks it.
std::string PluginText(AEGP_PluginID plugin_id) { return "plugin=" + std::to_string(plugin_id); }

// Shows the order the functions here follow: host present, planned fault, arguments, then the
// work. A fault therefore wins over a bad argument and leaves *effect untouched. When
// HandsBackNull() is true the caller gets PF_Err_NONE with a null reference, and since NewEffect
// is not called, the ledger holds nothing to dispose.
A_Err GetNewEffectForEffect(AEGP_PluginID plugin_id, PF_ProgPtr effect_ref,
                            AEGP_EffectRefH* effect) {
  CallGuard call("AEGP_GetNewEffectForEffect", PluginText(plugin_id));
  // Without a host this returns directly; from here on each return passes through call.Answer, and
  // call.Host() may be dereferenced.
  if (call.Host() == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
  if (call.Fails()) return call.Answer(call.FaultCode());
  if (!call.RefMatches(effect_ref)) return call.Answer(PF_Err_BAD_CALLBACK_PARAM);
  if (effect == nullptr) {
    call.Misuse("null address for the effect reference");
    return call.Answer(PF_Err_BAD_CALLBACK_PARAM);
  }
  *effect = call.HandsBackNull() ? nullptr : call.Host()->Aegp().NewEffect();
  return call.Answer(PF_Err_NONE);
}

A_Err DisposeEffect(AEGP_EffectRefH effect) {
  CallGuard call("AEGP_DisposeEffect", "");
  if (call.Host() == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
  if (call.Fails()) return call.Answer(call.FaultCode());
  // On an unknown reference AegpObjects has already recorded the violation in the ledger, so only
  // the error code remains to be given. A planned fault returns earlier and leaves the reference
  // live.
  const bool known = call.Host()->Aegp().DisposeEffect(effect);
  return call.Answer(known ? PF_Err_NONE : PF_Err_BAD_CALLBACK_PARAM);
}

A_Err GetNewEffectStreamByIndex(AEGP_PluginID plugin_id, AEGP_EffectRefH effect,
                                PF_ParamIndex index, AEGP_StreamRefH* stream) {
  CallGuard call("AEGP_GetNewEffectStreamByIndex",
                 PluginText(plugin_id) + " index=" + std::to_string(index), std::to_string(index));
  if (call.Host() == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
  if (call.Fails()) return call.Answer(call.FaultCode());
  InProcessHost& host = *call.Host();
  // The reference is looked up by address and never dereferenced, so a stale or made-up pointer
  // can be tested here.
  if (!host.Aegp().IsEffect(effect)) {
    call.Misuse("effect reference not handed out or already disposed");
    return call.Answer(PF_Err_BAD_CALLBACK_PARAM);
  }
  // Both causes share one message and one error code. The index is checked before NewStream, which
  // stores whatever index it is given.
  if (!host.Params().Has(index) || stream == nullptr) {
    call.Misuse("no parameter " + std::to_string(index) + " or null address for the stream");
    return call.Answer(PF_Err_BAD_CALLBACK_PARAM);
  }
  *stream = call.HandsBackNull() ? nullptr : host.Aegp().NewStream(index);
  return call.Answer(PF_Err_NONE);
}

A_Err DisposeStream(AEGP_StreamRefH stream) {
  CallGuard call("AEGP_DisposeStream", "");
  if (call.Host() == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
  if (call.Fails()) return call.Answer(call.FaultCode());
  // As with effects, the violation for an unknown stream is recorded inside AegpObjects.
  const bool known = call.Host()->Aegp().DisposeStream(stream);
  return call.Answer(known ? PF_Err_NONE : PF_Err_BAD_CALLBACK_PARAM);
}

// The parameter of a live stream reference; a violation otherwise.
std::optional<PF_ParamIndex> StreamOf(CallGuard& call, AEGP_StreamRefH stream) {
  // Dereferences the host without a test, so callers must have ruled out a null call.Host() first.
  // The caller still has to answer the error itself when the result is empty.
  std::optional<PF_ParamIndex> param = call.Host()->Aegp().StreamParam(stream);
  if (!param) call.Misuse("stream reference not handed out or already disposed");
  return param;
}

// Flags belong to the parameter, not to the reference: two streams on the same index read the same
// word, and it outlives both. A parameter whose flags were never set reads as 0.
A_Err GetDynamicStreamFlags(AEGP_StreamRefH stream, AEGP_DynStreamFlags* flags) {
  CallGuard call("AEGP_GetDynamicStreamFlags", "");
  if (call.Host() == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
  if (call.Fails()) return call.Answer(call.FaultCode());
  std::optional<PF_ParamIndex> param = StreamOf(call, stream);
  if (!param) return call.Answer(PF_Err_BAD_CALLBACK_PARAM);
  if (flags == nullptr) {
    call.Misuse("null address for the flags");
    return call.Answer(PF_Err_BAD_CALLBACK_PARAM);
  }
  *flags = call.Host()->Aegp().Flags(*param);
  call.Note("param " + std::to_string(*param) + " flags=" + std::to_string(*flags));
  return call.Answer(PF_Err_NONE);
}

A_Err SetDynamicStreamFlag(AEGP_StreamRefH stream, AEGP_DynStreamFlags one_flag, A_Boolean undoable,
                           A_Boolean set) {
  // undoable appears only in this text and has no effect on what is stored.
  CallGuard call("AEGP_SetDynamicStreamFlag", "flag=" + std::to_string(one_flag) +
                                                  " undoable=" + std::to_string(undoable) +
                                                  " set=" + std::to_string(set));
  if (call.Host() == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
  if (call.Fails()) return call.Answer(call.FaultCode());
  std::optional<PF_ParamIndex> param = StreamOf(call, stream);
  if (!param) return call.Answer(PF_Err_BAD_CALLBACK_PARAM);
  // Subtracting 1 flips the lowest set bit and the zeros below it, so the AND is 0 only when no
  // other bit is set: 8 & 7 is 0 and passes, 6 & 5 is 4 and is refused. Zero would pass the AND
  // too, hence the separate test.
  const bool single_bit = one_flag > 0 && (one_flag & (one_flag - 1)) == 0;
  if (!single_bit) {
    call.Misuse("flag " + std::to_string(one_flag) + " is not exactly one flag");
    return call.Answer(PF_Err_BAD_CALLBACK_PARAM);
  }
  AegpObjects& aegp = call.Host()->Aegp();
  const AEGP_DynStreamFlags flags = aegp.Flags(*param);
  // The other bits are kept, which is why the word is read first. From 5, setting 2 gives 7 and
  // clearing 4 gives 1.
  aegp.SetFlags(*param, set != 0 ? (flags | one_flag) : (flags & ~one_flag));
  call.Note("param " + std::to_string(*param));
  return call.Answer(PF_Err_NONE);
}

}  // namespace

const AEGP_PFInterfaceSuite1* PFInterfaceSuite1() {
  // Built once, on the first call, and kept for the rest of the program, so callers may hold the
  // address. The other table functions work the same way.
  static const AEGP_PFInterfaceSuite1 table = [] {
    AEGP_PFInterfaceSuite1 suite{};
    // Must run before the assignment below, or it could overwrite the real function.
    FillTraps(suite);
    suite.AEGP_GetNewEffectForEffect = GetNewEffectForEffect;
    return suite;
  }();
  return &table;
}

const AEGP_EffectSuite3* EffectSuite3() {
  static const AEGP_EffectSuite3 table = [] {
    AEGP_EffectSuite3 suite{};
    FillTraps(suite);
    suite.AEGP_DisposeEffect = DisposeEffect;
    return suite;
  }();
  return &table;
}

const AEGP_StreamSuite2* StreamSuite2() {
  static const AEGP_StreamSuite2 table = [] {
    AEGP_StreamSuite2 suite{};
    // The two real functions go in after the traps; the remaining slots stay as FillTraps left
    // them.
    FillTraps(suite);
    suite.AEGP_GetNewEffectStreamByIndex = GetNewEffectStreamByIndex;
    suite.AEGP_DisposeStream = DisposeStream;
    return suite;
  }();
  return &table;
}

const AEGP_DynamicStreamSuite3* DynamicStreamSuite3() {
  static const AEGP_DynamicStreamSuite3 table = [] {
    AEGP_DynamicStreamSuite3 suite{};
    FillTraps(suite);
    // Both functions reach the same per-parameter word, so a flag set through one is seen through
    // the other.
    suite.AEGP_GetDynamicStreamFlags = GetDynamicStreamFlags;
    suite.AEGP_SetDynamicStreamFlag = SetDynamicStreamFlag;
    return suite;
  }();
  return &table;
}

}  // namespace tavik::inprocess
