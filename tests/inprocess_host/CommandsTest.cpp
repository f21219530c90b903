// The records each command hands the module, and the smart render protocol between pre-render and
// render, as seen by a scripted module.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ScriptedModule.h"

namespace tavik::inprocess::testing {
namespace {

// All four edges must match exactly, so two empty rects with different edges count as different.
// That matters for the disjoint case below, where only {0, 0, 0, 0} is accepted.
bool SameRect(const PF_LRect& a, const PF_LRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class CommandsTest : public ScriptedHostTest {
 protected:
  // The last argument is row padding in bytes: the stride becomes 100 * 4 + 4 = 404, so the
  // rowbytes check further down cannot be met by a tightly packed 400.
  HostWorld input_{PixelDepth::BITS_8, 100, 80, 4};
  HostWorld output_{PixelDepth::BITS_8, 100, 80};
  // Declared after the worlds because members are initialised in declaration order, so FrameOf
  // receives worlds that are already constructed.
  FrameSetup frame_ = FrameOf(&input_, &output_);
};

TEST_F(CommandsTest, SmartFrameHandsOverTheFrame) {
  frame_.time = {48, 2, 24};
  frame_.downsample_x = {1, 2};
  frame_.downsample_y = {1, 4};
  // Only the width is overridden. Both commands must then report 200 beside the world's own height
  // of 80, while the requested rect stays at the world's 100 x 80.
  frame_.layer_width = 200;
  PF_InData pre_in{}, render_in{};
  PF_PreRenderInput pre_input{};
  PF_SmartRenderInput render_input{};
  int marker = 0;
  // Runs once for each of the two commands and copies the records by value, so the checks after
  // SmartFrame do not depend on the command's pointers staying valid.
  SetScript([&](const Call& call) {
    if (call.cmd == PF_Cmd_SMART_PRE_RENDER) {
      pre_in = *call.in;
      auto* extra = static_cast<PF_PreRenderExtra*>(call.extra);
      pre_input = *extra->input;
      // The address of a local serves as a token nobody else can produce; the render must receive
      // this very pointer, which shows that the host carries it from one command to the next.
      extra->output->pre_render_data = &marker;
    } else {
      render_in = *call.in;
      render_input = *static_cast<PF_SmartRenderExtra*>(call.extra)->input;
    }
    return PF_Err_NONE;
  });
  ASSERT_EQ(host_.SmartFrame(frame_), PF_Err_NONE);
  for (const PF_InData& in : {pre_in, render_in}) {
    EXPECT_EQ(in.current_time, 48);
    EXPECT_EQ(in.time_step, 2);
    EXPECT_EQ(in.time_scale, 24u);
    EXPECT_EQ(in.downsample_x.den, 2u);
    EXPECT_EQ(in.downsample_y.den, 4u);
    EXPECT_EQ(in.width, 200);
    EXPECT_EQ(in.height, 80);
    EXPECT_EQ(in.effect_ref, host_.EffectRef());
    EXPECT_EQ(in.pica_basicP, host_.BasicSuite());
  }
  EXPECT_TRUE(SameRect(pre_input.output_request.rect, {0, 0, 100, 80}));
  EXPECT_EQ(pre_input.bitdepth, 8);
  EXPECT_TRUE(SameRect(render_input.output_request.rect, {0, 0, 100, 80}));
  EXPECT_EQ(render_input.pre_render_data, &marker);
}

// One request rect and the rect expected back, which is checked against both result_rect and
// max_result_rect.
struct LayerRequest {
  const char* name;
  PF_LRect request;
  PF_LRect result;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failure messages
// instead of the raw bytes.
void PrintTo(const LayerRequest& r, std::ostream* os) { *os << r.name; }

class LayerCheckouts : public CommandsTest, public ::testing::WithParamInterface<LayerRequest> {};

// checkout_layer delivers the part of the 100 x 80 layer that the request covers.
TEST_P(LayerCheckouts, ResultIsTheLayerWithinTheRequest) {
  PF_CheckoutResult result{};
  // Filled with a non-zero pattern so that a member checkout_layer forgets to write is noticed. In
  // a zeroed record, solid and the two empty-rect cases would pass without any write.
  std::memset(&result, 0x5A, sizeof result);
  SetScript([&](const Call& call) {
    auto* extra = static_cast<PF_PreRenderExtra*>(call.extra);
    PF_RenderRequest request = extra->input->output_request;
    request.rect = GetParam().request;
    // The check-out's error becomes the result of the command, so a refused check-out stops the
    // test at the ASSERT below, before result is read.
    return extra->cb->checkout_layer(call.in->effect_ref, 0, 0, &request, 0, 1, 30, &result);
  });
  ASSERT_EQ(host_.SmartPreRender(frame_), PF_Err_NONE);
  EXPECT_TRUE(SameRect(result.result_rect, GetParam().result));
  EXPECT_TRUE(SameRect(result.max_result_rect, GetParam().result));
  EXPECT_EQ(result.solid, 0);
  const std::string args = host_.HostLedger().CallsNamed("checkout_layer")[0].Arguments();
  // rfind with position 0 can only match at the very start, so this is a prefix test; what follows
  // "rect=" is left open because it varies with the case.
  EXPECT_EQ(args.rfind("index=0 id=0 rect=", 0), 0u) << args;
}

// Each edge is clamped to the layer: straddling {90, -5, 120, 10} gives left 90, top max(-5, 0) =
// 0, right min(120, 100) = 100 and bottom 10. For disjoint, clamping alone would leave left 200
// beyond right 100, so the expected answer is the all-zero rect instead of an inverted one.
INSTANTIATE_TEST_SUITE_P(
    Requests, LayerCheckouts,
    ::testing::Values(LayerRequest{"whole", {0, 0, 100, 80}, {0, 0, 100, 80}},
                      LayerRequest{"beyond", {-20, -20, 200, 200}, {0, 0, 100, 80}},
                      LayerRequest{"inside", {10, 10, 50, 50}, {10, 10, 50, 50}},
                      LayerRequest{"straddling", {90, -5, 120, 10}, {90, 0, 100, 10}},
                      LayerRequest{"disjoint", {200, 0, 300, 80}, {0, 0, 0, 0}},
                      LayerRequest{"empty", {0, 0, 0, 0}, {0, 0, 0, 0}}),
    [](const auto& request) { return std::string(request.param.name); });

// Pixels come only for check-out ids of the pre-render just before, and only during the render.
TEST_F(CommandsTest, LayerPixelsNeedThePreRenderCheckout) {
  // Starting at -1 separates a callback that was never reached from one that answered PF_Err_NONE.
  PF_Err id0 = -1, id1 = -1;
  PF_EffectWorld* pixels = nullptr;
  SetScript([&](const Call& call) -> PF_Err {
    if (call.cmd == PF_Cmd_SMART_PRE_RENDER) {
      auto* extra = static_cast<PF_PreRenderExtra*>(call.extra);
      PF_CheckoutResult result{};
      return extra->cb->checkout_layer(call.in->effect_ref, 0, 0, &extra->input->output_request, 0,
                                       1, 30, &result);
    }
    auto* extra = static_cast<PF_SmartRenderExtra*>(call.extra);
    // Id 1 was never checked out and must be refused. It is asked first because both calls share
    // the pixels pointer, so what remains there afterwards comes from the valid id 0.
    id1 = extra->cb->checkout_layer_pixels(call.in->effect_ref, 1, &pixels);
    id0 = extra->cb->checkout_layer_pixels(call.in->effect_ref, 0, &pixels);
    return PF_Err_NONE;
  });
  ASSERT_EQ(host_.SmartFrame(frame_), PF_Err_NONE);
  EXPECT_EQ(id1, PF_Err_BAD_CALLBACK_PARAM);
  EXPECT_EQ(id0, PF_Err_NONE);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(pixels->data, input_.Layer()->data);
  EXPECT_EQ(pixels->rowbytes, input_.RowBytes());
  EXPECT_EQ(pixels->width, 100);
  // What the module does to the record it got stays out of the host's world.
  pixels->width = 1;
  EXPECT_EQ(input_.Layer()->width, 100);
  // The single violation belongs to the refused id 1; the valid check-out of id 0 adds none.
  EXPECT_EQ(host_.HostLedger().Violations().size(), 1u) << host_.HostLedger().Report();

  // The render took the check-outs back: a second render without pre-render gets nothing.
  host_.HostLedger().ClearViolations();
  ASSERT_EQ(host_.SmartRender(frame_), PF_Err_NONE);
  EXPECT_EQ(id0, PF_Err_BAD_CALLBACK_PARAM);
  // The same script runs again and now both ids are refused, id 1 as before and id 0 because its
  // check-out is used up. Since the list was cleared first, the count is exactly two.
  EXPECT_EQ(host_.HostLedger().Violations().size(), 2u) << host_.HostLedger().Report();
}

// The callback tables are copied out of their commands and called from a later one. The function
// pointers still work then, so the host has to refuse by its own state, with an error and one
// violation for each call.
TEST_F(CommandsTest, RenderCallbacksOutsideTheirCommandAreRefused) {
  PF_PreRenderCallbacks pre{};
  PF_SmartRenderCallbacks render{};
  SetScript([&](const Call& call) {
    if (call.cmd == PF_Cmd_SMART_PRE_RENDER) {
      pre = *static_cast<PF_PreRenderExtra*>(call.extra)->cb;
    } else {
      render = *static_cast<PF_SmartRenderExtra*>(call.extra)->cb;
    }
    return PF_Err_NONE;
  });
  ASSERT_EQ(host_.SmartFrame(frame_), PF_Err_NONE);
  PF_Err late_layer = -1, late_output = -1;
  Run(
      [&](const Call& call) {
        PF_RenderRequest request{};
        PF_CheckoutResult result{};
        PF_EffectWorld* world = nullptr;
        // The index and id are the ones the other tests check out successfully, so it is the
        // moment of the call that gets it refused.
        late_layer = pre.checkout_layer(call.in->effect_ref, 0, 0, &request, 0, 1, 30, &result);
        late_output = render.checkout_output(call.in->effect_ref, &world);
        return PF_Err_NONE;
      },
      &frame_);
  EXPECT_EQ(late_layer, PF_Err_BAD_CALLBACK_PARAM);
  EXPECT_EQ(late_output, PF_Err_BAD_CALLBACK_PARAM);
  EXPECT_EQ(host_.HostLedger().Violations().size(), 2u) << host_.HostLedger().Report();
}

// Follows the output record both ways: the values preset in the frame must reach the module, and
// what the module writes must reach the caller's copy.
TEST_F(CommandsTest, PreRenderOutputStartsAsGivenAndComesBack) {
  frame_.pre_render_output.result_rect = {0, 0, 10, 10};
  frame_.pre_render_output.flags = 0x40;
  PF_PreRenderOutput seen{};
  SetScript([&](const Call& call) {
    auto* extra = static_cast<PF_PreRenderExtra*>(call.extra);
    // Has to be copied before the next line overwrites flags, or the preset 0x40 could no longer
    // be checked.
    seen = *extra->output;
    extra->output->flags = PF_RenderOutputFlag_RETURNS_EXTRA_PIXELS;
    return PF_Err_NONE;
  });
  PF_PreRenderOutput returned{};
  ASSERT_EQ(host_.SmartPreRender(frame_, &returned), PF_Err_NONE);
  EXPECT_TRUE(SameRect(seen.result_rect, {0, 0, 10, 10}));
  EXPECT_EQ(seen.flags, 0x40);
  EXPECT_EQ(returned.flags, PF_RenderOutputFlag_RETURNS_EXTRA_PIXELS);
}

// The depth of the worlds, an optional override for the smart render record, and the two
// expectations: bitdepth for the smart render and the deep flag for the classic one.
struct DepthCase {
  const char* name;
  PixelDepth depth;
  std::optional<A_short> asked;
  A_short bitdepth;
  A_long deep;
};

void PrintTo(const DepthCase& c, std::ostream* os) { *os << c.name; }

class RenderDepths : public ScriptedHostTest, public ::testing::WithParamInterface<DepthCase> {};

TEST_P(RenderDepths, SmartAndClassicRenderDescribeTheDepth) {
  // Eight bytes of padding keep rows aligned at every depth tested, and make the input stride
  // differ from the tight one, for example 3 * 4 + 8 = 20 at 8 bits.
  HostWorld input(GetParam().depth, 3, 2, 8);
  HostWorld output(GetParam().depth, 3, 2);
  FrameSetup frame = FrameOf(&input, &output);
  frame.bitdepth = GetParam().asked;
  A_short bitdepth = 0;
  SetScript([&](const Call& call) {
    // The script also runs for the pre-render, where extra points to a different type, so the cast
    // is valid only under this check.
    if (call.cmd == PF_Cmd_SMART_RENDER) {
      bitdepth = static_cast<PF_SmartRenderExtra*>(call.extra)->input->bitdepth;
    }
    return PF_Err_NONE;
  });
  ASSERT_EQ(host_.SmartFrame(frame), PF_Err_NONE);
  EXPECT_EQ(bitdepth, GetParam().bitdepth);

  // The classic render hands the input layer over as params[0] instead of through a check-out, so
  // the parameters are set up before it runs.
  SetUpTestParams();
  PF_LayerDef layer{}, out{};
  SetScript([&](const Call& call) {
    layer = call.params[0]->u.ld;
    out = *call.output;
    return PF_Err_NONE;
  });
  ASSERT_EQ(host_.Render(frame), PF_Err_NONE);
  EXPECT_EQ(layer.data, input.Layer()->data);
  EXPECT_EQ(layer.rowbytes, input.RowBytes());
  EXPECT_EQ(out.data, output.Layer()->data);
  EXPECT_EQ(out.world_flags & PF_WorldFlag_DEEP, GetParam().deep);
  EXPECT_EQ(layer.world_flags & PF_WorldFlag_DEEP, GetParam().deep);
}

// Only 16-bit worlds carry the deep flag; 32-bit ones do not. The asked_12 case shows that an
// explicit bitdepth wins over the depth of the world, which is 8 there. Case names become test
// name suffixes, so they must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Depths, RenderDepths,
    ::testing::Values(DepthCase{"8", PixelDepth::BITS_8, std::nullopt, 8, 0},
                      DepthCase{"16", PixelDepth::BITS_16, std::nullopt, 16, PF_WorldFlag_DEEP},
                      DepthCase{"32", PixelDepth::BITS_32, std::nullopt, 32, 0},
                      DepthCase{"asked_12", PixelDepth::BITS_8, A_short{12}, 12, 0}),
    [](const auto& depth) { return std::string(depth.param.name); });

TEST_F(CommandsTest, AboutReadsTheSprintfMessage) {
  SetScript([](const Call& call) {
    const auto& ansi = Need<PF_ANSICallbacksSuite1>(call, kPFANSISuite, 1);
    ansi.sprintf(call.out->return_msg, "%s v%d.%d.%d\r%s", "Name", 1, 2, 0, "Text");
    // The release is needed for the ledger to end clean, and its result doubles as the result of
    // the command.
    return call.in->pica_basicP->ReleaseSuite(kPFANSISuite, 1);
  });
  std::string message;
  ASSERT_EQ(host_.About(&message), PF_Err_NONE);
  EXPECT_EQ(message, "Name v1.2.0\rText");
  // The ledger keeps the format and the finished text, and writes the carriage return as \x0d in
  // both, while the message itself holds the real character.
  EXPECT_EQ(host_.HostLedger().CallsNamed("sprintf")[0].args,
            "format=\"%s v%d.%d.%d\\x0d%s\" -> \"Name v1.2.0\\x0dText\"");
  EXPECT_TRUE(host_.HostLedger().Clean()) << host_.HostLedger().Report();
}

TEST_F(CommandsTest, SprintfNeverPassesTheMessageBuffer) {
  const std::string long_text(300, 'x');
  A_long written = 0;
  SetScript([&](const Call& call) {
    const auto& ansi = Need<PF_ANSICallbacksSuite1>(call, kPFANSISuite, 1);
    // The return value is the number of characters stored, unlike C's snprintf, which would answer
    // 300 here.
    written = ansi.sprintf(call.out->return_msg, "%s", long_text.c_str());
    return call.in->pica_basicP->ReleaseSuite(kPFANSISuite, 1);
  });
  PF_OutData sentinel{};
  // With the record full of 0x33 bytes, a missing terminator would show as extra characters in the
  // message; a zeroed buffer would hide it.
  std::memset(&sentinel, 0x33, sizeof sentinel);
  host_.SetOutDataOnEntry(sentinel);
  std::string message;
  ASSERT_EQ(host_.About(&message), PF_Err_NONE);
  EXPECT_EQ(message, long_text.substr(0, PF_MAX_EFFECT_MSG_LEN));
  EXPECT_EQ(written, PF_MAX_EFFECT_MSG_LEN);
  ASSERT_EQ(host_.HostLedger().Violations().size(), 1u);
  // Cutting the text is still reported as a violation, and the report names the full length the
  // module tried to write.
  EXPECT_NE(host_.HostLedger().Violations()[0].find("300 characters"), std::string::npos);
}

// The sequence a module uses to hide a parameter's stream ends with the flag set on that
// parameter only, and every reference given back.
TEST_F(CommandsTest, UpdateParamsUICanHideAStream) {
  SetUpTestParams();
  SetScript([](const Call& call) {
    const auto& pf = Need<AEGP_PFInterfaceSuite1>(call, kAEGPPFInterfaceSuite, 1);
    const auto& effects = Need<AEGP_EffectSuite3>(call, kAEGPEffectSuite, 3);
    const auto& streams = Need<AEGP_StreamSuite2>(call, kAEGPStreamSuite, 7);
    const auto& dynamic = Need<AEGP_DynamicStreamSuite3>(call, kAEGPDynamicStreamSuite, 3);
    AEGP_EffectRefH effect = nullptr;
    AEGP_StreamRefH stream = nullptr;
    // Starts at -1 so that a getter that writes nothing is caught: the script then returns
    // PF_Err_INTERNAL_STRUCT_DAMAGED instead of success.
    AEGP_DynStreamFlags flags = -1;
    pf.AEGP_GetNewEffectForEffect(0, call.in->effect_ref, &effect);
    streams.AEGP_GetNewEffectStreamByIndex(0, effect, 2, &stream);
    dynamic.AEGP_GetDynamicStreamFlags(stream, &flags);
    dynamic.AEGP_SetDynamicStreamFlag(stream, AEGP_DynStreamFlag_HIDDEN, 0, 1);
    // Setting and clearing another bit must leave the hidden flag alone: the flags go from 2 to 2
    // | 8 = 10 and back to 2.
    dynamic.AEGP_SetDynamicStreamFlag(stream, 8, 0, 1);
    dynamic.AEGP_SetDynamicStreamFlag(stream, 8, 0, 0);
    streams.AEGP_DisposeStream(stream);
    call.in->pica_basicP->ReleaseSuite(kAEGPStreamSuite, 7);
    call.in->pica_basicP->ReleaseSuite(kAEGPDynamicStreamSuite, 3);
    call.in->pica_basicP->ReleaseSuite(kAEGPPFInterfaceSuite, 1);
    // Goes through the effect suite's table, which is why that suite is released last, after the
    // reference is disposed of.
    const PF_Err err = effects.AEGP_DisposeEffect(effect);
    call.in->pica_basicP->ReleaseSuite(kAEGPEffectSuite, 3);
    return flags == 0 ? err : PF_Err_INTERNAL_STRUCT_DAMAGED;
  });
  ASSERT_EQ(host_.UpdateParamsUI(), PF_Err_NONE);
  EXPECT_EQ(host_.Aegp().Flags(2), AEGP_DynStreamFlag_HIDDEN);
  EXPECT_EQ(host_.Aegp().Flags(1), 0);
  EXPECT_EQ(host_.HostLedger().CallsNamed("AEGP_SetDynamicStreamFlag")[0].args,
            "flag=2 undoable=0 set=1 -> param 2");
  EXPECT_EQ(host_.HostLedger().CallsNamed("AEGP_GetNewEffectStreamByIndex")[0].args,
            "plugin=0 index=2");
  EXPECT_TRUE(host_.HostLedger().Clean()) << host_.HostLedger().Report();
}

TEST_F(CommandsTest, RecordsCanBeEditedBeforeTheCommand) {
  host_.SetInDataEdit([](PF_InData& in) { in.pica_basicP = nullptr; });
  PF_OutData on_entry{};
  on_entry.my_version = 77;
  host_.SetOutDataOnEntry(on_entry);
  // Starts as the real suite pointer, so finding null afterwards proves that the script ran and
  // saw the edited record.
  const SPBasicSuite* basic = host_.BasicSuite();
  SetScript([&](const Call& call) {
    basic = call.in->pica_basicP;
    call.out->out_flags = 5;
    return PF_Err_NONE;
  });
  ASSERT_EQ(host_.GlobalSetup(), PF_Err_NONE);
  EXPECT_EQ(basic, nullptr);
  // The module never touched my_version, so 77 can only have come from the record set on entry.
  EXPECT_EQ(host_.LastOutData().my_version, 77u);
  EXPECT_EQ(host_.LastOutData().out_flags, 5);
  // Each command starts again from the record on entry.
  SetScript(nullptr);
  ASSERT_EQ(host_.GlobalSetup(), PF_Err_NONE);
  EXPECT_EQ(host_.LastOutData().out_flags, 0);
}

// Outside a command the suite pointer still answers, but it refuses the suite, leaves the output
// pointer alone and records nothing in the ledger.
TEST_F(CommandsTest, CallsBetweenCommandsReachNoHost) {
  SPBasicSuite* basic = host_.BasicSuite();
  const void* table = nullptr;
  EXPECT_EQ(basic->AcquireSuite(kPFANSISuite, 1, &table), SUITE_NOT_FOUND);
  EXPECT_EQ(table, nullptr);
  EXPECT_TRUE(host_.HostLedger().Calls().empty());
}

}  // namespace
}  // namespace tavik::inprocess::testing
