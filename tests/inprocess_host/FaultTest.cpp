// Failure injection: named calls fail with a code, on every or on the n-th occurrence, or hand
// back null, and a failed call leaves nothing behind.
#include <gtest/gtest.h>

#include <vector>

#include "ScriptedModule.h"

namespace tavik::inprocess::testing {
namespace {

// Every test starts with the parameters set up. The worlds are 16-bit and only 3 x 2, enough for
// the smart frame and the copy below.
class FaultTest : public ScriptedHostTest {
 protected:
  void SetUp() override { SetUpTestParams(); }

  // Checks out each index in turn (checking in what succeeded) and answers the results.
  std::vector<PF_Err> CheckOut(const std::vector<PF_ParamIndex>& indices) {
    std::vector<PF_Err> results;
    Run([&](const Call& call) {
      for (PF_ParamIndex index : indices) {
        PF_ParamDef def{};
        // Results are kept in call order, so each position in the answer belongs to the index at
        // the same position in the list.
        results.push_back(
            call.in->inter.checkout_param(call.in->effect_ref, index, 0, 1, 30, &def));
        call.in->inter.checkin_param(call.in->effect_ref, &def);
      }
      return PF_Err_NONE;
    });
    return results;
  }

  HostWorld input_{PixelDepth::BITS_16, 3, 2};
  HostWorld output_{PixelDepth::BITS_16, 3, 2};
  FrameSetup frame_ = FrameOf(&input_, &output_);
};

TEST_F(FaultTest, FailsOnlyTheNthOccurrence) {
  // Occurrences count from 1, so the third check-out fails, which here is also index 3; the fourth
  // and fifth succeed again.
  host_.Faults().Fail("checkout_param", PF_Err_OUT_OF_MEMORY, 3);
  EXPECT_EQ(CheckOut({1, 2, 3, 4, 5}), (std::vector<PF_Err>{0, 0, PF_Err_OUT_OF_MEMORY, 0, 0}));
  EXPECT_TRUE(host_.HostLedger().Clean()) << host_.HostLedger().Report();
  // The failed call is recorded like the others, with the injected code as its result. This list
  // counts from 0, so the third call is at [2].
  EXPECT_EQ(host_.HostLedger().CallsNamed("checkout_param")[2].result, PF_Err_OUT_OF_MEMORY);
}

TEST_F(FaultTest, SubjectNarrowsTheFaultToOneParameter) {
  // Occurrence 0 means every matching call, and the subject "2" limits the fault to that parameter
  // index: {2, 3, 2, 1} gives 6, 0, 6, 0.
  host_.Faults().Fail("checkout_param", 6, 0, "2");
  EXPECT_EQ(CheckOut({2, 3, 2, 1}), (std::vector<PF_Err>{6, 0, 6, 0}));
  host_.Faults().Clear();
  EXPECT_EQ(CheckOut({2}), (std::vector<PF_Err>{0}));
}

TEST_F(FaultTest, SuiteRefusedOrHandedBackNull) {
  host_.Faults().RefuseSuite(kPFANSISuite, 1);
  host_.Faults().NullSuite(kPFHandleSuite, 2);
  // Any non-null address would do. It tells a pointer that was left untouched from one that was
  // set to null, which is the difference between the two faults.
  const void* sentinel = &frame_;
  const void* ansi = sentinel;
  const void* handles = sentinel;
  const void* effects = nullptr;
  SPErr ansi_err = -1, handles_err = -1, effects_err = -1;
  Run([&](const Call& call) {
    ansi_err = call.in->pica_basicP->AcquireSuite(kPFANSISuite, 1, &ansi);
    handles_err = call.in->pica_basicP->AcquireSuite(kPFHandleSuite, 2, &handles);
    // A suite without a fault acts as the control: the faults must stay with the name and version
    // they were given for. It is also the only one really acquired, hence the single release.
    effects_err = call.in->pica_basicP->AcquireSuite(kAEGPEffectSuite, 3, &effects);
    return call.in->pica_basicP->ReleaseSuite(kAEGPEffectSuite, 3);
  });
  EXPECT_EQ(ansi_err, SUITE_NOT_FOUND);
  EXPECT_EQ(ansi, sentinel);  // a refusal writes nothing
  EXPECT_EQ(handles_err, PF_Err_NONE);
  EXPECT_EQ(handles, nullptr);
  EXPECT_EQ(effects_err, PF_Err_NONE);
  EXPECT_NE(effects, nullptr);
  // Neither the refused nor the null suite counts as acquired.
  EXPECT_TRUE(host_.HostLedger().Clean()) << host_.HostLedger().Report();
}

// The faulted call, whose name also becomes the test name, and which of the two world pointers
// should come back null.
struct WorldFault {
  const char* call;
  bool input_null;
  bool output_null;
};

void PrintTo(const WorldFault& fault, std::ostream* os) { *os << fault.call; }

class NullWorlds : public FaultTest, public ::testing::WithParamInterface<WorldFault> {};

TEST_P(NullWorlds, CheckoutSucceedsWithoutAWorld) {
  // Unlike Fail, this lets the call report success while the pointer it hands back is null.
  host_.Faults().NullResult(GetParam().call);
  PF_EffectWorld* input = nullptr;
  PF_EffectWorld* output = nullptr;
  PF_Err input_err = -1, output_err = -1;
  SetScript([&](const Call& call) -> PF_Err {
    if (call.cmd == PF_Cmd_SMART_PRE_RENDER) {
      auto* extra = static_cast<PF_PreRenderExtra*>(call.extra);
      PF_CheckoutResult result{};
      // Id 0 has to be checked out here, otherwise the render's request for its pixels would be
      // refused before the null fault could show.
      return extra->cb->checkout_layer(call.in->effect_ref, 0, 0, &extra->input->output_request, 0,
                                       1, 30, &result);
    }
    auto* extra = static_cast<PF_SmartRenderExtra*>(call.extra);
    input_err = extra->cb->checkout_layer_pixels(call.in->effect_ref, 0, &input);
    output_err = extra->cb->checkout_output(call.in->effect_ref, &output);
    return PF_Err_NONE;
  });
  ASSERT_EQ(host_.SmartFrame(frame_), PF_Err_NONE);
  EXPECT_EQ(input_err, PF_Err_NONE);
  EXPECT_EQ(output_err, PF_Err_NONE);
  // Comparing two booleans lets one body serve both cases. The world that is not faulted must
  // still arrive with its real data, so a fault on one call cannot leak into the other.
  EXPECT_EQ(input == nullptr, GetParam().input_null);
  EXPECT_EQ(output == nullptr, GetParam().output_null);
  if (input != nullptr) {
    EXPECT_EQ(input->data, input_.Layer()->data);
  }
  if (output != nullptr) {
    EXPECT_EQ(output->data, output_.Layer()->data);
  }
}

INSTANTIATE_TEST_SUITE_P(Worlds, NullWorlds,
                         ::testing::Values(WorldFault{"checkout_layer_pixels", true, false},
                                           WorldFault{"checkout_output", false, true}),
                         [](const auto& fault) { return std::string(fault.param.call); });

TEST_F(FaultTest, HandleFaults) {
  host_.Faults().NullResult("host_new_handle", 1);
  host_.Faults().Fail("host_lock_handle", PF_Err_OUT_OF_MEMORY, 1);
  host_.Handles().SetLimit(100);
  void* marker = nullptr;
  // The pointers expected to end up null start out non-null, and those expected to be valid start
  // null; third is the exception, starting null already.
  PF_Handle first = &marker, second = nullptr, third = nullptr;
  void* first_lock = &marker;
  void* second_lock = nullptr;
  Run([&](const Call& call) {
    const auto& suite = Need<PF_HandleSuite1>(call, kPFHandleSuite, 2);
    first = suite.host_new_handle(10);  // null: the injected fault
    second = suite.host_new_handle(10);
    // The 10 bytes of second are still held, so this request would bring the total to 101.
    third = suite.host_new_handle(91);            // null: past the limit of 100 bytes
    first_lock = suite.host_lock_handle(second);  // null: the injected fault
    second_lock = suite.host_lock_handle(second);
    // One unlock is enough, because the failed lock before it did not count as a lock; a leftover
    // would keep the ledger from being clean.
    suite.host_unlock_handle(second);
    suite.host_dispose_handle(second);
    return call.in->pica_basicP->ReleaseSuite(kPFHandleSuite, 2);
  });
  EXPECT_EQ(first, nullptr);
  EXPECT_NE(second, nullptr);
  EXPECT_EQ(third, nullptr);
  EXPECT_EQ(first_lock, nullptr);
  EXPECT_NE(second_lock, nullptr);
  // Only the one successful allocation counts towards the peak; neither the null fault nor the
  // request over the limit adds to it.
  EXPECT_EQ(host_.Handles().PeakBytes(), 10u);
  EXPECT_TRUE(host_.HostLedger().Clean()) << host_.HostLedger().Report();
}

TEST_F(FaultTest, EffectReferenceFaults) {
  AEGP_EffectRefH effect = reinterpret_cast<AEGP_EffectRefH>(&frame_);
  A_Err first = -1, second = -1;
  host_.Faults().Fail("AEGP_GetNewEffectForEffect", 6, 1);
  // Both faults count occurrences of the same call, and the failed first call counts too, so this
  // one applies to the second.
  host_.Faults().NullResult("AEGP_GetNewEffectForEffect", 2);
  Run([&](const Call& call) {
    const auto& pf = Need<AEGP_PFInterfaceSuite1>(call, kAEGPPFInterfaceSuite, 1);
    first = pf.AEGP_GetNewEffectForEffect(0, call.in->effect_ref, &effect);
    EXPECT_EQ(effect, reinterpret_cast<AEGP_EffectRefH>(&frame_));  // untouched by the failure
    second = pf.AEGP_GetNewEffectForEffect(0, call.in->effect_ref, &effect);
    return call.in->pica_basicP->ReleaseSuite(kAEGPPFInterfaceSuite, 1);
  });
  EXPECT_EQ(first, 6);
  EXPECT_EQ(second, PF_Err_NONE);
  EXPECT_EQ(effect, nullptr);
  // Neither call produced a reference, so there is nothing to dispose of and the ledger is clean
  // with only the suite released.
  EXPECT_TRUE(host_.HostLedger().Clean()) << host_.HostLedger().Report();
}

// An injected failure means the host did nothing: a release that fails releases nothing, a copy
// that fails copies nothing.
TEST_F(FaultTest, FailedCallsHaveNoEffect) {
  host_.Faults().Fail("ReleaseSuite", 3);
  host_.Faults().Fail("copy", 7);
  // All four channels are non-zero, so a copy that went ahead despite the error would leave a
  // non-zero red in the output pixel.
  input_.Set(1, 1, {100, 200, 300, 400});
  PF_Err release_err = -1, copy_err = -1;
  Run(
      [&](const Call& call) {
        Need<PF_ANSICallbacksSuite1>(call, kPFANSISuite, 1);
        release_err = call.in->pica_basicP->ReleaseSuite(kPFANSISuite, 1);
        copy_err = call.in->utils->copy(call.in->effect_ref, input_.Layer(), output_.Layer(),
                                        nullptr, nullptr);
        return PF_Err_NONE;
      },
      &frame_);
  EXPECT_EQ(release_err, 3);
  EXPECT_EQ(copy_err, 7);
  // The suite still counts as held once: the failed release did not lower the count.
  EXPECT_EQ(host_.HostLedger().HeldOf(Holding::SUITE, "PF ANSI Suite v1"), 1u);
  EXPECT_EQ(output_.Get(1, 1).red, 0.0);
}

}  // namespace
}  // namespace tavik::inprocess::testing
