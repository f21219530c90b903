// Smart pre-render through entryPointFunc: the whole layer is asked for under check-out id 0,
// the output rectangles grow by the layer's, and the flags say "may return extra pixels".
#include <gtest/gtest.h>

#include <string>

#include "ModuleFixture.h"
#include "pipeline/UnionRect.h"

namespace tavik {
namespace {

// The rectangle is a plain C struct without a comparison of its own. All four sides must match, so
// two empty rectangles at different places are not equal, which the empty-destination case below
// depends on.
bool operator==(const PF_LRect& a, const PF_LRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Text(const PF_LRect& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
         std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
}

// UnionRect grows its second argument in place to cover the first.
TEST(UnionRectTest, EmptyRectanglesContributeNothing) {
  struct Case {
    PF_LRect source, destination, expected;
  };
  // A rectangle is empty when right is not beyond left or bottom not beyond top: {5, 5, 5, 9} has
  // height but no width, and {3, 3, 1, 9} runs backwards. In the last case the smaller left and
  // top and the larger right and bottom give -5, 0, 20, 90.
  const Case cases[] = {
      {{0, 0, 100, 80}, {10, 10, 50, 50}, {0, 0, 100, 80}},
      {{0, 0, 100, 80}, {-20, -20, 200, 200}, {-20, -20, 200, 200}},
      {{0, 0, 100, 80}, {0, 0, 0, 0}, {0, 0, 100, 80}},
      {{5, 5, 5, 9}, {1, 2, 3, 4}, {1, 2, 3, 4}},           // empty source
      {{7, 7, 7, 7}, {3, 3, 1, 9}, {7, 7, 7, 7}},           // empty destination takes even an
                                                            // empty source
      {{-5, 10, 20, 90}, {0, 0, 10, 10}, {-5, 0, 20, 90}},  // each side on its own
  };
  for (const Case& c : cases) {
    // Works on a copy, so the failure message can still show the destination as it was before the
    // call.
    PF_LRect destination = c.destination;
    UnionRect(c.source, destination);
    EXPECT_TRUE(destination == c.expected)
        << Text(c.source) << " into " << Text(c.destination) << " gave " << Text(destination);
  }
}

class PreRenderTest : public ModuleTest {
 protected:
  // The expected rectangles below follow from this 100 x 80 size.
  HostWorld layer_ = HostWorld(PixelDepth::BITS_16, 100, 80);
};

TEST_F(PreRenderTest, AsksForTheWholeLayerAndReportsWhatItCovers) {
  struct Case {
    PF_LRect request;
    PF_LRect output_on_entry;
    std::string checked_out;  // the rectangle passed to checkout_layer
    PF_LRect result;          // the output's result_rect and max_result_rect
  };
  // The check-out covers the request joined with the layer, while the result covers the rectangle
  // on entry joined with the layer. So the request of -20 to 200 widens the check-out but leaves
  // the result at 100 x 80. In the last case, (-4, 2, 30, 200) on entry grows to (-4, 0, 100,
  // 200).
  const Case cases[] = {
      {{10, 10, 50, 50}, {0, 0, 0, 0}, "(0,0,100,80)", {0, 0, 100, 80}},
      {{-20, -20, 200, 200}, {0, 0, 0, 0}, "(-20,-20,200,200)", {0, 0, 100, 80}},
      {{0, 0, 0, 0}, {0, 0, 0, 0}, "(0,0,100,80)", {0, 0, 100, 80}},
      {{0, 0, 10, 10}, {0, 0, 10, 10}, "(0,0,100,80)", {0, 0, 100, 80}},
      {{0, 0, 10, 10}, {-4, 2, 30, 200}, "(0,0,100,80)", {-4, 0, 100, 200}},
  };
  for (const Case& c : cases) {
    FrameSetup frame;
    frame.input = &layer_;
    frame.request = c.request;
    frame.pre_render_output.result_rect = c.output_on_entry;
    frame.pre_render_output.max_result_rect = c.output_on_entry;
    // Starts with many bits set, so the exact comparison below shows that the flags are assigned
    // and not merely added to.
    frame.pre_render_output.flags = 0x7FFF;
    PF_PreRenderOutput output{};
    // Drops the calls of the previous pass, so the count of one check-out applies to this case
    // alone.
    host_.HostLedger().ClearCalls();
    ASSERT_EQ(host_.SmartPreRender(frame, &output), PF_Err_NONE);
    const auto checkouts = host_.HostLedger().CallsNamed("checkout_layer");
    ASSERT_EQ(checkouts.size(), 1u);
    EXPECT_EQ(checkouts[0].Arguments(),
              "index=0 id=0 rect=" + c.checked_out + " time=0 step=1 scale=30");
    EXPECT_TRUE(output.result_rect == c.result) << Text(output.result_rect);
    EXPECT_TRUE(output.max_result_rect == c.result) << Text(output.max_result_rect);
    EXPECT_EQ(output.flags, PF_RenderOutputFlag_RETURNS_EXTRA_PIXELS);
    host_.SmartRender(frame);  // lets the host take the check-out back
  }
}

TEST_F(PreRenderTest, FailedCheckoutIsReturnedAndTheOutputKeepsItsRectangles) {
  // 44 must come back unchanged as the command's result. The fault is set once and has to hold for
  // both passes of the loop.
  host_.Faults().Fail("checkout_layer", 44);
  // Had the union run despite the failure, either rectangle would have become (0, 0, 100, 80), the
  // empty one by being replaced.
  for (const PF_LRect on_entry : {PF_LRect{0, 0, 10, 10}, PF_LRect{0, 0, 0, 0}}) {
    FrameSetup frame;
    frame.input = &layer_;
    frame.pre_render_output.result_rect = on_entry;
    frame.pre_render_output.max_result_rect = on_entry;
    PF_PreRenderOutput output{};
    EXPECT_EQ(host_.SmartPreRender(frame, &output), 44);
    EXPECT_TRUE(output.result_rect == on_entry) << Text(output.result_rect);
    EXPECT_TRUE(output.max_result_rect == on_entry) << Text(output.max_result_rect);
    // The flags are set even when the check-out fails; only the rectangles depend on its success.
    EXPECT_EQ(output.flags, PF_RenderOutputFlag_RETURNS_EXTRA_PIXELS);
  }
}

TEST_F(PreRenderTest, NullBasicSuiteFailsBeforeTheCheckout) {
  // SetUp has already run the global and parameter setup with the pointer intact, so the null
  // affects only the pre-render.
  host_.SetInDataEdit([](PF_InData& in) { in.pica_basicP = nullptr; });
  FrameSetup frame;
  frame.input = &layer_;
  EXPECT_EQ(host_.SmartPreRender(frame), PF_Err_INTERNAL_STRUCT_DAMAGED);
  // The error code alone would not show when the failure happened; the zero count proves that the
  // layer was never asked for.
  EXPECT_EQ(host_.HostLedger().CountOf("checkout_layer"), 0u);
}

}  // namespace
}  // namespace tavik
