// The radius schedules of both modes, bit for bit: the unrounded radius of every repetition of
// the current mode, and the window and spreads of the legacy mode. The figures are worked from
// the stated constants by tests/golden/derive_frames.py --schedules (correctly rounded pow, every
// step in single precision), so a constant moved by its last bit shows here.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "blur/CurrentPlan.h"
#include "blur/LegacyPlan.h"
#include "support/LineImage.h"

namespace tavik::test {
namespace {

struct Repetition {
  float r;
  std::int32_t radius;
};

// A schedule starts at the scaled amount and moves by a constant ratio towards 3 at its last
// repetition: 10 over three repetitions gives 10, about 5.48 and 3, hence radii 10, 5 and 3.
TEST(CurrentSchedule, ExactRadiusOfEveryRepetition) {
  struct Case {
    float amount;
    std::int32_t repeat;
    std::int32_t numerator;
    std::uint32_t denominator;
    std::vector<Repetition> repetitions;
  };
  // Amounts below 3 rise instead of falling. Several rows end a step or more beside 3, and below
  // it the last radius becomes 2, so a last-bit change can alter a whole pass.
  const Case cases[] = {
      {0x1.4p2f, 2, 1, 1, {{0x1.4p2f, 5}, {0x1.8p1f, 3}}},
      {0x1.4p3f, 3, 1, 1, {{0x1.4p3f, 10}, {0x1.5e8adep2f, 5}, {0x1.8p1f, 3}}},
      {0x1.4p1f,
       4,
       1,
       1,
       {{0x1.4p1f, 2}, {0x1.540cfcp1f, 2}, {0x1.695b98p1f, 2}, {0x1.7ffffep1f, 2}}},
      {0x1.8p0f, 2, 1, 1, {{0x1.8p0f, 1}, {0x1.8p1f, 3}}},
      {0x1.4p4f, 3, 1, 1, {{0x1.4p4f, 20}, {0x1.efbdecp2f, 7}, {0x1.8p1f, 3}}},
      {0x1.cp2f,
       10,
       1,
       1,
       {{0x1.cp2f, 7},
        {0x1.97bf74p2f, 6},
        {0x1.731ccp2f, 5},
        {0x1.51c4b8p2f, 5},
        {0x1.336bap2f, 4},
        {0x1.17cc94p2f, 4},
        {0x1.fd51b8p1f, 3},
        {0x1.cf8ecp1f, 3},
        {0x1.a5e85ap1f, 3},
        {0x1.7ffff6p1f, 2}}},
      {0x1.f4p9f,
       10,
       1,
       1,
       {{0x1.f4p9f, 1000},
        {0x1.0635e6p9f, 524},
        {0x1.13047ap8f, 275},
        {0x1.20733p7f, 144},
        {0x1.2e89dcp6f, 75},
        {0x1.3d50aep5f, 39},
        {0x1.4cd044p4f, 20},
        {0x1.5d11a2p3f, 10},
        {0x1.6e1e44p2f, 5},
        {0x1.80001p1f, 3}}},
      {0x1.2cp5f,
       6,
       1,
       1,
       {{0x1.2cp5f, 37},
        {0x1.6a0cf2p4f, 22},
        {0x1.b4ef78p3f, 13},
        {0x1.07a79p3f, 8},
        {0x1.3e3006p2f, 4},
        {0x1.800002p1f, 3}}},
      {0x1.4p3f, 3, 1, 2, {{0x1.4p2f, 5}, {0x1.efbdecp1f, 3}, {0x1.8p1f, 3}}},
      {0x1.d9999ap1f,
       5,
       1,
       3,
       {{0x1.3bbbbcp0f, 1},
        {0x1.8a4db2p0f, 1},
        {0x1.ec6d04p0f, 1},
        {0x1.337ba2p1f, 2},
        {0x1.8p1f, 3}}},
  };
  for (const Case& c : cases) {
    // The factor is applied before the schedule is built, so it moves the start but not the end:
    // 10 at 1/2 runs 5, 3.87, 3.
    const CurrentPlan plan(ScaleCurrentAmount(c.amount, c.numerator, c.denominator), c.repeat);
    // Must stop the test on a mismatch, because the loop below indexes the expected list by the
    // plan's own count.
    ASSERT_EQ(plan.RepetitionCount(), static_cast<std::int32_t>(c.repetitions.size()))
        << c.amount << " x " << c.repeat;
    for (std::int32_t i = 0; i < plan.RepetitionCount(); ++i) {
      const Repetition& expected = c.repetitions[static_cast<std::size_t>(i)];
      // Compared separately from the radius, which would hide a drift that stays within the same
      // whole number.
      EXPECT_TRUE(SameFloat(expected.r, plan.Repetition(i).r))
          << c.amount << " x " << c.repeat << " at " << c.numerator << "/" << c.denominator
          << ", repetition " << i;
      EXPECT_EQ(expected.radius, plan.Repetition(i).radius)
          << c.amount << " x " << c.repeat << ", repetition " << i;
    }
  }
}

// The window k is the scaled amount cut to a whole number: 777 at 2/3 gives 518. The spreads fit
// amount squared times smoothness / 300, times the factor, divided by the repetition's number: 6
// at smoothness 100 and 1/2 gives 36 * 100 / 300 / 2 = 6, then 3.
TEST(LegacySchedule, ExactWindowAndSpreads) {
  struct Case {
    float amount;
    float smoothness;
    std::int32_t repeat;
    std::int32_t numerator;
    std::uint32_t denominator;
    std::int32_t k;
    std::vector<float> sigmas;
  };
  const Case cases[] = {
      {0x1.4p2f, 0x1.9p6f, 2, 1, 1, 5, {0x1.0aaaacp3f, 0x1.0aaaacp2f}},
      {0x1.4p3f, 0x1.9p6f, 3, 1, 1, 10, {0x1.0aaaacp5f, 0x1.0aaaacp4f, 0x1.638e3ap3f}},
      {0x1.0p2f, 0x1.ep5f, 3, 1, 1, 4, {0x1.999998p1f, 0x1.999998p0f, 0x1.11111p0f}},
      {0x1.8p1f, 0x1.28p5f, 1, 1, 1, 3, {0x1.1c28f6p0f}},
      {0x1.8p2f, 0x1.9p6f, 2, 1, 2, 3, {0x1.8p2f, 0x1.8p1f}},
      {0x1.0p1f, 1.0f, 2, 1, 1, 2, {0x1.b4e81cp-7f, 0x1.b4e81cp-8f}},
      {0x1.848p9f,
       0x1.58p5f,
       4,
       2,
       3,
       518,
       {0x1.c2b35p15f, 0x1.c2b35p14f, 0x1.2c778ap14f, 0x1.c2b35p13f}},
  };
  for (const Case& c : cases) {
    // The literal 1 is the bias. It has to be one for which repetitions run, since otherwise the
    // spread would not follow the factor.
    const LegacyPlan plan(
        LegacyPlanInput{c.amount, c.smoothness, c.repeat, 1, c.numerator, c.denominator});
    EXPECT_EQ(c.k, plan.K()) << c.amount << " at " << c.numerator << "/" << c.denominator;
    // Sigma counts repetitions from 1 while the list counts from 0, so a case must give at least
    // as many spreads as its repeat.
    for (std::int32_t j = 1; j <= c.repeat; ++j) {
      EXPECT_TRUE(SameFloat(c.sigmas[static_cast<std::size_t>(j - 1)], plan.Sigma(j)))
          << c.amount << " smoothness " << c.smoothness << " at " << c.numerator << "/"
          << c.denominator << ", repetition " << j;
    }
  }
}

}  // namespace
}  // namespace tavik::test
