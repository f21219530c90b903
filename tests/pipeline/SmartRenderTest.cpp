// Smart render and the classic render through entryPointFunc: the host calls each makes, in
// order, and the answer to every failure the host can produce.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ModuleFixture.h"

namespace tavik {
namespace {

using Names = std::vector<std::string>;

// The parameter trace of a render in which nothing fails: indices 1 to 5 in turn, each checked in
// before the next is checked out.
const Names PARAM_CALLS{"checkout_param", "checkin_param", "checkout_param", "checkin_param",
                        "checkout_param", "checkin_param", "checkout_param", "checkin_param",
                        "checkout_param", "checkin_param"};

// Joins trace fragments in the order given, so an expected trace can splice PARAM_CALLS between
// the calls before and after it.
Names Concat(std::initializer_list<Names> parts) {
  Names all;
  for (const Names& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

class SmartRenderTest : public ModuleTest {
 protected:
  // Has the same depth and 7 x 5 size as output_, so a plain copy of it can be compared pixel for
  // pixel.
  HostWorld input_ =
      PatternWorld(PixelDepth::BITS_8, 7, 5, [](A_long x, A_long) { return x == 3; });
  HostWorld output_ = HostWorld(PixelDepth::BITS_8, 7, 5);
  // Must stay declared below output_: members initialise in declaration order, and this clone
  // records the output before a render can touch it.
  HostWorld untouched_ = output_.Clone();
};

// With amount 0 the host's copy is the whole result, so the trace must end at "copy".
TEST_F(SmartRenderTest, AmountZeroChecksOutCopiesAndAsksForNoHandle) {
  SetParams(Params{0.0});
  ASSERT_EQ(SmartRender(Frame(input_, output_)), PF_Err_NONE);
  EXPECT_EQ(CallNames(),
            Concat({{"checkout_layer_pixels", "checkout_output"}, PARAM_CALLS, {"copy"}}));
  EXPECT_TRUE(SamePixels(input_, output_));
  const auto times = host_.HostLedger().CallsNamed("checkout_param");
  for (std::size_t i = 0; i < times.size(); ++i) {
    // The ledger position counts from 0 and parameter indices from 1, so the first entry must read
    // "index=1 time=0 step=1 scale=30". The trace check above already fixes the number of entries
    // at five.
    EXPECT_EQ(times[i].args, "index=" + std::to_string(i + 1) + " time=0 step=1 scale=30");
  }
  EXPECT_EQ(host_.HostLedger().CallsNamed("checkout_layer_pixels").at(0).args, "id=0");
}

TEST_F(SmartRenderTest, BlurredFrameHandlesEachBufferThroughItsOwnSuiteScope) {
  ASSERT_EQ(SmartRender(Frame(input_, output_)), PF_Err_NONE);
  Names handle_calls;
  for (const auto& call : host_.HostLedger().Calls()) {
    // rfind with start position 0 can match only at the beginning, which makes this a prefix test.
    // It drops the suite calls and check-outs and keeps the handle calls.
    if (call.name.rfind("host_", 0) == 0) handle_calls.push_back(call.name + " " + call.args);
  }
  // 7 x 5 pixels: planes of 105 floats, the mask of 35 bytes; amount 5 repeat 2: 6 taps.
  const Names expected{"host_new_handle size=420 -> handle#1",
                       "host_new_handle size=420 -> handle#2",
                       "host_new_handle size=24 -> handle#3",
                       "host_new_handle size=35 -> handle#4",
                       "host_lock_handle handle#1",
                       "host_lock_handle handle#2",
                       "host_lock_handle handle#3",
                       "host_lock_handle handle#4",
                       "host_unlock_handle handle#2",
                       "host_unlock_handle handle#1",
                       "host_unlock_handle handle#3",
                       "host_unlock_handle handle#4",
                       "host_dispose_handle handle#2",
                       "host_dispose_handle handle#1",
                       "host_dispose_handle handle#3",
                       "host_dispose_handle handle#4"};
  // A float takes 4 bytes, so each plane is 105 * 4 = 420 and the taps are 6 * 4 = 24. All four
  // handles exist before the first lock, and all are unlocked before the first disposal. The
  // second plane goes back before the first, in both the unlocks and the disposals.
  EXPECT_EQ(handle_calls, expected);
  // Each handle call sits between its own acquisition and release of the suite.
  const auto& calls = host_.HostLedger().Calls();
  // Walks the unfiltered ledger, because the neighbours of a handle call are the suite calls that
  // the filtered list left out.
  for (std::size_t i = 0; i < calls.size(); ++i) {
    if (calls[i].name.rfind("host_", 0) != 0) continue;
    // These two are assertions because the lines below index i - 1 and i + 1; at i = 0 the
    // unsigned subtraction would wrap around.
    ASSERT_GT(i, 0u);
    ASSERT_LT(i + 1, calls.size());
    EXPECT_EQ(calls[i - 1].name + " " + calls[i - 1].args, "AcquireSuite PF Handle Suite v2");
    EXPECT_EQ(calls[i + 1].name + " " + calls[i + 1].args, "ReleaseSuite PF Handle Suite v2");
  }
  // Four handles times four operations (new, lock, unlock, dispose) make 16. The loop above looks
  // only beside handle calls, so this count is what catches an acquisition with no handle call in
  // it.
  EXPECT_EQ(host_.HostLedger().CountOf("AcquireSuite"), 16u);
}

TEST_F(SmartRenderTest, FailuresEndTheCommandWithTheHostsError) {
  // Every case injects this value and expects it back, so replacing the host's error with one of
  // the module's own fails the test.
  constexpr PF_Err CODE = 37;
  struct Case {
    const char* name;
    std::function<void(inprocess::FaultPlan&)> inject;
    Names calls;
    bool output_written;
  };
  // Each trace stops at the failing call, except for parameter 3. There, 1 and 2 are checked out
  // and in, the check-out of 3 fails, and three check-ins follow in a row. That makes five
  // check-ins for three check-outs: the remaining parameters are checked in although 4 and 5 were
  // never checked out.
  const Case cases[] = {
      {"input check-out",
       [](auto& f) { f.Fail("checkout_layer_pixels", CODE); },
       {"checkout_layer_pixels"},
       false},
      {"output check-out",
       [](auto& f) { f.Fail("checkout_output", CODE); },
       {"checkout_layer_pixels", "checkout_output"},
       false},
      {"parameter 3", [](auto& f) { f.Fail("checkout_param", CODE, 0, "3"); },
       Concat({{"checkout_layer_pixels", "checkout_output", "checkout_param", "checkin_param",
                "checkout_param", "checkin_param", "checkout_param", "checkin_param",
                "checkin_param", "checkin_param"}}),
       false},
      {"copy", [](auto& f) { f.Fail("copy", CODE); },
       Concat({{"checkout_layer_pixels", "checkout_output"}, PARAM_CALLS, {"copy"}}), false},
  };
  for (const Case& c : cases) {
    HostWorld output(PixelDepth::BITS_8, 7, 5);
    // Faults stay armed until cleared; without this, the failure of the previous case would end
    // the render first.
    host_.Faults().Clear();
    c.inject(host_.Faults());
    EXPECT_EQ(SmartRender(Frame(input_, output)), CODE) << c.name;
    EXPECT_EQ(CallNames(), c.calls) << c.name;
    EXPECT_TRUE(SamePixels(untouched_, output)) << c.name;
    EXPECT_EQ(host_.HostLedger().CountOf("host_new_handle"), 0u) << c.name;
    EXPECT_TRUE(host_.HostLedger().Clean()) << c.name << "\n" << host_.HostLedger().Report();
  }
}

TEST_F(SmartRenderTest, UnknownDepthChecksOutAndLeavesTheOutput) {
  FrameSetup frame = Frame(input_, output_);
  // A depth the module does not render is no error to the host. The render ends after the two
  // layer check-outs, before any parameter is read.
  frame.bitdepth = 12;
  EXPECT_EQ(SmartRender(frame), PF_Err_NONE);
  EXPECT_EQ(CallNames(), (Names{"checkout_layer_pixels", "checkout_output"}));
  EXPECT_TRUE(SamePixels(untouched_, output_));
}

TEST_F(SmartRenderTest, MissingWorldAfterCheckoutIsLeftAlone) {
  for (const char* call : {"checkout_layer_pixels", "checkout_output"}) {
    host_.Faults().Clear();
    // Unlike Fail, this leaves the call successful and takes away only its result, so the module
    // has to notice the null world itself.
    host_.Faults().NullResult(call);
    EXPECT_EQ(SmartRender(Frame(input_, output_)), PF_Err_NONE) << call;
    EXPECT_EQ(host_.HostLedger().CountOf("copy"), 0u) << call;
    EXPECT_EQ(host_.HostLedger().CountOf("host_new_handle"), 0u) << call;
    EXPECT_TRUE(SamePixels(untouched_, output_)) << call;
  }
}

// A host that hands out no handle (or no lock) at any of the eight set-up steps: the frame keeps
// the host's copy of the input, nothing is written through a missing buffer, and whatever was
// obtained goes back.
TEST_F(SmartRenderTest, MissingHandleLeavesTheHostsCopy) {
  for (const char* call : {"host_new_handle", "host_lock_handle"}) {
    for (int nth = 1; nth <= 4; ++nth) {
      // A fresh output each time, since every pass ends with the input copied into it and a reused
      // one would already match.
      HostWorld output(PixelDepth::BITS_8, 7, 5);
      host_.Faults().Clear();
      host_.Faults().NullResult(call, nth);
      EXPECT_EQ(SmartRender(Frame(input_, output)), PF_Err_NONE) << call << " " << nth;
      EXPECT_TRUE(SamePixels(input_, output)) << call << " " << nth;
      const bool new_failed = std::string(call) == "host_new_handle";
      // Buffers are obtained one after another, all allocations before all locks. If the third
      // allocation gives nothing, the 2 earlier handles are disposed and none was locked. If the
      // third lock gives nothing, all 4 handles are disposed but only the 2 that were locked are
      // unlocked.
      EXPECT_EQ(host_.HostLedger().CountOf("host_dispose_handle"), new_failed ? nth - 1u : 4u);
      EXPECT_EQ(host_.HostLedger().CountOf("host_unlock_handle"), new_failed ? 0u : nth - 1u);
      EXPECT_TRUE(host_.HostLedger().Clean()) << call << " " << nth << host_.HostLedger().Report();
    }
  }
}

// A suite refused in the middle of the buffers' life: the command fails with the entry point's
// error and every handle obtained before goes back to the host.
TEST_F(SmartRenderTest, SuiteRefusedMidFrameReleasesEveryHandle) {
  // Each handle operation acquires the suite once, so these positions fall on the first and third
  // allocation (1, 3), the first lock (5), the first unlock (9) and the first disposal (13). The
  // last two refuse the suite while buffers are already being given back.
  for (int nth : {1, 3, 5, 9, 13}) {
    host_.Faults().Clear();
    host_.Faults().Fail("AcquireSuite", inprocess::SUITE_NOT_FOUND, nth, "PF Handle Suite v2");
    // Errors from the host's callbacks pass through unchanged, but a refused suite does not:
    // SUITE_NOT_FOUND must not reach the caller.
    EXPECT_EQ(SmartRender(Frame(input_, output_)), PF_Err_INTERNAL_STRUCT_DAMAGED) << nth;
    EXPECT_EQ(host_.Handles().LiveCount(), 0u) << nth;
    EXPECT_TRUE(host_.HostLedger().Clean()) << nth << host_.HostLedger().Report();
  }
}

TEST_F(SmartRenderTest, NullBasicSuiteFailsAfterTheCheckouts) {
  ASSERT_EQ(host_.SmartPreRender(Frame(input_, output_)), PF_Err_NONE);
  // This test drives host_ step by step, so it drops the pre-render's calls itself to leave only
  // those of the render in the trace.
  host_.HostLedger().ClearCalls();
  // Set only after the pre-render, which therefore still runs with a valid suite pointer.
  host_.SetInDataEdit([](PF_InData& in) { in.pica_basicP = nullptr; });
  EXPECT_EQ(host_.SmartRender(Frame(input_, output_)), PF_Err_INTERNAL_STRUCT_DAMAGED);
  // No parameter call follows, so the null pointer ends the command before the parameters are
  // read.
  EXPECT_EQ(CallNames(), (Names{"checkout_layer_pixels", "checkout_output"}));
  EXPECT_TRUE(SamePixels(untouched_, output_));
}

// A check-in the host refuses leaves its check-out with the host, by the host's own rule, so
// these cases end with a check-out outstanding.
class CheckinFailureTest : public SmartRenderTest {
 protected:
  // Replaces the inherited TearDown entirely, so whatever it does at the end of other tests is
  // skipped here.
  void TearDown() override {}
};

TEST_F(CheckinFailureTest, FirstErrorIsReturnedAndEveryParameterIsCheckedIn) {
  struct Case {
    const char* failing_checkout;  // subject of the failing checkout_param, or ""
    const char* failing_checkin;
    PF_Err expected;
    std::size_t checkouts;
  };
  // The check-out fails with 21 and the check-in with 22, so the returned code tells which error
  // was kept. In the last case, parameter 1 passes, the check-out of 2 fails with 21, and the
  // later check-in of 3 fails with 22 without replacing it. Once an error is held, no further
  // parameter is checked out.
  const Case cases[] = {
      {"", "4", 22, 4},   // reported: everything before succeeded
      {"2", "1", 22, 1},  // the check-in of 1 fails before parameter 2 is checked out
      {"2", "3", 21, 2},  // the failing check-out came first
  };
  for (const Case& c : cases) {
    host_.Faults().Clear();
    if (*c.failing_checkout != '\0')
      host_.Faults().Fail("checkout_param", 21, 0, c.failing_checkout);
    host_.Faults().Fail("checkin_param", 22, 0, c.failing_checkin);
    EXPECT_EQ(SmartRender(Frame(input_, output_)), c.expected) << c.failing_checkin;
    EXPECT_EQ(host_.HostLedger().CountOf("checkout_param"), c.checkouts) << c.failing_checkin;
    // Five in every case, however few parameters were checked out: an error stops the check-outs
    // but not the check-ins.
    EXPECT_EQ(host_.HostLedger().CountOf("checkin_param"), 5u) << c.failing_checkin;
    EXPECT_EQ(host_.HostLedger().CountOf("copy"), 0u) << c.failing_checkin;
  }
}

class ClassicRenderTest : public ModuleTest {};

TEST_F(ClassicRenderTest, ReadsTheParameterArrayAndAlwaysRendersTheCurrentMode) {
  for (const PixelDepth depth : {PixelDepth::BITS_8, PixelDepth::BITS_16}) {
    HostWorld input = PatternWorld(depth, 9, 6, [](A_long x, A_long y) { return x == y; });
    SetParams(Params{4.0, 100 << 16, 2, 2, 0});
    const HostWorld current = SmartBlur(input);
    // Only the last parameter changes. It stays at 1 for the classic render below, which must
    // still produce the image made with 0.
    SetParams(Params{4.0, 100 << 16, 2, 2, 1});
    const HostWorld legacy = SmartBlur(input);
    // If both modes gave the same image for this input, the comparison below could not tell which
    // one was rendered.
    ASSERT_FALSE(current.SamePixels(legacy));

    HostWorld output(depth, 9, 6);
    // The SmartBlur calls above may have logged parameter calls, which would spoil the zero counts
    // below.
    host_.HostLedger().ClearCalls();
    EXPECT_EQ(host_.Render(Frame(input, output)), PF_Err_NONE);
    EXPECT_TRUE(SamePixels(current, output)) << "depth " << int(depth);
    EXPECT_EQ(host_.HostLedger().CountOf("checkout_param"), 0u);
    EXPECT_EQ(host_.HostLedger().CountOf("checkin_param"), 0u);
  }
}

TEST_F(ClassicRenderTest, CopyFailureAndNullBasicSuite) {
  HostWorld input = PatternWorld(PixelDepth::BITS_8, 4, 4);
  HostWorld output(PixelDepth::BITS_8, 4, 4);
  host_.Faults().Fail("copy", 9);
  EXPECT_EQ(host_.Render(Frame(input, output)), 9);
  EXPECT_EQ(host_.HostLedger().CountOf("host_new_handle"), 0u);
  host_.Faults().Clear();
  host_.HostLedger().ClearCalls();
  host_.SetInDataEdit([](PF_InData& in) { in.pica_basicP = nullptr; });
  EXPECT_EQ(host_.Render(Frame(input, output)), PF_Err_INTERNAL_STRUCT_DAMAGED);
  // The classic render notices the null pointer before making any host call, whereas the smart
  // render has checked out both layers by then.
  EXPECT_TRUE(host_.HostLedger().Calls().empty());
}

}  // namespace
}  // namespace tavik
