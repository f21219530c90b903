// The outcome model of the host faults: what the module must answer, and what the host may still
// hold afterwards, when a host call failed or handed back null.
#pragma once

#include <optional>

#include "TavikHostApi.h"
#include "inprocess_host/Ledger.h"

namespace tavik::fuzz {

// What the module must make of a host call that failed or handed back null.
enum class Outcome {
  kAnswered,   // the command answers the call's code
  kRaises,     // a suite that cannot be obtained: the command answers 512
  kIgnored,    // the command answers PF_Err_NONE
  kKeepsCopy,  // no work buffer: PF_Err_NONE, and the output is the exact copy of the input
  kNoWorld,    // a checked-out world is null: PF_Err_NONE, and the output is untouched
};

struct PlannedFault;

// The answer a command owes when `fault` met a call during it. `opensSuiteScope`: the command's
// handler needs the basic suite, so a host without one gets the failure it calls for.
PF_Err ExpectedAnswer(const PlannedFault& fault, bool opensSuiteScope);

// The outcome a frame shows for the fault, or kIgnored when it did not fire.
Outcome FrameOutcome(const std::optional<PlannedFault>& fault, bool fired);

// What a host that refuses a release, or refuses for good the suite that releases it, keeps.
bool KeptByRefusal(const std::optional<PlannedFault>& fault, inprocess::Holding kind);

}  // namespace tavik::fuzz
