#include "fuzz/ParamDecoding.h"

#include <cmath>
#include <limits>

#include "pipeline/ParamIndices.h"

namespace tavik::fuzz {
namespace {

using inprocess::InProcessHost;
using inprocess::PixelDepth;
using inprocess::RowOrder;
using inprocess::WorldShape;

constexpr A_long kIntMin = std::numeric_limits<A_long>::min();
constexpr A_long kIntMax = std::numeric_limits<A_long>::max();

const A_long kSizes[] = {0, 1, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 17, 24, 31};

const double kAmounts[] = {std::nan(""), -HUGE_VAL, HUGE_VAL, -1e9,   -5.0, -0.5, -0.0,   0.0,
                           1e-30,        0.4,       0.99,     1.0,    1.5,  2.5,  3.0,    5.0,
                           7.75,         12.0,      33.0,     1000.0, 1e5,  1e9,  3.4e38, 1e300};
const PF_Fixed kSmoothness[] = {
    0, 1 << 16, 0x258000 /* 37.5 */, 100 << 16, -(1 << 16), kIntMin, kIntMax, 0x8000};
const A_long kRepeats[] = {kIntMin, -3, -1, 0, 1, 1, 2, 2, 3, 4, 5, 7, 10, 11, 16, kIntMax};
const A_long kBiases[] = {1, 2, 1, 2, 0, 3, -1, kIntMin, kIntMax};
const A_long kCheckboxes[] = {0, 1, 0x100, -1, 2};

// The host sends positive factors; zero and negative numerators and a zero denominator show
// that the module survives them too.
const A_long kNumerators[] = {1, 1, 1, 2, 3, 7, 0, -1, kIntMax};
const A_u_long kDenominators[] = {1, 1, 2, 4, 3, 1000, 0, std::numeric_limits<A_u_long>::max()};
const A_long kTimes[] = {0, 1, -1, 7, kIntMax};
const A_u_long kTimeScales[] = {30, 1, 0, 24000};
const A_short kInvalidDepths[] = {0, 1, 7, 24, 64, -8};

}  // namespace

void DecodeParams(ByteReader& in, InProcessHost& host) {
  const std::uint8_t amountChoice = in.Byte();
  const double amount = amountChoice < 128 ? amountChoice / 4.0 : kAmounts[amountChoice % 24];
  const PF_Fixed smoothness = in.Bool() ? static_cast<PF_Fixed>(in.U32()) : in.Pick(kSmoothness);
  const A_long repeat = in.Pick(kRepeats);
  A_long bias = in.Pick(kBiases);
  // A count far beyond the slider's range runs that many repetitions; the host never sends one,
  // so here it comes only with a bias under which no repetition runs and the frame stays quick.
  if (repeat > 16 && (bias == 1 || bias == 2)) bias = 0;
  host.params().SetFloat(BLUR_AMOUNT, amount);
  host.params().SetFixed(BLUR_SMOOTHNESS, smoothness);
  host.params().SetSlider(BLUR_REPEAT, repeat);
  host.params().SetPopup(BLUR_BIAS, bias);
  host.params().SetCheckbox(BLUR_LEGACY, in.Pick(kCheckboxes));
}

WorldShape DecodeShape(ByteReader& in, PixelDepth depth) {
  WorldShape shape;
  shape.depth = depth;
  shape.width = in.Pick(kSizes);
  shape.height = in.Pick(kSizes);
  const std::uint8_t layout = in.Byte();
  shape.row_padding = static_cast<A_long>((layout & 7u) * inprocess::ChannelSize(depth));
  shape.order = (layout & 8u) != 0 ? RowOrder::kBottomUp : RowOrder::kTopDown;
  return shape;
}

PF_RationalScale DecodeDownsample(ByteReader& in) {
  return PF_RationalScale{in.Pick(kNumerators), in.Pick(kDenominators)};
}

A_long DecodeTime(ByteReader& in) { return in.Pick(kTimes); }

A_u_long DecodeTimeScale(ByteReader& in) { return in.Pick(kTimeScales); }

A_short DecodeInvalidDepth(ByteReader& in) { return in.Pick(kInvalidDepths); }

}  // namespace tavik::fuzz
