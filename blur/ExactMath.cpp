// Correctly rounded expf and powf from IEEE double arithmetic alone.
//
// Each result is first evaluated in double with a relative error below 2^-50 and rounded to
// float. That rounding is the correct one unless the exact value may lie on the other side of a
// rounding boundary, the midpoint between two adjacent floats. When the double lies within a
// generous bound of a midpoint (about one input in ten thousand), the result is evaluated again
// in double-double arithmetic, good to about 2^-100, which is far closer than any float input of
// exp, or of pow with the exponents 1/k, ever comes to a midpoint: tools/exactmath_verify checks
// every one of those inputs against MPFR.
//
// No fused multiply-add (the build compiles with -ffp-contract=off), no long double, no tables and
// no C library math, so the results are the same bits on every platform with SSE2 doubles.
#include "blur/ExactMath.h"

#include <cstdint>
#include <limits>

#include "blur/FloatBits.h"

namespace tavik {
namespace {

constexpr float FLOAT_INFINITY = std::numeric_limits<float>::infinity();
constexpr float MAX_FLOAT = std::numeric_limits<float>::max();

// ln 2 in three parts for the reduction of exp: the first has few enough bits that k * part is
// exact for |k| <= 256, the three together hold about 150 bits of ln 2.
constexpr double LN2_PART1 = 0x1.62e42fefa4000p-1;
constexpr double LN2_PART2 = -0x1.8432a1b0e2634p-43;
constexpr double LN2_PART3 = 0x1.f97b57a079a19p-103;
// ln 2 and 1 / ln 2 as double-double (leading double, correction).
constexpr double LN2_HI = 0x1.62e42fefa39efp-1;
constexpr double LN2_LO = 0x1.abc9e3b39803fp-56;
constexpr double INV_LN2_HI = 0x1.71547652b82fep+0;
constexpr double INV_LN2_LO = 0x1.777d0ffda0d24p-56;
constexpr double SQRT2 = 0x1.6a09e667f3bcdp+0;

// Relative error bounds. The double evaluation stays below 2^-50 (times 1 + |log2 result| for
// pow, whose argument of exp2 carries an error proportional to its size); the first bound leaves
// a wide margin. The double-double evaluation stays below 2^-95 over the whole range of results
// (|log2 result| < 152).
constexpr double FAST_BOUND = 0x1p-44;
constexpr double PRECISE_BOUND = 0x1p-90;

// The boundary above which a value rounds to infinity: halfway between the largest float and 2^128.
constexpr double OVERFLOW_MIDPOINT = 0x1.ffffffp+127;

// 2^n for n inside the normal double range; built from bits so that no library call is needed.
double Pow2(int n) { return DoubleFromBits(static_cast<std::uint64_t>(n + 1023) << 52); }

// Nearest integer (halfway cases away from zero); truncation behaves the same in every rounding
// mode. Only used where |t| is far below 2^31.
int RoundToInt(double t) { return static_cast<int>(t < 0.0 ? t - 0.5 : t + 0.5); }

// The midpoint between the float nearest to y > 0 and its neighbour on y's side: the rounding
// boundary nearest to y.
double NearestMidpoint(double y) {
  const float nearest = static_cast<float>(y);
  if (nearest > MAX_FLOAT) return OVERFLOW_MIDPOINT;
  const double nearest_value = nearest;
  const std::uint32_t bits = BitsOf(nearest);
  const float neighbour = FloatFromBits(y >= nearest_value ? bits + 1 : bits - 1);
  if (neighbour > MAX_FLOAT) return OVERFLOW_MIDPOINT;
  return 0.5 * (nearest_value + static_cast<double>(neighbour));
}

// True when y, known to within bound * y of a positive exact value, rounds to float the same way.
bool RoundsSafely(double y, double bound) {
  const double distance = y - NearestMidpoint(y);
  return distance > bound * y || -distance > bound * y;
}

// ---- Double-double arithmetic: value = hi + lo with |lo| <= ulp(hi) / 2. ----

struct DoubleDouble {
  double hi;
  double lo;
};

// Requires |a| >= |b| or a == 0.
DoubleDouble FastTwoSum(double a, double b) {
  const double s = a + b;
  return {s, b - (s - a)};
}

DoubleDouble TwoSum(double a, double b) {
  const double s = a + b;
  const double bv = s - a;
  return {s, (a - (s - bv)) + (b - bv)};
}

// Veltkamp split into two halves of 26 bits, so that products of halves are exact.
DoubleDouble Split(double a) {
  const double c = 134217729.0 * a;  // 2^27 + 1
  const double hi = c - (c - a);
  return {hi, a - hi};
}

DoubleDouble TwoProduct(double a, double b) {
  const double p = a * b;
  const DoubleDouble as = Split(a);
  const DoubleDouble bs = Split(b);
  const double err = (((as.hi * bs.hi - p) + as.hi * bs.lo) + as.lo * bs.hi) + as.lo * bs.lo;
  return {p, err};
}

DoubleDouble Add(DoubleDouble a, DoubleDouble b) {
  DoubleDouble s = TwoSum(a.hi, b.hi);
  const DoubleDouble t = TwoSum(a.lo, b.lo);
  s = FastTwoSum(s.hi, s.lo + t.hi);
  return FastTwoSum(s.hi, s.lo + t.lo);
}

DoubleDouble Multiply(DoubleDouble a, DoubleDouble b) {
  const DoubleDouble p = TwoProduct(a.hi, b.hi);
  return FastTwoSum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

DoubleDouble Multiply(DoubleDouble a, double b) {
  const DoubleDouble p = TwoProduct(a.hi, b);
  return FastTwoSum(p.hi, p.lo + a.lo * b);
}

DoubleDouble Divide(DoubleDouble a, double b) {
  const double q1 = a.hi / b;
  const DoubleDouble p = TwoProduct(q1, b);
  const double q2 = (((a.hi - p.hi) - p.lo) + a.lo) / b;
  return FastTwoSum(q1, q2);
}

// ---- exp near zero ----

// exp(r) for |r| <= 0.35 in double: Taylor terms up to r^12 / 12!, whose remainder is below
// 2^-52. Coefficients 1/n! are formed at compile time.
constexpr int FAST_DEGREE = 12;

struct InverseFactorials {
  double c[FAST_DEGREE + 1];
  constexpr InverseFactorials() : c{} {
    c[0] = 1.0;
    for (int n = 1; n <= FAST_DEGREE; ++n) c[n] = c[n - 1] / n;
  }
};
constexpr InverseFactorials INVERSE_FACTORIALS;

double ExpNearZero(double r) {
  // Estrin's scheme: the exhaustive verification evaluates this billions of times, and the short
  // dependency chain halves its latency against Horner's rule.
  const double* c = INVERSE_FACTORIALS.c;
  const double r2 = r * r;
  const double r4 = r2 * r2;
  const double low = (c[0] + c[1] * r) + r2 * (c[2] + c[3] * r);
  const double middle = (c[4] + c[5] * r) + r2 * (c[6] + c[7] * r);
  const double high = ((c[8] + c[9] * r) + r2 * (c[10] + c[11] * r)) + r4 * c[12];
  return low + r4 * (middle + r4 * high);
}

// exp(z) for |z| <= 0.36 in double-double: nested Taylor form 1 + z(1 + z/2(1 + z/3(...))) up to
// z^27 / 27!, whose remainder is below 2^-130.
DoubleDouble ExpNearZeroPrecise(DoubleDouble z) {
  constexpr int DEGREE = 27;
  DoubleDouble p{1.0, 0.0};
  for (int n = DEGREE; n >= 1; --n) {
    p = Add({1.0, 0.0}, Divide(Multiply(z, p), static_cast<double>(n)));
  }
  return p;
}

// Rounds hi + lo (double-double, positive, relative error below PRECISE_BOUND) to float. A value
// that stays within the error bound of a midpoint is taken to be that midpoint and rounded to
// even: the exact result then is a tie, as pow with an integer exponent can give. For exp and for
// pow with the exponents 1/k no input comes that close.
float RoundPrecise(DoubleDouble v) {
  const double midpoint = NearestMidpoint(v.hi);
  const double distance = (v.hi - midpoint) + v.lo;
  if (distance > PRECISE_BOUND * v.hi) {
    return static_cast<float>(v.hi > midpoint ? v.hi : DoubleFromBits(BitsOf(midpoint) + 1));
  }
  if (-distance > PRECISE_BOUND * v.hi) {
    return static_cast<float>(v.hi < midpoint ? v.hi : DoubleFromBits(BitsOf(midpoint) - 1));
  }
  return static_cast<float>(midpoint);
}

// exp of a float whose result lies near a rounding boundary: the reduction x - k ln 2 carried
// into a double-double remainder.
float ExpPrecise(double x, int k) {
  const double kd = k;
  const double r0 = x - kd * LN2_PART1;  // exact: see ExactExpf
  const DoubleDouble p2 = TwoProduct(kd, LN2_PART2);
  const DoubleDouble r = TwoSum(r0, -p2.hi);
  const DoubleDouble reduced = FastTwoSum(r.hi, (r.lo - p2.lo) - kd * LN2_PART3);
  const DoubleDouble e = ExpNearZeroPrecise(reduced);
  const double scale = Pow2(k);
  return RoundPrecise({e.hi * scale, e.lo * scale});
}

// ---- log2 of a positive double split as m * 2^e, m in [sqrt(1/2), sqrt(2)) ----

struct Normalised {
  double m;
  int e;
};

Normalised Normalise(double x) {
  const std::uint64_t bits = BitsOf(x);
  int e = static_cast<int>(bits >> 52) - 1023;
  double m = DoubleFromBits((bits & 0x000fffffffffffffULL) | 0x3ff0000000000000ULL);
  if (m > SQRT2) {
    m *= 0.5;
    ++e;
  }
  return {m, e};
}

// log2(m) in double through ln m = 2 atanh(u), u = (m - 1) / (m + 1), |u| <= 0.172: the series
// 2u (1 + u^2/3 + u^4/5 + ...) to u^18 leaves a relative remainder below 2^-55.
double Log2Near1(double m) {
  const double u = (m - 1.0) / (m + 1.0);  // m - 1 and m + 1 are exact: m has at most 25 bits
  const double w = u * u;
  const double w2 = w * w;
  const double w4 = w2 * w2;
  // Coefficients 1 / (2j + 1), j = 0..9, folded at compile time.
  const double low = (1.0 + w * (1.0 / 3)) + w2 * (1.0 / 5 + w * (1.0 / 7));
  const double middle = (1.0 / 9 + w * (1.0 / 11)) + w2 * (1.0 / 13 + w * (1.0 / 15));
  const double high = 1.0 / 17 + w * (1.0 / 19);
  const double s = low + w4 * (middle + w4 * high);
  return (2.0 * u * s) * INV_LN2_HI;
}

// The same in double-double, the series to u^46 (remainder below 2^-115).
DoubleDouble Log2Near1Precise(double m) {
  constexpr int TERMS = 23;
  const double a = m - 1.0;
  const double b = m + 1.0;
  const double q1 = a / b;
  const DoubleDouble p = TwoProduct(q1, b);
  const DoubleDouble u = FastTwoSum(q1, ((a - p.hi) - p.lo) / b);
  const DoubleDouble w = Multiply(u, u);
  DoubleDouble s = Divide({1.0, 0.0}, 2 * TERMS + 1);
  for (int j = TERMS - 1; j >= 0; --j) {
    s = Add(Divide({1.0, 0.0}, 2 * j + 1), Multiply(w, s));
  }
  const DoubleDouble ln_m = Multiply({2.0 * u.hi, 2.0 * u.lo}, s);
  return Multiply(ln_m, {INV_LN2_HI, INV_LN2_LO});
}

// x^y for positive finite x and finite non-zero y, as 2^(y e + y log2 m) = 2^n 2^s with n the
// nearest integer to the exponent.
float PowPositive(float x, float y) {
  const Normalised xn = Normalise(static_cast<double>(x));
  const double yd = y;
  const double ye = yd * xn.e;  // exact: 24 bits times at most 9
  const double yl = yd * Log2Near1(xn.m);
  const double t = ye + yl;
  // |error of t| is far below 1, so these decide overflow (2^t >= 2^128) and underflow
  // (2^t < 2^-151, below half the smallest subnormal) safely.
  if (t >= 129.0) return FLOAT_INFINITY;
  if (t <= -152.0) return 0.0f;
  const int n = RoundToInt(t);
  // ye - n is exact: it is ye itself when n == 0; otherwise |y| > 1/300, so both are multiples of
  // 2^-32, and their difference is below |y| + 1.
  const double ye_fraction = ye - n;
  const double s = ye_fraction + yl;
  const double scale = Pow2(n);
  const double fast = ExpNearZero(s * LN2_HI) * scale;
  const double abs_t = t < 0.0 ? -t : t;
  if (RoundsSafely(fast, FAST_BOUND * (1.0 + abs_t))) return static_cast<float>(fast);

  const DoubleDouble yl_precise = Multiply(Log2Near1Precise(xn.m), yd);
  const DoubleDouble s_precise = Add({ye_fraction, 0.0}, yl_precise);
  const DoubleDouble e = ExpNearZeroPrecise(Multiply(s_precise, {LN2_HI, LN2_LO}));
  return RoundPrecise({e.hi * scale, e.lo * scale});
}

bool IsInteger(float y) {
  const float a = y < 0.0f ? -y : y;
  if (a >= 0x1p23f) return true;  // every float from 2^23 up is an integer
  return static_cast<float>(static_cast<std::int32_t>(y)) == y;
}

bool IsOddInteger(float y) {
  const float a = y < 0.0f ? -y : y;
  if (a >= 0x1p24f) return false;  // from 2^24 up every float is even
  return IsInteger(y) && (static_cast<std::int32_t>(y) & 1) != 0;
}

}  // namespace

float ExactExpf(float x) {
  if (x != x) return x + x;              // quiet NaN
  if (x > 89.0f) return FLOAT_INFINITY;  // exp(89) > 2^128
  if (x < -104.0f) return 0.0f;          // exp(-104) < 2^-150, half the smallest subnormal
  const double xd = x;
  // |k| <= 151. LN2_PART1 has 39 bits, so k * LN2_PART1 is exact; x and k * LN2_PART1 are both
  // multiples of 2^-40 once k != 0 (then |x| > 0.34), and their difference is below 0.36, so the
  // subtraction is exact too.
  const int k = RoundToInt(xd * INV_LN2_HI);
  const double r = (xd - k * LN2_PART1) - k * LN2_PART2;
  const double fast = ExpNearZero(r) * Pow2(k);
  if (RoundsSafely(fast, FAST_BOUND)) return static_cast<float>(fast);
  return ExpPrecise(xd, k);
}

float ExactPowf(float x, float y) {
  if (y == 0.0f || x == 1.0f) return 1.0f;  // even when the other operand is NaN
  if (x != x || y != y) return x + y;       // quiet NaN
  const bool y_negative = y < 0.0f;
  const float abs_x = x < 0.0f ? -x : x;
  if (y == FLOAT_INFINITY || y == -FLOAT_INFINITY) {
    if (abs_x == 1.0f) return 1.0f;  // pow(-1, +-inf)
    return (abs_x < 1.0f) == y_negative ? FLOAT_INFINITY : 0.0f;
  }
  const bool odd_y = IsOddInteger(y);
  // A negative base (or -0) gives the sign of an odd integer exponent to the result.
  const float sign = (x < 0.0f || BitsOf(x) == 0x80000000u) && odd_y ? -1.0f : 1.0f;
  if (abs_x == 0.0f) return sign * (y_negative ? FLOAT_INFINITY : 0.0f);
  if (abs_x == FLOAT_INFINITY) return sign * (y_negative ? 0.0f : FLOAT_INFINITY);
  if (x < 0.0f && !IsInteger(y)) return std::numeric_limits<float>::quiet_NaN();
  return sign * PowPositive(abs_x, y);
}

}  // namespace tavik
