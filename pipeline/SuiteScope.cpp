/*
 * Hands out typed references to host suites from one cache of table pointers. Each accessor passes
 * its slot to Acquire and casts the untyped table, so the slot, its SUITE_NAMES entry and the cast
 * type must change together. A slot is non-null only while its suite is held, and the destructor
 * relies on that.
 */
#include "pipeline/SuiteScope.h"

namespace tavik {
namespace {

struct SuiteName {
  const char* name;
  A_long version;
};

// Indexed by SuiteScope's slots.
constexpr SuiteName SUITE_NAMES[] = {
    {kAEGPStreamSuite, kAEGPStreamSuiteVersion2},
    {kAEGPDynamicStreamSuite, kAEGPDynamicStreamSuiteVersion3},
    {kAEGPPFInterfaceSuite, kAEGPPFInterfaceSuiteVersion1},
    {kAEGPEffectSuite, kAEGPEffectSuiteVersion3},
    {kPFANSISuite, kPFANSISuiteVersion1},
    {kPFHandleSuite, kPFHandleSuiteVersion1},
};

void ThrowUnlessPresent(const SPBasicSuite* basic) {
  if (basic == nullptr) {
    throw PF_Err{PF_Err_BAD_CALLBACK_PARAM};
  }
}

}  // namespace

void RequireBasicSuite(const PF_InData* in_data) { ThrowUnlessPresent(in_data->pica_basicP); }

// A throw here means the object was never constructed, so the destructor cannot run with a null
// basic_.
SuiteScope::SuiteScope(SPBasicSuite* basic) : basic_(basic) { ThrowUnlessPresent(basic_); }

SuiteScope::~SuiteScope() {
  for (int slot = 0; slot < SLOT_COUNT; ++slot) {
    if (slots_[slot] != nullptr) {
      // A failed release cannot be acted on; the remaining suites are still released.
      basic_->ReleaseSuite(SUITE_NAMES[slot].name, SUITE_NAMES[slot].version);
    }
  }
}

const void* SuiteScope::Acquire(Slot slot) {
  if (slots_[slot] == nullptr) {
    const void* table = nullptr;
    const SPErr err =
        basic_->AcquireSuite(SUITE_NAMES[slot].name, SUITE_NAMES[slot].version, &table);
    // Throwing before the slot is filled keeps the destructor from releasing this suite; those
    // acquired earlier in the scope are still released.
    if (err != 0 || table == nullptr) {
      throw PF_Err{PF_Err_BAD_CALLBACK_PARAM};
    }
    slots_[slot] = table;
  }
  return slots_[slot];
}

// The reference is for use while the scope is open, since closing it releases the suite.
const PF_ANSICallbacksSuite1& SuiteScope::Ansi() {
  return *static_cast<const PF_ANSICallbacksSuite1*>(Acquire(ANSI));
}

const PF_HandleSuite1& SuiteScope::Handles() {
  return *static_cast<const PF_HandleSuite1*>(Acquire(HANDLE));
}

const AEGP_PFInterfaceSuite1& SuiteScope::PFInterface() {
  return *static_cast<const AEGP_PFInterfaceSuite1*>(Acquire(PF_INTERFACE));
}

const AEGP_EffectSuite3& SuiteScope::Effects() {
  return *static_cast<const AEGP_EffectSuite3*>(Acquire(EFFECT));
}

const AEGP_StreamSuite2& SuiteScope::Streams() {
  return *static_cast<const AEGP_StreamSuite2*>(Acquire(STREAM));
}

// DYNAMIC_STREAM is slot 1, whose entry requests version 3, matching the struct cast to here.
const AEGP_DynamicStreamSuite3& SuiteScope::DynamicStreams() {
  return *static_cast<const AEGP_DynamicStreamSuite3*>(Acquire(DYNAMIC_STREAM));
}

}  // namespace tavik
