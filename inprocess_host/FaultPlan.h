// Failure injection for the in-process host: which host calls fail, how, and on which occurrence.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "TavikHostApi.h"

namespace tavik::inprocess {

// Answer of AcquireSuite for a suite the host does not have (or refuses).
constexpr SPErr SUITE_NOT_FOUND = 0x53214664;

enum class FaultKind {
  // The call answers `code` and does nothing else (no memory, no reference, no release, no copy,
  // out-parameters untouched). Honoured by every host call that answers an error code, and by
  // host_new_handle / host_lock_handle, which answer null instead. sprintf, strcpy,
  // host_unlock_handle and host_dispose_handle cannot be made to fail.
  FAIL,
  // The call succeeds but hands back null: AcquireSuite (null table), host_new_handle,
  // host_lock_handle, checkout_layer_pixels, checkout_output, AEGP_GetNewEffectForEffect,
  // AEGP_GetNewEffectStreamByIndex.
  NULL_RESULT,
};

struct Fault {
  std::string call;     // host function name, as in the ledger ("checkout_param", "AcquireSuite")
  std::string subject;  // empty matches any; else the call's subject: "<suite> v<version>" for
                        // AcquireSuite/ReleaseSuite; the parameter index (e.g. "3") for
                        // checkout_param, checkin_param, AEGP_GetNewEffectStreamByIndex and
                        // add_param (the index the parameter would get)
  int nth = 0;          // 1-based occurrence among matching calls; 0 = every matching call
  FaultKind kind = FaultKind::FAIL;
  A_long code = PF_Err_NONE;
  int seen = 0;  // matching calls so far
};

class FaultPlan {
 public:
  void Fail(std::string call, A_long code, int nth = 0, std::string subject = {});
  void NullResult(std::string call, int nth = 0, std::string subject = {});
  void RefuseSuite(const std::string& name, A_long version, SPErr code = SUITE_NOT_FOUND);
  void NullSuite(const std::string& name, A_long version);
  void Clear() { faults_.clear(); }

  // Counts the call against every matching fault and answers the first one that fires.
  std::optional<Fault> Match(const std::string& call, const std::string& subject);

 private:
  std::vector<Fault> faults_;
};

// The subject string of a suite call.
std::string SuiteSubject(const char* name, A_long version);

}  // namespace tavik::inprocess
