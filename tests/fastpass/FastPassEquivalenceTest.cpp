// Every fast form must write exactly the bits of the plain form, for every input the schedules
// can produce and then some: any size around the vector width and the radius, any mask, any
// float value, any band split, bands run in any order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "PassImage.h"
#include "blur/Kernels.h"
#include "blur/PassSet.h"
#include "support/Printers.h"

namespace tavik {
namespace {

using testing::ColourKind;
using testing::MaskKind;
using testing::PassImage;

enum class PassKind { CURRENT_ROW, CURRENT_COLUMN, LEGACY_ROW, LEGACY_COLUMN };

constexpr PassKind ALL_PASSES[] = {PassKind::CURRENT_ROW, PassKind::CURRENT_COLUMN,
                                   PassKind::LEGACY_ROW, PassKind::LEGACY_COLUMN};

const char* PassName(PassKind kind) {
  switch (kind) {
    case PassKind::CURRENT_ROW:
      return "current row";
    case PassKind::CURRENT_COLUMN:
      return "current column";
    case PassKind::LEGACY_ROW:
      return "legacy row";
    case PassKind::LEGACY_COLUMN:
      return "legacy column";
  }
  return "?";
}

bool IsLegacy(PassKind kind) {
  return kind == PassKind::LEGACY_ROW || kind == PassKind::LEGACY_COLUMN;
}
bool IsRow(PassKind kind) { return kind == PassKind::CURRENT_ROW || kind == PassKind::LEGACY_ROW; }

// Gaussian taps as the schedules build them, or arbitrary non-negative ones (zeros included,
// and asymmetric for the legacy table, so that a swapped side shows).
std::vector<float> TapsFor(PassKind kind, std::int32_t radius, bool arbitrary,
                           std::mt19937& random) {
  std::vector<float> taps(IsLegacy(kind) ? 2 * radius + 1 : radius + 1);
  if (arbitrary) {
    std::uniform_real_distribution<float> weight(0.0f, 1.5f);
    for (float& t : taps) t = weight(random) < 0.2f ? 0.0f : weight(random);
    taps[IsLegacy(kind) ? radius : 0] = 1.0f;
  } else if (IsLegacy(kind)) {
    BuildSymmetricKernel(taps.data(), radius, static_cast<float>(radius) * 0.7f + 0.3f);
  } else {
    BuildCurrentKernel(taps.data(), static_cast<float>(radius) + 0.37f, radius);
  }
  return taps;
}

struct Band {
  std::int32_t start;
  std::int32_t count;
};

// Runs one pass over the given bands, in the given order, into `out`.
void RunBandsInto(float* out, const PassSet& passes, PassKind kind, const PassImage& image,
                  const std::vector<float>& taps, std::int32_t radius,
                  const std::vector<Band>& bands, std::int32_t line_count) {
  const std::int32_t w = image.width, h = image.height;
  for (const Band& b : bands) {
    switch (kind) {
      case PassKind::CURRENT_ROW:
        passes.current_row(image.mask.data(), image.colour.data(), out, taps.data(), w, h, b.count,
                           b.start, radius);
        break;
      case PassKind::CURRENT_COLUMN:
        passes.current_column(image.mask.data(), image.colour.data(), out, taps.data(), w, h,
                              b.count, b.start, radius);
        break;
      case PassKind::LEGACY_ROW:
        passes.legacy_row(image.mask.data(), image.colour.data(), out, taps.data(), w, h,
                          line_count, b.count, b.start, radius);
        break;
      case PassKind::LEGACY_COLUMN:
        passes.legacy_column(image.mask.data(), image.colour.data(), out, taps.data(), w, h,
                             b.count, line_count, b.start, radius);
        break;
    }
  }
}

// The same into a plane of sentinels.
std::vector<float> RunBands(const PassSet& passes, PassKind kind, const PassImage& image,
                            const std::vector<float>& taps, std::int32_t radius,
                            const std::vector<Band>& bands, std::int32_t line_count) {
  std::vector<float> out = testing::SentinelPlane(image);
  RunBandsInto(out.data(), passes, kind, image, taps, radius, bands, line_count);
  return out;
}

// A random split of n lines into up to six bands (some possibly empty), shuffled.
std::vector<Band> ShuffledBands(std::int32_t n, std::mt19937& random) {
  std::vector<std::int32_t> cuts{0, n};
  std::uniform_int_distribution<std::int32_t> at(0, n);
  for (int i = 0; i < 5; ++i) cuts.push_back(at(random));
  std::sort(cuts.begin(), cuts.end());
  std::vector<Band> bands;
  for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
    bands.push_back(Band{cuts[i], cuts[i + 1] - cuts[i]});
  }
  std::shuffle(bands.begin(), bands.end(), random);
  return bands;
}

struct Case {
  std::int32_t width;
  std::int32_t height;
  std::vector<std::int32_t> radii;
};

class FastPassEquivalence : public ::testing::TestWithParam<PassLevel> {
 protected:
  void SetUp() override {
    if (!PassLevelSupported(GetParam())) GTEST_SKIP() << "processor lacks this level";
    fast_ = PassesFor(GetParam());
  }

