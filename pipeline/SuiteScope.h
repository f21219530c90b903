// Scoped access to the host's service suites.
//
// A function that needs a suite opens a SuiteScope on the host's basic suite. Each suite is
// acquired the first time it is asked for and released once, with the name and version it was
// acquired with, when the scope closes — by return or by an exception passing through. Any
// failure to obtain a suite is thrown as the PF_Err value PF_Err_BAD_CALLBACK_PARAM; only the
// entry point's guard catches it.
#pragma once

#include "TavikHostApi.h"

namespace tavik {

// For a handler that calls no suite itself: a host without the basic suite gets the failure a
// SuiteScope gives it (PF_Err_BAD_CALLBACK_PARAM, thrown before any host call), as from every
// other handler.
void RequireBasicSuite(const PF_InData* in_data);

class SuiteScope {
 public:
  // Throws PF_Err_BAD_CALLBACK_PARAM when basic is null, before any host call.
  explicit SuiteScope(SPBasicSuite* basic);
  ~SuiteScope();

  SuiteScope(const SuiteScope&) = delete;
  SuiteScope& operator=(const SuiteScope&) = delete;

  // Never return null: a suite that cannot be obtained throws.
  const PF_ANSICallbacksSuite1& Ansi();
  const PF_HandleSuite1& Handles();
  const AEGP_PFInterfaceSuite1& PFInterface();
  const AEGP_EffectSuite3& Effects();
  const AEGP_StreamSuite2& Streams();
  const AEGP_DynamicStreamSuite3& DynamicStreams();

 private:
  // Slots in the order in which closing releases them.
  enum Slot { STREAM, DYNAMIC_STREAM, PF_INTERFACE, EFFECT, ANSI, HANDLE, SLOT_COUNT };

  const void* Acquire(Slot slot);

  SPBasicSuite* basic_;
  const void* slots_[SLOT_COUNT] = {};
};

}  // namespace tavik
