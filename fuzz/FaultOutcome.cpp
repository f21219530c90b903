#include "fuzz/FaultOutcome.h"

#include <string>

#include "fuzz/FaultCatalogue.h"

namespace tavik::fuzz {

PF_Err ExpectedAnswer(const PlannedFault& fault, bool opensSuiteScope) {
  if (fault.target == nullptr) {
    return opensSuiteScope ? PF_Err_INTERNAL_STRUCT_DAMAGED : PF_Err_NONE;
  }
  switch (fault.target->outcome) {
    case Outcome::kAnswered:
      return fault.code;
    case Outcome::kRaises:
      return PF_Err_INTERNAL_STRUCT_DAMAGED;
    default:
      return PF_Err_NONE;
  }
}

Outcome FrameOutcome(const std::optional<PlannedFault>& fault, bool fired) {
  return fired && fault->target != nullptr ? fault->target->outcome : Outcome::kIgnored;
}

bool KeptByRefusal(const std::optional<PlannedFault>& fault, inprocess::Holding kind) {
  if (!fault || fault->target == nullptr) return false;
  const FaultTarget& target = *fault->target;
  if (target.keptByRefusal.has_value() && *target.keptByRefusal == kind) return true;
  // The effect reference goes back through "AEGP Effect Suite", asked for only to dispose it.
  return kind == inprocess::Holding::kEffectRef && std::string(target.call) == "AcquireSuite" &&
         fault->nth == 0 && (fault->subject.empty() || fault->subject == "AEGP Effect Suite v3");
}

}  // namespace tavik::fuzz