  // The fast form over shuffled bands against the plain form in one call; then the fast and the
  // plain form over a single middle band, which must leave everything else as it was. The
  // legacy passes may also be asked for fewer columns (rows) than the image has.
  void ExpectSame(PassKind kind, const PassImage& image, std::int32_t radius, bool arbitrary_taps,
                  std::int32_t legacy_line_count = -1) {
    const std::vector<float> taps = TapsFor(kind, radius, arbitrary_taps, random_);
    const std::int32_t lines = IsRow(kind) ? image.height : image.width;
    const std::int32_t along_lines = IsRow(kind) ? image.width : image.height;
    const std::int32_t line_count = legacy_line_count >= 0 ? legacy_line_count : along_lines;
    const std::string where = std::string(PassName(kind)) + ", " + std::to_string(image.width) +
                              " x " + std::to_string(image.height) + ", radius " +
                              std::to_string(radius) + (arbitrary_taps ? ", arbitrary taps" : "");

    const std::vector<float> expected =
        RunBands(plain_, kind, image, taps, radius, {Band{0, lines}}, line_count);
    const std::vector<float> actual =
        RunBands(fast_, kind, image, taps, radius, ShuffledBands(lines, random_), line_count);
    const std::string difference = testing::FirstDifference(expected, actual, image.width);
    EXPECT_EQ(difference, "") << where;

    const Band middle{lines / 3, (lines + 2) / 3};
    const std::string band_difference = testing::FirstDifference(
        RunBands(plain_, kind, image, taps, radius, {middle}, line_count),
        RunBands(fast_, kind, image, taps, radius, {middle}, line_count), image.width);
    EXPECT_EQ(band_difference, "") << where << ", middle band only";
    failures_ += !difference.empty() || !band_difference.empty();
  }

  bool TooManyFailures() const { return failures_ > 5; }

