/*
 * Turns requests for host memory into calls on the host's handle suite. If that suite cannot be
 * had, a call throws a PF_Err value, so a null result comes from the host or from a null handle.
 */
#include "pipeline/HandleOps.h"

#include "pipeline/SuiteScope.h"

namespace tavik {
namespace {

void* LockHandle(PF_InData* in_data, PF_Handle handle) {
  // Checked before the scope opens, so a null handle gives null even where the basic suite is
  // missing and SuiteScope would throw.
  if (handle == nullptr) return nullptr;
  SuiteScope suites(in_data->pica_basicP);
  return suites.Handles().host_lock_handle(handle);
}

}  // namespace

PF_Handle NewFloatHandle(PF_InData* in_data, std::uint64_t count) {
  SuiteScope suites(in_data->pica_basicP);
  return suites.Handles().host_new_handle(count * sizeof(float));
}

PF_Handle NewByteHandle(PF_InData* in_data, std::uint64_t count) {
  SuiteScope suites(in_data->pica_basicP);
  return suites.Handles().host_new_handle(count);
}

float* LockFloatHandle(PF_InData* in_data, PF_Handle handle) {
  return static_cast<float*>(LockHandle(in_data, handle));
}

std::uint8_t* LockByteHandle(PF_InData* in_data, PF_Handle handle) {
  return static_cast<std::uint8_t*>(LockHandle(in_data, handle));
}

void UnlockHandle(PF_InData* in_data, PF_Handle handle) {
  SuiteScope suites(in_data->pica_basicP);
  suites.Handles().host_unlock_handle(handle);
}

// Unlike the locks, passes a null handle on to the host.
void DisposeHandle(PF_InData* in_data, PF_Handle handle) {
  SuiteScope suites(in_data->pica_basicP);
  suites.Handles().host_dispose_handle(handle);
}

}  // namespace tavik
