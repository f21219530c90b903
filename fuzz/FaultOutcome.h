// The outcome model of the host faults: what the module must answer, and what the host may still
// hold afterwards, when a host call failed or handed back null.
#pragma once

#include <optional>

#include "TavikHostApi.h"
#include "inprocess_host/Ledger.h"

namespace tavik::fuzz {

// What the module must make of a host call that failed or handed back null.
enum class Outcome {
  ANSWERED,    // the command answers the call's code
  RAISES,      // a suite that cannot be obtained: the command answers 512
  IGNORED,     // the command answers PF_Err_NONE
  KEEPS_COPY,  // no work buffer: PF_Err_NONE, and the output is the exact copy of the input
  NO_WORLD,    // a checked-out world is null: PF_Err_NONE, and the output is untouched
};

struct PlannedFault;

// The answer a command owes when `fault` met a call during it. `opens_suite_scope`: the command's
// handler needs the basic suite, so a host without one gets the failure it calls for.
PF_Err ExpectedAnswer(const PlannedFault& fault, bool opens_suite_scope);

// The outcome a frame shows for the fault, or IGNORED when it did not fire.
Outcome FrameOutcome(const std::optional<PlannedFault>& fault, bool fired);

// What a host that refuses a release, or refuses for good the suite that releases it, keeps.
bool KeptByRefusal(const std::optional<PlannedFault>& fault, inprocess::Holding kind);

}  // namespace tavik::fuzz
