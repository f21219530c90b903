#include <gtest/gtest.h>

#include <array>

#include "pipeline/BandTable.h"

namespace tavik {
namespace {

struct TableCase {
  std::int32_t n;
  std::array<std::int32_t, 6> starts;
  std::array<std::int32_t, 6> counts;
};

// Beyond 12,582,916 lines the single-precision sixth drifts from n / 6: at 12,582,917 it is one
// line more, so the last band is the shortest.
TEST(BandTable, KnownSizes) {
  const TableCase cases[] = {
      {5, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 5}},
      {6, {0, 1, 2, 3, 4, 5}, {1, 1, 1, 1, 1, 1}},
      {13, {0, 2, 4, 6, 8, 10}, {2, 2, 2, 2, 2, 3}},
      {100, {0, 16, 32, 48, 64, 80}, {16, 16, 16, 16, 16, 20}},
      {1, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 1}},
      {12582917,
       {0, 2097153, 4194306, 6291459, 8388612, 10485765},
       {2097153, 2097153, 2097153, 2097153, 2097153, 2097152}},
      {2147483647,
       {0, 357913952, 715827904, 1073741856, 1431655808, 1789569760},
       {357913952, 357913952, 357913952, 357913952, 357913952, 357913887}},
  };
  for (const auto& c : cases) {
    const BandTable table = MakeBandTable(c.n);
    for (int i = 0; i < BAND_COUNT; ++i) {
      EXPECT_EQ(c.starts[i], table.starts[i]) << "n " << c.n << " band " << i;
      EXPECT_EQ(c.counts[i], table.counts[i]) << "n " << c.n << " band " << i;
    }
  }
}

// Every size a frame can have below the drift: six adjacent bands covering 0 .. n - 1, five of
// n / 6 lines and the remainder last.
TEST(BandTable, CoversEveryLineOnce) {
  struct Range {
    std::int32_t first;
    std::int32_t end;
    std::int32_t step;
  };
  const Range ranges[] = {{0, 5000, 1}, {5000, 200000, 997}, {12582800, 12582917, 1}};
  for (const auto& range : ranges) {
    for (std::int32_t n = range.first; n < range.end; n += range.step) {
      const BandTable table = MakeBandTable(n);
      std::int32_t next = 0;
      for (int i = 0; i < BAND_COUNT; ++i) {
        ASSERT_EQ(next, table.starts[i]) << "n " << n << " band " << i;
        ASSERT_EQ(i < BAND_COUNT - 1 ? n / 6 : n - 5 * (n / 6), table.counts[i])
            << "n " << n << " band " << i;
        next += table.counts[i];
      }
      ASSERT_EQ(n, next);
    }
  }
}

}  // namespace
}  // namespace tavik
