// The ledger catches what a module keeps and what it releases wrongly.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "ScriptedModule.h"

namespace tavik::inprocess::testing {
namespace {

// Runs small scripted modules against the in-process host, then reads the host's ledger to see
// what it recorded. One table of scripts succeeds but keeps something, and the ledger must name
// it. A second table misuses a callback once, and the ledger must hold one violation with nothing
// left outstanding. Single tests cover a correct script, a cleared record, a refused suite and a
// check-out kept past its command. The tests of both tables render the fixture's small frame, and
// they add the test parameters before the script runs, since the scripts refer to them by index.
class LedgerTest : public ScriptedHostTest {
 protected:
  HostWorld input_{PixelDepth::BITS_8, 4, 3};
  HostWorld output_{PixelDepth::BITS_8, 4, 3};
  // Declared after the two worlds because members are initialised in declaration order and this
  // one is built from their addresses.
  FrameSetup frame_ = FrameOf(&input_, &output_);
};

// Acquires the suite anew on each call, so each call needs its own ReleaseHandles. The version
// constant is not the number 1: the ledger reports this suite as v2.
const PF_HandleSuite1& Handles(const Call& call) {
  return Need<PF_HandleSuite1>(call, kPFHandleSuite, kPFHandleSuiteVersion1);
}

// Hands back the host's answer so that a script can end with it as its own result.
PF_Err ReleaseHandles(const Call& call) {
  return call.in->pica_basicP->ReleaseSuite(kPFHandleSuite, kPFHandleSuiteVersion1);
}

// Obtains the stream of parameter 2 and hands back the effect and stream references.
void GetStream(const Call& call, AEGP_EffectRefH* effect, AEGP_StreamRefH* stream) {
  auto& pf = Need<AEGP_PFInterfaceSuite1>(call, kAEGPPFInterfaceSuite, 1);
  auto& streams = Need<AEGP_StreamSuite2>(call, kAEGPStreamSuite, 7);
  // The effect reference comes first because the stream is looked up on it. That order also fixes
  // the names in the ledger: effect#1, then stream#2.
  pf.AEGP_GetNewEffectForEffect(0, call.in->effect_ref, effect);
  streams.AEGP_GetNewEffectStreamByIndex(0, *effect, 2, stream);
  // Only the suites are given back here. Both references stay held, and the caller must dispose of
  // them through suites it acquires itself.
  call.in->pica_basicP->ReleaseSuite(kAEGPPFInterfaceSuite, 1);
  call.in->pica_basicP->ReleaseSuite(kAEGPStreamSuite, 7);
}

struct LeakCase {
  const char* name;
  Script script;
  Holding kind;
  const char* key;
  // Counts everything outstanding after the script, not just entries under the key. A case needs
  // another number only when one omission leaves two things behind.
  std::size_t held_things = 1;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const LeakCase& c, std::ostream* os) { *os << c.name; }

// Each script must return PF_Err_NONE in spite of its leak, and must give back whatever the case
// is not about, or the count of held things no longer matches.
const LeakCase LEAKS[] = {
    {"suite_never_released",
     [](const Call& call) {
       Handles(call);
       return PF_Err_NONE;
     },
     Holding::SUITE, "PF Handle Suite v2"},
    {"suite_released_once_of_twice",
     [](const Call& call) {
       // Two acquisitions and one release leave 2 - 1 = 1 held, so the ledger has to count
       // acquisitions rather than note that the suite was released at some time.
       Handles(call);
       Handles(call);
       return ReleaseHandles(call);
     },
     Holding::SUITE, "PF Handle Suite v2"},
    {"handle_never_disposed",
     [](const Call& call) {
       // The returned handle is dropped on purpose, while the suite is still released, so that
       // handle#1 is all that remains.
       Handles(call).host_new_handle(64);
       return ReleaseHandles(call);
     },
     Holding::HANDLE, "handle#1"},
    {"lock_kept",
     [](const Call& call) {
       const PF_HandleSuite1& suite = Handles(call);
       PF_Handle handle = suite.host_new_handle(8);
       // Two locks and one unlock leave one lock. The handle itself is not disposed of either, so
       // lock and handle together make the 2 held things of this case.
       suite.host_lock_handle(handle);
       suite.host_lock_handle(handle);
       suite.host_unlock_handle(handle);
       return ReleaseHandles(call);
     },
     Holding::HANDLE_LOCK, "handle#1", 2},
    {"param_never_checked_in",
     [](const Call& call) {
       PF_ParamDef def{};
       return call.in->inter.checkout_param(call.in->effect_ref, 3, 0, 1, 30, &def);
     },
     Holding::PARAM_CHECKOUT, "param 3"},
    {"effect_never_disposed",
     [](const Call& call) {
       AEGP_EffectRefH effect = nullptr;
       AEGP_StreamRefH stream = nullptr;
       GetStream(call, &effect, &stream);
       // GetStream has released its own acquisition of this suite, so the script takes it again to
       // dispose of the stream and then releases it, leaving the effect as the only leak.
       auto& streams = Need<AEGP_StreamSuite2>(call, kAEGPStreamSuite, 7);
       streams.AEGP_DisposeStream(stream);
       return call.in->pica_basicP->ReleaseSuite(kAEGPStreamSuite, 7);
     },
     Holding::EFFECT_REF, "effect#1"},
    {"stream_never_disposed",
     [](const Call& call) {
       AEGP_EffectRefH effect = nullptr;
       AEGP_StreamRefH stream = nullptr;
       GetStream(call, &effect, &stream);
       auto& effects = Need<AEGP_EffectSuite3>(call, kAEGPEffectSuite, 3);
       // The mirror of the previous case: the effect goes and the stream stays. In the expected
       // key, 2 appears twice for different reasons: stream#2 follows effect#1 in the numbering,
       // and param 2 is the index GetStream asked for.
       effects.AEGP_DisposeEffect(effect);
       return call.in->pica_basicP->ReleaseSuite(kAEGPEffectSuite, 3);
     },
     Holding::STREAM_REF, "stream#2 (param 2)"},
};

// The fixture is already a GoogleTest test class, so only the parameter interface is added;
// TestWithParam would bring in a second test base.
class LedgerLeaks : public LedgerTest, public ::testing::WithParamInterface<LeakCase> {};

TEST_P(LedgerLeaks, NamesWhatIsStillHeld) {
  SetUpTestParams();
  // A leak is not an error to the module, so the command has to succeed before the ledger is worth
  // reading.
  ASSERT_EQ(Run(GetParam().script, &frame_), PF_Err_NONE);
  const Ledger& ledger = host_.HostLedger();
  EXPECT_FALSE(ledger.AllReleased());
  EXPECT_EQ(ledger.HeldOf(GetParam().kind, GetParam().key), 1u) << ledger.Report();
  EXPECT_NE(ledger.Outstanding().find(GetParam().key), std::string::npos) << ledger.Outstanding();
  // Nothing else is outstanding: the rest was given back.
  EXPECT_EQ(ledger.HeldThings(), GetParam().held_things) << ledger.Outstanding();
}

// The case name becomes part of the test name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Leaks, LedgerLeaks, ::testing::ValuesIn(LEAKS),
                         [](const auto& leak) { return std::string(leak.param.name); });

TEST_F(LedgerTest, WellBehavedModuleLeavesItClean) {
  SetUpTestParams();
  // Drops the calls logged while the parameters were added, so that index 0 below is the script's
  // first call.
  host_.HostLedger().ClearCalls();
  Script script = [](const Call& call) {
    const PF_HandleSuite1& suite = Handles(call);
    PF_Handle handle = suite.host_new_handle(16);
    suite.host_lock_handle(handle);
    suite.host_unlock_handle(handle);
    suite.host_dispose_handle(handle);
    PF_ParamDef def{};
    call.in->inter.checkout_param(call.in->effect_ref, 1, 5, 1, 30, &def);
    call.in->inter.checkin_param(call.in->effect_ref, &def);
    return ReleaseHandles(call);
  };
  ASSERT_EQ(Run(script, &frame_), PF_Err_NONE);
  EXPECT_TRUE(host_.HostLedger().Clean()) << host_.HostLedger().Report();
  // Handles accounts for the leading AcquireSuite. The positions matter below: call 1 creates the
  // handle, call 5 is the check-out and call 6 the check-in.
  const std::vector<std::string> expected{
      "AcquireSuite",        "host_new_handle", "host_lock_handle", "host_unlock_handle",
      "host_dispose_handle", "checkout_param",  "checkin_param",    "ReleaseSuite"};
  EXPECT_EQ(host_.HostLedger().CallNames(), expected);
  const std::vector<HostCall> calls = host_.HostLedger().Calls();
  EXPECT_EQ(calls[0].args, "PF Handle Suite v2");
  EXPECT_EQ(calls[0].result, PF_Err_NONE);
  EXPECT_EQ(calls[1].args, "size=16 -> handle#1");
  EXPECT_EQ(calls[5].args, "index=1 time=5 step=1 scale=30");
  // The module passes only the record to checkin_param, yet the log shows an index, so the host
  // has matched the record to its check-out.
  EXPECT_EQ(calls[6].args, "index=1");

  host_.HostLedger().ClearCalls();
  EXPECT_TRUE(host_.HostLedger().Calls().empty());
}

// A script may misuse the host once and must otherwise clean up after itself, because the test
// demands exactly one violation and nothing still held.
struct MisuseCase {
  const char* name;
  Script script;
  PF_Err answer;     // what the script returns: the host's answer to the misuse
  const char* what;  // expected in the violation
};

void PrintTo(const MisuseCase& c, std::ostream* os) { *os << c.name; }

const MisuseCase MISUSES[] = {
    {"release_never_acquired",
     [](const Call& call) { return call.in->pica_basicP->ReleaseSuite(kPFANSISuite, 1); },
     SUITE_NOT_FOUND, "PF ANSI Suite v1"},
    {"release_other_version",
     [](const Call& call) {
       Acquire<PF_ANSICallbacksSuite1>(call, kPFANSISuite, 1);
       // Version 2 was not acquired, so its release is refused and version 1 remains held. The
       // answer is saved first because the release that follows succeeds and would hide it.
       const PF_Err err = call.in->pica_basicP->ReleaseSuite(kPFANSISuite, 2);
       call.in->pica_basicP->ReleaseSuite(kPFANSISuite, 1);
       return err;
     },
     SUITE_NOT_FOUND, "PF ANSI Suite v2"},
    {"dispose_unknown_handle",
     [](const Call& call) {
       // The address of a local variable has the type of a handle but was not handed out by the
       // host.
       void* block = nullptr;
       Handles(call).host_dispose_handle(&block);
       return ReleaseHandles(call);
     },
     PF_Err_NONE, "host_dispose_handle of unknown handle"},
    {"dispose_twice",
     [](const Call& call) {
       const PF_HandleSuite1& suite = Handles(call);
       PF_Handle handle = suite.host_new_handle(4);
       suite.host_dispose_handle(handle);
       // The first disposal makes the host forget the handle, so the second is reported just like
       // a handle it never knew. The script's answer comes from the suite release; only the ledger
       // tells of the misuse.
       suite.host_dispose_handle(handle);
       return ReleaseHandles(call);
     },
     PF_Err_NONE, "host_dispose_handle of unknown handle"},
    {"unlock_not_locked",
     [](const Call& call) {
       const PF_HandleSuite1& suite = Handles(call);
       PF_Handle handle = suite.host_new_handle(4);
       // No lock was taken, so this unlock is the violation. The handle is then disposed of
       // normally to leave nothing outstanding.
       suite.host_unlock_handle(handle);
       suite.host_dispose_handle(handle);
       return ReleaseHandles(call);
     },
     PF_Err_NONE, "lock not released on \"handle#1\""},
    {"dispose_while_locked",
     [](const Call& call) {
       const PF_HandleSuite1& suite = Handles(call);
       PF_Handle handle = suite.host_new_handle(4);
       suite.host_lock_handle(handle);
       // The lock must not linger in the ledger after this: the test expects everything released
       // although no unlock follows, with the disposal recorded as the one violation.
       suite.host_dispose_handle(handle);
       return ReleaseHandles(call);
     },
     PF_Err_NONE, "while locked"},
    {"checkin_not_checked_out",
     [](const Call& call) {
       PF_ParamDef def{};
       // Makes the record differ from all zero. A fully cleared record is let through without a
       // violation, so this case would otherwise not reach the check.
       def.param_type = PF_Param_SLIDER;
       return call.in->inter.checkin_param(call.in->effect_ref, &def);
     },
     PF_Err_BAD_CALLBACK_PARAM, "not checked out"},
    {"checkin_twice",
     [](const Call& call) {
       PF_ParamDef def{};
       call.in->inter.checkout_param(call.in->effect_ref, 3, 0, 1, 30, &def);
       call.in->inter.checkin_param(call.in->effect_ref, &def);
       return call.in->inter.checkin_param(call.in->effect_ref, &def);
     },
     PF_Err_BAD_CALLBACK_PARAM, "not checked out"},
    {"checkout_unknown_param",
     [](const Call& call) {
       PF_ParamDef def{};
       // The test parameters end at index 5, so 6 is the first index past them.
       return call.in->inter.checkout_param(call.in->effect_ref, 6, 0, 1, 30, &def);
     },
     PF_Err_BAD_CALLBACK_PARAM, "no parameter 6"},
    {"foreign_effect_ref",
     [](const Call& call) {
       PF_ParamDef def{};
       // Only the pointer's value matters: it differs from the instance's own effect_ref.
       PF_ProgPtr other = reinterpret_cast<PF_ProgPtr>(&def);
       return call.in->inter.checkout_param(other, 1, 0, 1, 30, &def);
     },
     PF_Err_BAD_CALLBACK_PARAM, "effect_ref is not this instance's"},
    {"dispose_effect_twice",
     [](const Call& call) {
       AEGP_EffectRefH effect = nullptr;
       AEGP_StreamRefH stream = nullptr;
       GetStream(call, &effect, &stream);
       auto& streams = Need<AEGP_StreamSuite2>(call, kAEGPStreamSuite, 7);
       auto& effects = Need<AEGP_EffectSuite3>(call, kAEGPEffectSuite, 3);
       streams.AEGP_DisposeStream(stream);
       effects.AEGP_DisposeEffect(effect);
       // The second disposal gives the answer under test. It is kept in a variable because both
       // suites still have to be released before the script returns.
       const PF_Err err = effects.AEGP_DisposeEffect(effect);
       call.in->pica_basicP->ReleaseSuite(kAEGPStreamSuite, 7);
       call.in->pica_basicP->ReleaseSuite(kAEGPEffectSuite, 3);
       return err;
     },
     PF_Err_BAD_CALLBACK_PARAM, "AEGP_DisposeEffect of an effect reference not handed out"},
    {"set_two_flags_at_once",
     [](const Call& call) {
       AEGP_EffectRefH effect = nullptr;
       AEGP_StreamRefH stream = nullptr;
       GetStream(call, &effect, &stream);
       auto& dynamic = Need<AEGP_DynamicStreamSuite3>(call, kAEGPDynamicStreamSuite, 3);
       // The flag argument 6 is 4 + 2, two bits in one call, where the host accepts a single flag
       // at a time.
       const PF_Err err = dynamic.AEGP_SetDynamicStreamFlag(stream, 6, 0, 1);
       call.in->pica_basicP->ReleaseSuite(kAEGPDynamicStreamSuite, 3);
       // The suites are acquired here just for the clean-up, and the two releases below balance
       // these acquisitions; GetStream has already balanced its own.
       Need<AEGP_StreamSuite2>(call, kAEGPStreamSuite, 7).AEGP_DisposeStream(stream);
       Need<AEGP_EffectSuite3>(call, kAEGPEffectSuite, 3).AEGP_DisposeEffect(effect);
       call.in->pica_basicP->ReleaseSuite(kAEGPStreamSuite, 7);
       call.in->pica_basicP->ReleaseSuite(kAEGPEffectSuite, 3);
       return err;
     },
     PF_Err_BAD_CALLBACK_PARAM, "not exactly one flag"},
    {"call_from_another_thread",
     [](const Call& call) {
       SPErr err = PF_Err_NONE;
       const void* table = nullptr;
       std::thread worker(
           [&] { err = call.in->pica_basicP->AcquireSuite(kPFANSISuite, 1, &table); });
       // Joining before the return makes the worker's write to err visible and keeps the captured
       // locals alive while it runs. The acquisition is refused, so there is no suite to release.
       worker.join();
       return err;
     },
     SUITE_NOT_FOUND, "thread serving no command"},
};

class LedgerMisuses : public LedgerTest, public ::testing::WithParamInterface<MisuseCase> {};

TEST_P(LedgerMisuses, AreAnsweredAndRecorded) {
  SetUpTestParams();
  EXPECT_EQ(Run(GetParam().script, &frame_), GetParam().answer);
  const Ledger& ledger = host_.HostLedger();
  // Stops the test here if the count is wrong, since the next check reads element 0.
  ASSERT_EQ(ledger.Violations().size(), 1u) << ledger.Report();
  EXPECT_NE(ledger.Violations()[0].find(GetParam().what), std::string::npos) << ledger.Report();
  EXPECT_TRUE(ledger.AllReleased()) << ledger.Report();
  // Clean is stricter than AllReleased: a recorded violation spoils it even when nothing is held.
  EXPECT_FALSE(ledger.Clean());
}

INSTANTIATE_TEST_SUITE_P(Misuses, LedgerMisuses, ::testing::ValuesIn(MISUSES),
                         [](const auto& misuse) { return std::string(misuse.param.name); });

// A module whose check-out failed, or never happened, checks in a record that is still all zero;
// the host lets that pass without a violation, as the module's parameter loop relies on.
TEST_F(LedgerTest, CheckinOfAClearedRecordIsHarmless) {
  SetUpTestParams();
  host_.Faults().Fail("checkout_param", 7);
  Script script = [](const Call& call) {
    PF_ParamDef def{};
    const PF_Err err = call.in->inter.checkout_param(call.in->effect_ref, 2, 0, 1, 30, &def);
    // Only the injected error 7 leads on to the check-in, so the script's answer is then the
    // host's answer to the cleared record. Any other error is returned as it is and fails the
    // test.
    return err == 7 ? call.in->inter.checkin_param(call.in->effect_ref, &def) : err;
  };
  EXPECT_EQ(Run(script, &frame_), PF_Err_NONE);
  EXPECT_TRUE(host_.HostLedger().Clean()) << host_.HostLedger().Report();
}

TEST_F(LedgerTest, UnknownSuiteIsRefusedWithoutViolation) {
  Script script = [](const Call& call) {
    // Starts as a recognisable non-null address. If the refused acquisition wrote to it, the
    // script would return a different error and the test would fail.
    const void* table = &call;
    const SPErr err = call.in->pica_basicP->AcquireSuite(kPFHandleSuite, 1, &table);
    return table == &call ? err : PF_Err_INTERNAL_STRUCT_DAMAGED;
  };
  EXPECT_EQ(Run(script), SUITE_NOT_FOUND);
  EXPECT_TRUE(host_.HostLedger().Clean()) << host_.HostLedger().Report();
}

}  // namespace
}  // namespace tavik::inprocess::testing

namespace tavik::inprocess::testing {
namespace {

// A check-out belongs to its command: the module's record is gone when the command ends.
TEST_F(LedgerTest, CheckoutCannotOutliveItsCommand) {
  SetUpTestParams();
  // Lives outside both scripts so that the second command can present the record the first one
  // checked out.
  PF_ParamDef kept{};
  Run([&](const Call& call) {
    return call.in->inter.checkout_param(call.in->effect_ref, 3, 0, 1, 30, &kept);
  });
  const PF_Err late = Run(
      [&](const Call& call) { return call.in->inter.checkin_param(call.in->effect_ref, &kept); });
  EXPECT_EQ(late, PF_Err_BAD_CALLBACK_PARAM);
  // The refused check-in does not settle the leak: param 3 still counts as held. The single
  // violation below is the late check-in; the leak itself is not counted as one.
  EXPECT_EQ(host_.HostLedger().HeldOf(Holding::PARAM_CHECKOUT, "param 3"), 1u);
  EXPECT_EQ(host_.HostLedger().Violations().size(), 1u) << host_.HostLedger().Report();
}

}  // namespace
}  // namespace tavik::inprocess::testing
