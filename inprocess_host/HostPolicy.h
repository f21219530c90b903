// How much of the in-process host's checking is paid for. The test host fills every new handle
// with a poison byte, logs every call and answers injected faults; the production host that the
// renderer runs hands out pooled handle memory as it is and logs nothing. Both keep the traps in
// unused suite slots and the list of what the module still holds, so a leak is an error in both.
#pragma once

namespace tavik::inprocess {

enum class HostPolicy {
  TEST,        // poisoned fresh handles, call log, fault injection
  PRODUCTION,  // handle memory pooled across commands and frames, nothing logged, no faults
};

}  // namespace tavik::inprocess
