// Digests of tavik::ExactExpf and tavik::ExactPowf results, to compare builds bit for bit: the
// same source compiled for Linux and for Windows (mingw-w64, run under wine) must print the same
// lines. scripts/verify-exact-math.sh windows runs both and compares them.
//
//   exactmath_digest [STRIDE]
//
// Every STRIDE-th float (default 61) as the argument of exp and as the base of pow with each
// exponent 1/k, k = 1..9, plus special values and other exponents. The hardest inputs are those
// that take the double-double path; a stride coprime to 2 visits every mantissa position.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "blur/ExactMath.h"
#include "blur/FloatBits.h"

namespace {

using tavik::BitsOf;
using tavik::FloatFromBits;

// FNV-1a over the result bits, in input order.
class Digest {
 public:
  void Add(float result) {
    std::uint32_t bits = BitsOf(result);
    for (int byte = 0; byte < 4; ++byte, bits >>= 8) {
      hash_ = (hash_ ^ (bits & 0xffu)) * 0x100000001b3ULL;
    }
    ++count_;
  }
  void Print(const char* name) const {
    std::printf("%-28s %12llu results  digest %016llx\n", name,
                static_cast<unsigned long long>(count_), static_cast<unsigned long long>(hash_));
    std::fflush(stdout);
  }

 private:
  std::uint64_t hash_ = 0xcbf29ce484222325ULL;
  std::uint64_t count_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  const std::uint64_t stride = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 61;
  if (stride == 0) {
    std::fprintf(stderr, "usage: %s [STRIDE > 0]\n", argv[0]);
    return 2;
  }

  Digest exp;
  for (std::uint64_t bits = 0; bits < (std::uint64_t{1} << 32); bits += stride) {
    exp.Add(tavik::ExactExpf(FloatFromBits(static_cast<std::uint32_t>(bits))));
  }
  exp.Print("expf");

  for (int k = 1; k <= 9; ++k) {
    const float y = 1.0f / static_cast<float>(k);
    Digest pow;
    for (std::uint64_t bits = 1; bits < 0x7f800000u; bits += stride) {
      pow.Add(tavik::ExactPowf(FloatFromBits(static_cast<std::uint32_t>(bits)), y));
    }
    char name[32];
    std::snprintf(name, sizeof name, "powf y = 1/%d", k);
    pow.Print(name);
  }

  // Special values and exponents other than 1/k, over both signs of the base.
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float exponents[] = {0.0f, -0.0f, 1.0f,  -1.0f,   2.0f,    3.0f, -3.0f, 0.5f, -0.5f,
                             2.5f, 1e-3f, 40.0f, -150.0f, 0x1p24f, inf,  -inf,  nan};
  Digest other;
  for (const float y : exponents) {
    for (std::uint64_t bits = 0; bits < (std::uint64_t{1} << 32); bits += stride * 64 + 1) {
      other.Add(tavik::ExactPowf(FloatFromBits(static_cast<std::uint32_t>(bits)), y));
    }
  }
  other.Print("powf other exponents");
  return 0;
}