  PassSet plain_ = PassesFor(PassLevel::PLAIN);
  PassSet fast_{};
  std::mt19937 random_{20240611};
  int failures_ = 0;
};

// Sizes around the group (8 or 16 pixels), the block (up to 64), the row chunk (256) and the
// column chunk (16 rows), each with radii below, at and beyond its size.
TEST_P(FastPassEquivalence, MatchesPlainFormOnSweepsOfSizesMasksAndRadii) {
  const std::vector<std::int32_t> small{0, 1, 2, 3, 5, 7, 8, 9, 16, 17, 40, 100, 500};
  const std::vector<std::int32_t> medium{0, 1, 4, 8, 15, 16, 31, 33, 40};
  const std::vector<std::int32_t> wide{0, 3, 17, 40};
  const Case cases[] = {
      {1, 1, small},    {1, 23, small},   {23, 1, small},   {7, 9, small},    {8, 8, small},
      {15, 17, small},  {16, 16, small},  {17, 15, small},  {24, 40, small},  {33, 31, medium},
      {63, 18, medium}, {64, 17, medium}, {65, 33, medium}, {97, 37, medium}, {130, 9, wide},
      {300, 12, wide},  {531, 5, wide},   {9, 300, wide},
  };
  const MaskKind masks[] = {MaskKind::OPAQUE, MaskKind::TRANSPARENT, MaskKind::DENSE,
                            MaskKind::HALF,   MaskKind::ISOLATED,    MaskKind::BLOBS};
  for (const Case& c : cases) {
    for (const MaskKind mask : masks) {
      for (const ColourKind colour : {ColourKind::NOISE, ColourKind::PATCHES}) {
        const PassImage image = testing::MakePassImage(c.width, c.height, mask, colour, random_);
        SCOPED_TRACE(std::string("mask ") + testing::MaskName(mask) +
                     (colour == ColourKind::NOISE ? ", noise" : ", patches"));
        for (const std::int32_t radius : c.radii) {
          for (const PassKind kind : ALL_PASSES) {
            ExpectSame(kind, image, radius, false);
            if (TooManyFailures()) return;
          }
        }
      }
    }
  }
}

// Zero weights and, for the legacy table, different weights on each side: the backward walk
// must take entry K - d and the forward walk entry K + d.
TEST_P(FastPassEquivalence, MatchesPlainFormWithArbitraryTaps) {
  for (const MaskKind mask : {MaskKind::OPAQUE, MaskKind::BLOBS, MaskKind::HALF}) {
    const PassImage image = testing::MakePassImage(70, 45, mask, ColourKind::NOISE, random_);
    for (const std::int32_t radius : {1, 6, 19, 44}) {
      for (const PassKind kind : ALL_PASSES) ExpectSame(kind, image, radius, true);
    }
  }
}

// The legacy row pass may cover fewer columns than the image is wide, and the column pass fewer
// rows than it is high; the walks still reach to the image's edge.
TEST_P(FastPassEquivalence, LegacyPassesCoverOnlyTheirColumnOrRowCount) {
  const PassImage image =
      testing::MakePassImage(53, 41, MaskKind::DENSE, ColourKind::PATCHES, random_);
  for (const std::int32_t count : {0, 1, 15, 17, 33, 40}) {
    for (const std::int32_t radius : {2, 9}) {
      ExpectSame(PassKind::LEGACY_ROW, image, radius, false, count);
      ExpectSame(PassKind::LEGACY_COLUMN, image, radius, false, count);
    }
  }
}

// Whole bands over a wide image, so that passes meet blocks of opaque pixels whose runs all
// reach the radius both ways (the samples they load are then shared: by several output rows in a
// column pass, by several groups along a row once the radius spans them), next to blocks whose
// runs do not.
TEST_P(FastPassEquivalence, WholeBandsWithSharedLoads) {
  for (const MaskKind mask : {MaskKind::OPAQUE, MaskKind::DENSE, MaskKind::BLOBS}) {
    for (const ColourKind colour : {ColourKind::NOISE, ColourKind::PATCHES}) {
      const PassImage image = testing::MakePassImage(230, 70, mask, colour, random_);
      for (const std::int32_t radius : {1, 2, 3, 4, 9, 23, 24, 34, 48, 61}) {
        const std::string where =
            std::string(testing::MaskName(mask)) + ", radius " + std::to_string(radius);
        for (const PassKind kind : ALL_PASSES) {
          const std::vector<float> taps = TapsFor(kind, radius, false, random_);
          const std::vector<Band> whole{Band{0, IsRow(kind) ? image.height : image.width}};
          const std::int32_t line_count = IsRow(kind) ? image.width : image.height;
          EXPECT_EQ(testing::FirstDifference(
                        RunBands(plain_, kind, image, taps, radius, whole, line_count),
                        RunBands(fast_, kind, image, taps, radius, whole, line_count), image.width),
                    "")
              << PassName(kind) << ", " << where;
        }
      }
    }
  }
}

// A plane far beyond the processor's caches (here 79 MB) takes stores that go around them, for
// every group that starts on the vector's alignment: an output plane aligned as the host's blocks
// are, narrow bands to keep the work small, one band starting on a group and one not.
TEST_P(FastPassEquivalence, PlanesBeyondTheCachesMatchToo) {
  const PassImage image =
      testing::MakePassImage(4096, 1600, MaskKind::HALF, ColourKind::NOISE, random_);
  const std::vector<float> sentinels = testing::SentinelPlane(image);
  const std::unique_ptr<float, decltype(&std::free)> aligned(
      static_cast<float*>(std::aligned_alloc(64, sentinels.size() * sizeof(float))), &std::free);
  ASSERT_NE(aligned, nullptr);
  for (const PassKind kind : ALL_PASSES) {
    for (const std::int32_t start : {1024, 1000}) {
      for (const std::int32_t radius : {3, 40}) {
        const std::vector<float> taps = TapsFor(kind, radius, false, random_);
        const std::vector<Band> band{IsRow(kind) ? Band{start / 2, 5} : Band{start, 70}};
        const std::int32_t line_count = IsRow(kind) ? image.width : image.height;
        std::copy(sentinels.begin(), sentinels.end(), aligned.get());
        RunBandsInto(aligned.get(), fast_, kind, image, taps, radius, band, line_count);
        const std::vector<float> actual(aligned.get(), aligned.get() + sentinels.size());
        EXPECT_EQ(
            testing::FirstDifference(RunBands(plain_, kind, image, taps, radius, band, line_count),
                                     actual, image.width),
            "")
            << PassName(kind) << ", band from " << start << ", radius " << radius;
      }
    }
  }
}

// The legacy uniform rule compares each sample with the one visited before it, and the first
// forward sample follows the last backward one. Here a NaN row hides the one different row from
// every comparison but that junction: rows 9 and 10 are (6, 6, 6) and NaN in a column of 5s, so
// with radius 3 row 12's window is uniform only if the junction is compared with the wrong row.
TEST_P(FastPassEquivalence, LegacyJunctionAfterNaNInColumns) {
  PassImage image = testing::MakePassImage(70, 30, MaskKind::OPAQUE, ColourKind::NOISE, random_);
  for (std::size_t p = 0; p < image.mask.size(); ++p) {
    const std::size_t row = p / 70;
    const float value = row == 9 ? 6.0f : row == 10 ? std::nanf("") : 5.0f;
    for (int c = 0; c < 3; ++c) image.colour[3 * p + c] = value;
  }
  const std::vector<float> taps = TapsFor(PassKind::LEGACY_COLUMN, 3, false, random_);
  const std::vector<Band> whole{Band{0, 70}};
  EXPECT_EQ(testing::FirstDifference(
                RunBands(plain_, PassKind::LEGACY_COLUMN, image, taps, 3, whole, 30),
                RunBands(fast_, PassKind::LEGACY_COLUMN, image, taps, 3, whole, 30), 70),
            "");
}

// A band that is empty or negative writes nothing; a negative radius is left to the plain form
// (the current mode then writes zero for opaque pixels).
TEST_P(FastPassEquivalence, DegenerateBandsAndRadii) {
  const PassImage image =
      testing::MakePassImage(20, 20, MaskKind::HALF, ColourKind::NOISE, random_);
  for (const PassKind kind : ALL_PASSES) {
    const std::vector<float> taps = TapsFor(kind, 3, false, random_);
    for (const std::int32_t count : {0, -4}) {
      const std::vector<float> out = RunBands(fast_, kind, image, taps, 3, {Band{5, count}}, 20);
      EXPECT_EQ(testing::FirstDifference(testing::SentinelPlane(image), out, 20), "")
          << PassName(kind) << ", band count " << count;
    }
  }
  const std::vector<float> taps(4, 1.0f);
  for (const PassKind kind : {PassKind::CURRENT_ROW, PassKind::CURRENT_COLUMN}) {
    EXPECT_EQ(
        testing::FirstDifference(RunBands(plain_, kind, image, taps, -1, {Band{0, 20}}, 20),
                                 RunBands(fast_, kind, image, taps, -1, {Band{0, 20}}, 20), 20),
        "")
        << PassName(kind);
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, FastPassEquivalence,
                         ::testing::Values(PassLevel::AVX2, PassLevel::AVX512),
                         [](const ::testing::TestParamInfo<PassLevel>& level) {
                           return std::string(PassLevelName(level.param));
                         });

}  // namespace
}  // namespace tavik
