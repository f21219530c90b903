// Frames of more than 2^31 floats: offsets into the planes and the float pixels must not wrap, at
// every instruction-set level of the passes. The planes are sparse anonymous mappings, so only the
// pages a pass touches take memory.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "blur/FloatPixelRows.h"
#include "blur/PassSet.h"
#include "support/FloatCompare.h"
#include "support/LineImage.h"
#include "support/Printers.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace tavik::test {
namespace {

#if defined(__linux__)
class SparseBuffer {
 public:
  explicit SparseBuffer(std::size_t bytes)
      : bytes_(bytes),
        data_(mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0)) {}
  ~SparseBuffer() {
    if (Ok()) munmap(data_, bytes_);
  }
  SparseBuffer(const SparseBuffer&) = delete;
  SparseBuffer& operator=(const SparseBuffer&) = delete;
  bool Ok() const { return data_ != MAP_FAILED; }
  template <typename T>
  T* As() const {
    return static_cast<T*>(data_);
  }

 private:
  std::size_t bytes_;
  void* data_;
};

// 2^20 x 2^10 pixels: 3 * 2^30 floats per plane, 2^32 floats of float pixels. An opaque run
// 2 4 8 ends the last row (row passes) or the last column (column passes); every other pixel is
// transparent and zero. Each level the processor has runs the same frames.
class LargeFrame : public ::testing::TestWithParam<PassLevel> {
 protected:
  static constexpr std::int32_t WIDTH = 1 << 20;
  static constexpr std::int32_t HEIGHT = 1 << 10;
  static constexpr std::size_t PIXELS = std::size_t{WIDTH} * HEIGHT;

  SparseBuffer mask_{PIXELS};
  SparseBuffer source_{3 * PIXELS * sizeof(float)};
  SparseBuffer destination_{3 * PIXELS * sizeof(float)};
  SparseBuffer pixels_{4 * PIXELS * sizeof(float)};
  PassSet passes_{};

  void SetUp() override {
    if (!PassLevelSupported(GetParam())) {
      GTEST_SKIP() << "this processor lacks the " << PassLevelName(GetParam()) << " passes";
    }
    if (!mask_.Ok() || !source_.Ok() || !destination_.Ok() || !pixels_.Ok()) {
      GTEST_SKIP() << "no address space for sparse planes";
    }
    passes_ = PassesFor(GetParam());
  }

  FloatPixelRows Pixels() const {
    return {pixels_.As<unsigned char>(), std::ptrdiff_t{16} * WIDTH};
  }

  std::ptrdiff_t Pixel(bool rows, std::int32_t from_end) const {
    return rows ? std::ptrdiff_t{HEIGHT - 1} * WIDTH + (WIDTH - 1 - from_end)
                : std::ptrdiff_t{HEIGHT - 1 - from_end} * WIDTH + (WIDTH - 1);
  }

  static constexpr float RED[] = {8, 4, 2};  // from the end

  void PlaceRun(bool rows) {
    for (std::int32_t i = 0; i < 3; ++i) {
      const std::ptrdiff_t p = Pixel(rows, i);
      mask_.As<std::uint8_t>()[p] = 1;
      float* colour = source_.As<float>() + 3 * p;
      colour[0] = RED[i];
      colour[1] = 1;
      colour[2] = 0;
    }
  }

  // The run of the last row as opaque float pixels, for the pass that takes its input from them.
  void PlaceRunInPixels() {
    for (std::int32_t i = 0; i < 3; ++i) {
      float* pixel = pixels_.As<float>() + 4 * Pixel(true, i);
      pixel[0] = 1;
      pixel[1] = RED[i];
      pixel[2] = 1;
      pixel[3] = 0;
    }
  }

  // Both modes write the run's pixels; the sentinel between the passes shows which pass wrote.
  // In the float pixels it stands in the alpha too, which no pass writes.
  void ClearRun(bool rows) {
    for (std::int32_t i = 0; i < 3; ++i) {
      float* colour = destination_.As<float>() + 3 * Pixel(rows, i);
      float* pixel = pixels_.As<float>() + 4 * Pixel(rows, i);
      for (std::int32_t c = 0; c < 3; ++c) colour[c] = SENTINEL;
      for (std::int32_t c = 0; c < 4; ++c) pixel[c] = SENTINEL;
    }
  }

