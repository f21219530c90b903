/*
 * Keeps a list of planned faults and decides for a host call whether one of them fires. The suite
 * helpers are shorthands that build the same subject text as the suite callbacks, which is what
 * makes them match.
 */
#include "inprocess_host/FaultPlan.h"

#include <utility>

namespace tavik::inprocess {

std::string SuiteSubject(const char* name, A_long version) {
  // Building a std::string from a null pointer is undefined, so a null name becomes text, as in
  // "(null) v1".
  return std::string(name != nullptr ? name : "(null)") + " v" + std::to_string(version);
}

void FaultPlan::Fail(std::string call, A_long code, int nth, std::string subject) {
  faults_.push_back(Fault{std::move(call), std::move(subject), nth, FaultKind::FAIL, code, 0});
}

void FaultPlan::NullResult(std::string call, int nth, std::string subject) {
  faults_.push_back(
      Fault{std::move(call), std::move(subject), nth, FaultKind::NULL_RESULT, PF_Err_NONE, 0});
}

void FaultPlan::RefuseSuite(const std::string& name, A_long version, SPErr code) {
  // An nth of 0 refuses every acquisition of this version; other versions have another subject and
  // are unaffected.
  Fail("AcquireSuite", code, 0, SuiteSubject(name.c_str(), version));
}

void FaultPlan::NullSuite(const std::string& name, A_long version) {
  NullResult("AcquireSuite", 0, SuiteSubject(name.c_str(), version));
}

std::optional<Fault> FaultPlan::Match(const std::string& call, const std::string& subject) {
  std::optional<Fault> fired;
  for (Fault& fault : faults_) {
    if (fault.call != call || (!fault.subject.empty() && fault.subject != subject)) continue;
    // Counting goes on after a fault has fired. With faults planned for nth 1 and nth 2 of the
    // same call, the first call fires one and still counts for the other, which then fires on the
    // second call.
    ++fault.seen;
    if (!fired && (fault.nth == 0 || fault.seen == fault.nth)) fired = fault;
  }
  return fired;
}

}  // namespace tavik::inprocess
