// SPBasicSuite: the host's suites by name and version, each acquisition held in the ledger until
// released.
#include <cstring>

#include "inprocess_host/CallGuard.h"
#include "inprocess_host/HostCallbacks.h"
#include "inprocess_host/TrapSlots.h"

namespace tavik::inprocess {

namespace {

// Answers null unless both the version and the name match an entry exactly; another version of a
// listed suite is not offered as a substitute.
const void* FindSuite(const char* name, A_long version) {
  struct Entry {
    const char* name;
    A_long version;
    const void* table;
  };
  const Entry entries[] = {
      {kPFANSISuite, kPFANSISuiteVersion1, AnsiSuite1()},
      {kPFHandleSuite, kPFHandleSuiteVersion1, HandleSuite1()},
      {kAEGPPFInterfaceSuite, kAEGPPFInterfaceSuiteVersion1, PFInterfaceSuite1()},
      {kAEGPEffectSuite, kAEGPEffectSuiteVersion3, EffectSuite3()},
      {kAEGPStreamSuite, kAEGPStreamSuiteVersion2, StreamSuite2()},
      {kAEGPDynamicStreamSuite, kAEGPDynamicStreamSuiteVersion3, DynamicStreamSuite3()},
  };
  // strcmp needs a real string, so a null name ends here as a suite that is not found.
  if (name == nullptr) return nullptr;
  for (const Entry& entry : entries) {
    if (entry.version == version && std::strcmp(entry.name, name) == 0) return entry.table;
  }
  return nullptr;
}

SPErr AcquireSuite(const char* name, A_long version, const void** suite) {
  // One string serves as the logged argument, the subject that injected faults match and the
  // ledger key. SuiteSubject takes a null name, so it can be built before anything is checked.
  const std::string subject = SuiteSubject(name, version);
  CallGuard call("AcquireSuite", subject, subject);
  // Without a host there is no ledger to write to, so this return must come before every use of
  // Host().
  if (call.Host() == nullptr) return SUITE_NOT_FOUND;
  if (call.Fails()) return call.Answer(call.FaultCode());
  if (suite == nullptr) {
    call.Misuse("null address for the suite");
    return call.Answer(SUITE_NOT_FOUND);
  }
  const void* table = FindSuite(name, version);
  if (table == nullptr) return call.Answer(SUITE_NOT_FOUND);
  // Tested after the lookup, so an unknown suite still answers SUITE_NOT_FOUND. No holding is
  // taken, as the caller got no table.
  if (call.HandsBackNull()) {
    *suite = nullptr;
    call.Note("null table");
    return call.Answer(PF_Err_NONE);
  }
  *suite = table;
  // ReleaseSuite gives back under the same subject, so name and version must be the same in both
  // calls.
  call.Host()->HostLedger().Take(Holding::SUITE, subject);
  return call.Answer(PF_Err_NONE);
}

SPErr ReleaseSuite(const char* name, A_long version) {
  const std::string subject = SuiteSubject(name, version);
  CallGuard call("ReleaseSuite", subject, subject);
  if (call.Host() == nullptr) return SUITE_NOT_FOUND;
  // An injected failure returns before Give, so the suite stays held in the ledger.
  if (call.Fails()) return call.Answer(call.FaultCode());
  if (!call.Host()->HostLedger().Give(Holding::SUITE, subject)) return call.Answer(SUITE_NOT_FOUND);
  return call.Answer(PF_Err_NONE);
}

}  // namespace

SPBasicSuite BasicSuiteTable() {
  SPBasicSuite table{};
  // The traps go in first; filling them after the assignments below could overwrite the two real
  // callbacks.
  FillTraps(table);
  table.AcquireSuite = AcquireSuite;
  table.ReleaseSuite = ReleaseSuite;
  return table;
}

}  // namespace tavik::inprocess