  // R 10.5, 9, 6 over W 1.75, 2, 1.75, counted from the end, each sum times the rounded
  // reciprocal of its weight; both modes weigh the same window of two on each side alike.
  // `red` is the red of pixel 0, each pixel `floats` floats after the one before.
  void ExpectRun(bool rows, const float* red, std::ptrdiff_t floats) {
    const float expected[] = {0x1.800002p+2f, 4.5f, 0x1.b6db7p+1f};
    for (std::int32_t i = 0; i < 3; ++i) {
      const float* out = red + floats * Pixel(rows, i);
      EXPECT_TRUE(SameFloat(expected[i], out[0])) << "pixel " << i << " from the end";
      EXPECT_TRUE(SameFloat(1, out[1])) << "pixel " << i << " from the end";
      EXPECT_TRUE(SameFloat(0, out[2])) << "pixel " << i << " from the end";
    }
  }
  void ExpectRunInPlane(bool rows) { ExpectRun(rows, destination_.As<float>(), 3); }
  void ExpectRunInPixels(bool rows) {
    ExpectRun(rows, pixels_.As<float>() + 1, 4);
    for (std::int32_t i = 0; i < 3; ++i) {
      EXPECT_TRUE(SameFloat(SENTINEL, pixels_.As<float>()[4 * Pixel(rows, i)]))
          << "alpha of pixel " << i << " from the end";
    }
  }
};

constexpr float CURRENT_TAPS[] = {1.0f, 0.5f, 0.25f};
constexpr float LEGACY_TAPS[] = {0.25f, 0.5f, 1.0f, 0.5f, 0.25f};

TEST_P(LargeFrame, RowPassesReachTheLastRow) {
  PlaceRun(true);
  passes_.current_row(mask_.As<std::uint8_t>(), source_.As<float>(), destination_.As<float>(),
                      CURRENT_TAPS, WIDTH, HEIGHT, 1, HEIGHT - 1, 2);
  ExpectRunInPlane(true);

  ClearRun(true);
  passes_.legacy_row(mask_.As<std::uint8_t>(), source_.As<float>(), destination_.As<float>(),
                     LEGACY_TAPS, WIDTH, HEIGHT, WIDTH, 1, HEIGHT - 1, 2);
  ExpectRunInPlane(true);

  ClearRun(true);
  passes_.current_row_to_pixels(mask_.As<std::uint8_t>(), source_.As<float>(), CURRENT_TAPS, WIDTH,
                                HEIGHT, 1, HEIGHT - 1, 2, Pixels());
  ExpectRunInPixels(true);
}

TEST_P(LargeFrame, ColumnPassesReachTheLastColumn) {
  PlaceRun(false);
  passes_.current_column(mask_.As<std::uint8_t>(), source_.As<float>(), destination_.As<float>(),
                         CURRENT_TAPS, WIDTH, HEIGHT, 1, WIDTH - 1, 2);
  ExpectRunInPlane(false);

  ClearRun(false);
  passes_.legacy_column(mask_.As<std::uint8_t>(), source_.As<float>(), destination_.As<float>(),
                        LEGACY_TAPS, WIDTH, HEIGHT, 1, HEIGHT, WIDTH - 1, 2);
  ExpectRunInPlane(false);

  ClearRun(false);
  passes_.current_column_to_pixels(mask_.As<std::uint8_t>(), source_.As<float>(), CURRENT_TAPS,
                                   WIDTH, HEIGHT, 1, WIDTH - 1, 2, Pixels());
  ExpectRunInPixels(false);
}

// The first row pass of a float frame takes the last row's opacity and colours from the float
// pixels, into the mask and the last row of the spare plane.
TEST_P(LargeFrame, RowPassFromPixelsReachesTheLastRow) {
  PlaceRunInPixels();
  passes_.current_row_from_pixels(Pixels(), mask_.As<std::uint8_t>(), source_.As<float>(),
                                  destination_.As<float>(), CURRENT_TAPS, WIDTH, HEIGHT, 1,
                                  HEIGHT - 1, 2);
  ExpectRunInPlane(true);
  for (std::int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(mask_.As<std::uint8_t>()[Pixel(true, i)], 1) << "pixel " << i << " from the end";
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, LargeFrame,
                         ::testing::Values(PassLevel::PLAIN, PassLevel::AVX2, PassLevel::AVX512),
                         [](const auto& level) { return std::string(PassLevelName(level.param)); });
#endif

}  // namespace
}  // namespace tavik::test
