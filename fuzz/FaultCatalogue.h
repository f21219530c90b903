// The host faults a fuzz script may plan: which host call fails or hands back null, with which
// code, on which matching call; and whether the planned fault met a call.
#pragma once

#include <optional>
#include <string>

#include "fuzz/ByteReader.h"
#include "fuzz/FaultOutcome.h"
#include "inprocess_host/InProcessHost.h"

namespace tavik::fuzz {

// Refused releases leave the refused item with the host: the ledger then holds it, and only it.
struct FaultTarget {
  const char* call;
  bool hands_back_null;  // FaultKind::NULL_RESULT rather than FAIL
  Outcome outcome;
  std::optional<inprocess::Holding> kept_by_refusal;
};

struct PlannedFault {
  const FaultTarget* target = nullptr;  // null: the host supplies no basic suite
  std::string subject;
  int nth = 0;
  A_long code = 0;
};

// No fault for most first bytes; otherwise one of the catalogue, or no basic suite.
std::optional<PlannedFault> DecodeFault(ByteReader& in);

// Sets the host up to commit the fault.
void PlanFault(inprocess::InProcessHost& host, const PlannedFault& fault);

// Whether the planned fault met a call it applies to during the last command.
bool Fired(inprocess::InProcessHost& host, const PlannedFault& fault);

// " (fault: ...)" for failure messages; empty without a fault.
std::string FaultText(const std::optional<PlannedFault>& fault);

}  // namespace tavik::fuzz
