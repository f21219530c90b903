/*
 * Turns a planned fault into what a fuzz check should expect: the command's answer, the frame's
 * outcome and what the host may still hold. Each answer is read from the catalogue entry the fault
 * points to. A null target has no entry, so each function deals with it before reading one.
 */
#include "fuzz/FaultOutcome.h"

#include <string>

#include "fuzz/FaultCatalogue.h"

namespace tavik::fuzz {

PF_Err ExpectedAnswer(const PlannedFault& fault, bool opens_suite_scope) {
  if (fault.target == nullptr) {
    return opens_suite_scope ? PF_Err_INTERNAL_STRUCT_DAMAGED : PF_Err_NONE;
  }
  switch (fault.target->outcome) {
    case Outcome::ANSWERED:
      return fault.code;
    case Outcome::RAISES:
      return PF_Err_INTERNAL_STRUCT_DAMAGED;
    // IGNORED, KEEPS_COPY and NO_WORLD differ in the output they leave, not in the answer.
    default:
      return PF_Err_NONE;
  }
}

// A true `fired` requires a fault to be present, since the optional is dereferenced without its
// own check.
Outcome FrameOutcome(const std::optional<PlannedFault>& fault, bool fired) {
  return fired && fault->target != nullptr ? fault->target->outcome : Outcome::IGNORED;
}

bool KeptByRefusal(const std::optional<PlannedFault>& fault, inprocess::Holding kind) {
  if (!fault || fault->target == nullptr) return false;
  const FaultTarget& target = *fault->target;
  if (target.kept_by_refusal.has_value() && *target.kept_by_refusal == kind) return true;
  // The effect reference goes back through "AEGP Effect Suite", asked for only to dispose it.
  return kind == inprocess::Holding::EFFECT_REF && std::string(target.call) == "AcquireSuite" &&
         fault->nth == 0 && (fault->subject.empty() || fault->subject == "AEGP Effect Suite v3");
}

}  // namespace tavik::fuzz
