#include "fuzz/ParamDecoding.h"

#include <cmath>
#include <limits>

#include "fuzz/ALongLimits.h"
#include "pipeline/ParamIndices.h"

namespace tavik::fuzz {
namespace {

using inprocess::InProcessHost;
using inprocess::PixelDepth;
using inprocess::RowOrder;
using inprocess::WorldShape;

const A_long SIZES[] = {0, 1, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 17, 24, 31};

const double AMOUNTS[] = {std::nan(""), -HUGE_VAL, HUGE_VAL, -1e9,   -5.0, -0.5, -0.0,   0.0,
                          1e-30,        0.4,       0.99,     1.0,    1.5,  2.5,  3.0,    5.0,
                          7.75,         12.0,      33.0,     1000.0, 1e5,  1e9,  3.4e38, 1e300};
const PF_Fixed SMOOTHNESS[] = {0,          1 << 16,    0x258000 /* 37.5 */, 100 << 16,
                               -(1 << 16), A_LONG_MIN, A_LONG_MAX,          0x8000};
const A_long REPEATS[] = {A_LONG_MIN, -3, -1, 0, 1, 1, 2, 2, 3, 4, 5, 7, 10, 11, 16, A_LONG_MAX};
const A_long BIASES[] = {1, 2, 1, 2, 0, 3, -1, A_LONG_MIN, A_LONG_MAX};
const A_long CHECKBOXES[] = {0, 1, 0x100, -1, 2};

// The host sends positive factors; zero and negative numerators and a zero denominator show
// that the module survives them too.
const A_long NUMERATORS[] = {1, 1, 1, 2, 3, 7, 0, -1, A_LONG_MAX};
const A_u_long DENOMINATORS[] = {1, 1, 2, 4, 3, 1000, 0, std::numeric_limits<A_u_long>::max()};
const A_long TIMES[] = {0, 1, -1, 7, A_LONG_MAX};
const A_u_long TIME_SCALES[] = {30, 1, 0, 24000};
const A_short INVALID_DEPTHS[] = {0, 1, 7, 24, 64, -8};

}  // namespace

void DecodeParams(ByteReader& in, InProcessHost& host) {
  const std::uint8_t amount_choice = in.Byte();
  const double amount = amount_choice < 128 ? amount_choice / 4.0 : AMOUNTS[amount_choice % 24];
  const PF_Fixed smoothness = in.Bool() ? static_cast<PF_Fixed>(in.U32()) : in.Pick(SMOOTHNESS);
  const A_long repeat = in.Pick(REPEATS);
  A_long bias = in.Pick(BIASES);
  // A count far beyond the slider's range runs that many repetitions; the host never sends one,
  // so here it comes only with a bias under which no repetition runs and the frame stays quick.
  if (repeat > 16 && (bias == 1 || bias == 2)) bias = 0;
  host.Params().SetFloat(BLUR_AMOUNT, amount);
  host.Params().SetFixed(BLUR_SMOOTHNESS, smoothness);
  host.Params().SetSlider(BLUR_REPEAT, repeat);
  host.Params().SetPopup(BLUR_BIAS, bias);
  host.Params().SetCheckbox(BLUR_LEGACY, in.Pick(CHECKBOXES));
}

WorldShape DecodeShape(ByteReader& in, PixelDepth depth) {
  WorldShape shape;
  shape.depth = depth;
  shape.width = in.Pick(SIZES);
  shape.height = in.Pick(SIZES);
  const std::uint8_t layout = in.Byte();
  shape.row_padding = static_cast<A_long>((layout & 7u) * inprocess::ChannelSize(depth));
  shape.order = (layout & 8u) != 0 ? RowOrder::BOTTOM_UP : RowOrder::TOP_DOWN;
  return shape;
}

PF_RationalScale DecodeDownsample(ByteReader& in) {
  return PF_RationalScale{in.Pick(NUMERATORS), in.Pick(DENOMINATORS)};
}

A_long DecodeTime(ByteReader& in) { return in.Pick(TIMES); }

A_u_long DecodeTimeScale(ByteReader& in) { return in.Pick(TIME_SCALES); }

A_short DecodeInvalidDepth(ByteReader& in) { return in.Pick(INVALID_DEPTHS); }

}  // namespace tavik::fuzz
