// Frames of more than 2^31 floats: offsets into the planes must not wrap. The planes are sparse
// anonymous mappings, so only the pages a pass touches take memory.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "blur/MaskedPass.h"
#include "support/LineImage.h"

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

// 2^20 x 2^10 pixels: 3 * 2^30 floats per plane. An opaque run 2 4 8 ends the last row (row
// passes) or the last column (column passes); every other pixel is transparent and zero.
class LargeFrame : public ::testing::Test {
 protected:
  static constexpr std::int32_t WIDTH = 1 << 20;
  static constexpr std::int32_t HEIGHT = 1 << 10;
  static constexpr std::size_t PIXELS = std::size_t{WIDTH} * HEIGHT;

  SparseBuffer mask_{PIXELS};
  SparseBuffer source_{3 * PIXELS * sizeof(float)};
  SparseBuffer destination_{3 * PIXELS * sizeof(float)};

  void SetUp() override {
    if (!mask_.Ok() || !source_.Ok() || !destination_.Ok()) {
      GTEST_SKIP() << "no address space for sparse planes";
    }
  }

  std::ptrdiff_t Pixel(bool rows, std::int32_t from_end) const {
    return rows ? std::ptrdiff_t{HEIGHT - 1} * WIDTH + (WIDTH - 1 - from_end)
                : std::ptrdiff_t{HEIGHT - 1 - from_end} * WIDTH + (WIDTH - 1);
  }

  void PlaceRun(bool rows) {
    const float red[] = {8, 4, 2};  // from the end
    for (std::int32_t i = 0; i < 3; ++i) {
      const std::ptrdiff_t p = Pixel(rows, i);
      mask_.As<std::uint8_t>()[p] = 1;
      float* colour = source_.As<float>() + 3 * p;
      colour[0] = red[i];
      colour[1] = 1;
      colour[2] = 0;
    }
  }

  // Both modes write the run's pixels; the sentinel between the passes shows which pass wrote.
  void ClearRun(bool rows) {
    for (std::int32_t i = 0; i < 3; ++i) {
      float* colour = destination_.As<float>() + 3 * Pixel(rows, i);
      for (std::int32_t c = 0; c < 3; ++c) colour[c] = SENTINEL;
    }
  }

  // R 10.5, 9, 6 over W 1.75, 2, 1.75, counted from the end, each sum times the rounded
  // reciprocal of its weight; both modes weigh the same window of two on each side alike.
  void ExpectRun(bool rows) {
    const float expected[] = {0x1.800002p+2f, 4.5f, 0x1.b6db7p+1f};
    const float* out = destination_.As<float>();
    for (std::int32_t i = 0; i < 3; ++i) {
      const std::ptrdiff_t p = Pixel(rows, i);
      EXPECT_TRUE(SameFloat(expected[i], out[3 * p])) << "pixel " << i << " from the end";
      EXPECT_TRUE(SameFloat(1, out[3 * p + 1])) << "pixel " << i << " from the end";
      EXPECT_TRUE(SameFloat(0, out[3 * p + 2])) << "pixel " << i << " from the end";
    }
  }
};

TEST_F(LargeFrame, RowPassesReachTheLastRow) {
  PlaceRun(true);
  const float current_taps[] = {1.0f, 0.5f, 0.25f};
  CurrentRowPass(mask_.As<std::uint8_t>(), source_.As<float>(), destination_.As<float>(),
                 current_taps, WIDTH, HEIGHT, 1, HEIGHT - 1, 2);
  ExpectRun(true);

  ClearRun(true);
  const float legacy_taps[] = {0.25f, 0.5f, 1.0f, 0.5f, 0.25f};
  LegacyRowPass(mask_.As<std::uint8_t>(), source_.As<float>(), destination_.As<float>(),
                legacy_taps, WIDTH, HEIGHT, WIDTH, 1, HEIGHT - 1, 2);
  ExpectRun(true);
}

TEST_F(LargeFrame, ColumnPassesReachTheLastColumn) {
  PlaceRun(false);
  const float current_taps[] = {1.0f, 0.5f, 0.25f};
  CurrentColumnPass(mask_.As<std::uint8_t>(), source_.As<float>(), destination_.As<float>(),
                    current_taps, WIDTH, HEIGHT, 1, WIDTH - 1, 2);
  ExpectRun(false);

  ClearRun(false);
  const float legacy_taps[] = {0.25f, 0.5f, 1.0f, 0.5f, 0.25f};
  LegacyColumnPass(mask_.As<std::uint8_t>(), source_.As<float>(), destination_.As<float>(),
                   legacy_taps, WIDTH, HEIGHT, 1, HEIGHT, WIDTH - 1, 2);
  ExpectRun(false);
}
#endif

}  // namespace
}  // namespace tavik::test
