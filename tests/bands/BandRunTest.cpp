// The band runs against the same bands run one at a time in shuffled orders, each band's
// footprint, and the argument lists and thread team that every section receives.
#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <numeric>
#include <random>
#include <thread>
#include <vector>

#include "blur/MaskedPass.h"
#include "pipeline/BandRun.h"
#include "support/LineImage.h"

namespace tavik {
namespace {

using test::GuardedPlane;
using test::SENTINEL;

// A row kind splits the frame's height into bands, a column kind its width. PrintTo indexes its
// names by these values, so both lists must keep the same order.
enum class RunKind { CURRENT_ROWS, CURRENT_COLUMNS, LEGACY_ROWS, LEGACY_COLUMNS };

void PrintTo(RunKind kind, std::ostream* os) {
  const char* const names[] = {"current rows", "current columns", "legacy rows", "legacy columns"};
  *os << names[static_cast<int>(kind)];
}

bool ByRows(RunKind kind) { return kind == RunKind::CURRENT_ROWS || kind == RunKind::LEGACY_ROWS; }

// A random image with about a quarter of its pixels transparent, and taps of radius 3.
struct Frame {
  std::int32_t width;
  std::int32_t height;
  std::vector<std::uint8_t> mask;
  GuardedPlane source;
  // Indexed by distance from the centre, 0 to 3, so radius 3 needs four floats.
  std::vector<float> current_taps = {1.0f, 0.8f, 0.5f, 0.2f};
  // The legacy window is stored whole, 2 * 3 + 1 = 7 floats with the centre at index 3.
  std::vector<float> legacy_taps = {0.2f, 0.5f, 0.8f, 1.0f, 0.8f, 0.5f, 0.2f};

  // Pixels() is already used in the initializer list, so width and height must stay declared
  // before mask and source. The seed comes from the size (23 x 17 gives 23017), which makes a
  // frame of a given size repeatable.
  Frame(std::int32_t w, std::int32_t h)
      : width(w), height(h), mask(Pixels()), source(3 * Pixels(), 0) {
    std::mt19937 random(static_cast<unsigned>(w * 1000 + h));
    // EachBandWritesExactlyItsLines relies on this range: neither a blurred nor a copied colour
    // may equal the sentinel.
    std::uniform_real_distribution<float> colour(0.0f, 255.0f);
    for (auto& m : mask) m = random() % 4 == 0 ? 0 : 1;
    for (std::size_t i = 0; i < 3 * Pixels(); ++i) source.Data()[i] = colour(random);
  }
  std::size_t Pixels() const { return static_cast<std::size_t>(width) * height; }
  std::size_t Floats() const { return 3 * Pixels(); }
  BandTable Bands(RunKind kind) const { return MakeBandTable(ByRows(kind) ? height : width); }
  const float* Taps(RunKind kind) const {
    return kind == RunKind::CURRENT_ROWS || kind == RunKind::CURRENT_COLUMNS ? current_taps.data()
                                                                             : legacy_taps.data();
  }
};

// Runs all six bands through the production entry point. The current mode has one entry for both
// directions and leaves the direction to the pass; the legacy mode has two, because its passes
// take a column count and a row count, and which of them is the band's depends on the direction.
void RunParallel(const Frame& frame, RunKind kind, float* destination) {
  PassBuffers buffers{frame.mask.data(), frame.source.Data(), destination,
                      frame.Taps(kind),  frame.width,         frame.height};
  const BandTable bands = frame.Bands(kind);
  switch (kind) {
    case RunKind::CURRENT_ROWS:
      return RunCurrentBands(CurrentRowPass, bands, buffers, 3);
    case RunKind::CURRENT_COLUMNS:
      return RunCurrentBands(CurrentColumnPass, bands, buffers, 3);
    case RunKind::LEGACY_ROWS:
      return RunLegacyRowBands(LegacyRowPass, bands, buffers, 3);
    case RunKind::LEGACY_COLUMNS:
      return RunLegacyColumnBands(LegacyColumnPass, bands, buffers, 3);
  }
}

// One band on the calling thread, with the arguments each pass is documented to receive.
void RunBandAlone(const Frame& frame, RunKind kind, int band, float* destination) {
  // The same table as in RunParallel, so both ways of running cut the frame at the same lines.
  const BandTable bands = frame.Bands(kind);
  const std::int32_t count = bands.counts[band];
  const std::int32_t start = bands.starts[band];
  const auto* m = frame.mask.data();
  const float* s = frame.source.Data();
  const float* t = frame.Taps(kind);
  const auto w = frame.width;
  const auto h = frame.height;
  switch (kind) {
    case RunKind::CURRENT_ROWS:
      return CurrentRowPass(m, s, destination, t, w, h, count, start, 3);
    case RunKind::CURRENT_COLUMNS:
      return CurrentColumnPass(m, s, destination, t, w, h, count, start, 3);
    case RunKind::LEGACY_ROWS:
      // Full rows of the band: for 23 x 17, band 5 starts at row 10 and the pass gets 23 columns
      // by 7 rows.
      return LegacyRowPass(m, s, destination, t, w, h, w, count, start, 3);
    case RunKind::LEGACY_COLUMNS:
      // Full columns of the band: for 23 x 17, band 5 starts at column 15 and the pass gets 8
      // columns by 17 rows.
      return LegacyColumnPass(m, s, destination, t, w, h, count, h, start, 3);
  }
}

// The parameter is the kind of run and the frame's width and height, in that order.
class BandRunFrames
    : public ::testing::TestWithParam<std::tuple<RunKind, std::pair<std::int32_t, std::int32_t>>> {
};

// The bands share one source and one destination, so equal results in shuffled orders show that no
// band depends on what another has written. A band missing from the parallel run would leave
// sentinels behind and fail the comparison.
TEST_P(BandRunFrames, SameBitsAsBandsRunOneByOneInAnyOrder) {
  const auto [kind, size] = GetParam();
  const Frame frame(size.first, size.second);
  GuardedPlane parallel(frame.Floats(), SENTINEL);
  RunParallel(frame, kind, parallel.Data());
  EXPECT_TRUE(parallel.GuardsIntact());

  std::array<int, BAND_COUNT> order;
  std::iota(order.begin(), order.end(), 0);
  // The fixed seed repeats the same sequence of orders on each run, so a failure can be
  // reproduced.
  std::mt19937 random(11);
  for (int trial = 0; trial < 4; ++trial) {
    std::shuffle(order.begin(), order.end(), random);
    // A fresh plane for each trial, or a pixel left unwritten now would still hold the previous
    // trial's correct value.
    GuardedPlane serial(frame.Floats(), SENTINEL);
    for (const int band : order) RunBandAlone(frame, kind, band, serial.Data());
    // Compares bytes, not float values, so even 0 against -0 counts as a difference.
    ASSERT_EQ(0, std::memcmp(parallel.Data(), serial.Data(), frame.Floats() * sizeof(float)))
        << "band order " << order[0] << order[1] << order[2] << order[3] << order[4] << order[5];
  }
}

// Run alone into a sentinel plane, a band writes every pixel of its rows (columns) and nothing
// else. The blurred values lie in [0, 255), so a written float never equals the sentinel.
TEST_P(BandRunFrames, EachBandWritesExactlyItsLines) {
  const auto [kind, size] = GetParam();
  const Frame frame(size.first, size.second);
  const BandTable bands = frame.Bands(kind);
  for (int band = 0; band < BAND_COUNT; ++band) {
    // One plane per band keeps the other bands' writes from hiding a line this band missed or
    // wrongly touched.
    GuardedPlane out(frame.Floats(), SENTINEL);
    RunBandAlone(frame, kind, band, out.Data());
    EXPECT_TRUE(out.GuardsIntact()) << "band " << band;
    for (std::int32_t y = 0; y < frame.height; ++y) {
      for (std::int32_t x = 0; x < frame.width; ++x) {
        const std::int32_t line = ByRows(kind) ? y : x;
        // The range is half-open, so a band of count 0 contains no line and must leave the whole
        // plane untouched. With one column split by columns, bands 0 to 4 are empty and band 5
        // holds column 0.
        const bool in_band =
            line >= bands.starts[band] && line < bands.starts[band] + bands.counts[band];
        // Pixels are stored row by row with three floats each: in a frame 5 wide, pixel (2, 1) is
        // number 7 and fills floats 21 to 23.
        const std::size_t p = static_cast<std::size_t>(y) * frame.width + x;
        for (int c = 0; c < 3; ++c) {
          // Checks both directions at once: a line inside the band must have lost its sentinels, a
          // line outside must have kept them.
          ASSERT_EQ(in_band, out.Data()[3 * p + c] != SENTINEL)
              << "band " << band << " pixel " << x << "," << y;
        }
      }
    }
  }
}

// 23 x 17 and 64 x 61 leave a larger last band either way (17 rows give five bands of 2 and one of
// 7). 5 x 4 has fewer than six lines both ways, so its first five bands are empty; 1 x 9 and 9 x 1
// do that in one direction.
INSTANTIATE_TEST_SUITE_P(
    Frames, BandRunFrames,
    ::testing::Combine(::testing::Values(RunKind::CURRENT_ROWS, RunKind::CURRENT_COLUMNS,
                                         RunKind::LEGACY_ROWS, RunKind::LEGACY_COLUMNS),
                       ::testing::Values(std::make_pair(23, 17), std::make_pair(5, 4),
                                         std::make_pair(1, 9), std::make_pair(9, 1),
                                         std::make_pair(64, 61))));

// What each section of a band run saw, recorded by stand-in passes.
struct SectionRecord {
  // Atomic because two sections wrongly given the same band would count here at the same time. The
  // defaults below are values no correct run leaves, so a section that never ran fails the checks.
  std::atomic<int> calls{0};
  int team_size = 0;
  int thread = -1;
  bool met_the_whole_team = false;
  std::array<std::int32_t, 4>
      counts{};  // band_count or column_count, row_count, band_start, radius
  const void* pointers[4] = {};
};

// One run's shared state: sections[i] belongs to the band starting at bands.starts[i], and arrived
// counts the sections that have finished recording. The table must be filled in before the run
// starts.
struct Recorder {
  BandTable bands{};
  std::array<SectionRecord, BAND_COUNT> sections;
  std::atomic<int> arrived{0};
};
Recorder* recorder = nullptr;

// Holds every section until all six are running at once, so a run on fewer than six threads
// (or one after another) leaves met_the_whole_team false instead of passing by luck. The deadline
// only keeps a broken run from hanging the test.
void Record(const void* mask, const void* source, const void* destination, const void* taps,
            std::array<std::int32_t, 4> counts, std::int32_t band_start) {
  // A section knows its band only by its start. The starts must therefore be distinct: with empty
  // bands, several would share one and all be booked on the first.
  const auto* found =
      std::find(std::begin(recorder->bands.starts), std::end(recorder->bands.starts), band_start);
  // A failure returns before arrived is raised, so the other sections then wait out their
  // deadline.
  ASSERT_NE(found, std::end(recorder->bands.starts)) << "unknown band start " << band_start;
  SectionRecord& section = recorder->sections[found - std::begin(recorder->bands.starts)];
  section.calls.fetch_add(1);
  section.team_size = omp_get_num_threads();
  section.thread = omp_get_thread_num();
  section.counts = counts;
  const void* pointers[4] = {mask, source, destination, taps};
  std::copy(std::begin(pointers), std::end(pointers), section.pointers);
  // Raised after the section's own data is written, then never lowered, so a section that sees six
  // may leave whatever the others do next.
  recorder->arrived.fetch_add(1);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (recorder->arrived.load() < BAND_COUNT && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::yield();
  }
  // Read again because the loop also ends at the deadline. On a smaller team the last sections may
  // still see six, but the earlier ones have timed out with false.
  section.met_the_whole_team = recorder->arrived.load() >= BAND_COUNT;
}

// A current pass gets no row count, so that slot is recorded as 0, which the expected lists
// repeat. Width and height are not recorded.
void RecordCurrent(const std::uint8_t* mask, const float* source, float* destination,
                   const float* taps, std::int32_t, std::int32_t, std::int32_t band_count,
                   std::int32_t band_start, std::int32_t radius) {
  Record(mask, source, destination, taps, {band_count, 0, band_start, radius}, band_start);
}

void RecordLegacy(const std::uint8_t* mask, const float* source, float* destination,
                  const float* taps, std::int32_t, std::int32_t, std::int32_t column_count,
                  std::int32_t row_count, std::int32_t band_start, std::int32_t radius) {
  Record(mask, source, destination, taps, {column_count, row_count, band_start, radius},
         band_start);
}

class BandRunTeam : public ::testing::Test {
 protected:
  void SetUp() override {
    // Under a limit, or with dynamic adjustment on, the runtime may hand out fewer than six
    // threads however many are requested, and the checks would fail for that reason alone.
    if (omp_get_thread_limit() < BAND_COUNT || omp_get_dynamic()) {
      GTEST_SKIP() << "the OpenMP runtime is limited below six threads";
    }
    // The band run must ask for six itself, whatever the calling thread's own setting.
    previous_threads_ = omp_get_max_threads();
    omp_set_num_threads(2);
  }
  void TearDown() override {
    // TearDown also runs after a skip, where SetUp returned before saving a count and
    // previous_threads_ is still 0.
    if (previous_threads_ > 0) omp_set_num_threads(previous_threads_);
    recorder = nullptr;
  }

  // Checks the six records against the expected (count, count, start, radius) of each band.
  void ExpectSections(const Recorder& seen, const PassBuffers& buffers,
                      const std::array<std::array<std::int32_t, 4>, BAND_COUNT>& expected) {
    std::array<bool, BAND_COUNT> thread_seen{};
    for (int i = 0; i < BAND_COUNT; ++i) {
      const SectionRecord& section = seen.sections[i];
      // Stops here on a missing or doubled call, since the rest of the record describes a section
      // that ran exactly once.
      ASSERT_EQ(1, section.calls.load()) << "band " << i;
      EXPECT_EQ(BAND_COUNT, section.team_size) << "band " << i;
      EXPECT_TRUE(section.met_the_whole_team) << "band " << i << " did not run beside the others";
      EXPECT_EQ(expected[i], section.counts) << "band " << i;
      EXPECT_EQ(buffers.mask, section.pointers[0]);
      EXPECT_EQ(buffers.source, section.pointers[1]);
      EXPECT_EQ(buffers.destination, section.pointers[2]);
      EXPECT_EQ(buffers.taps, section.pointers[3]);
      // These two must be assertions that stop the check: the number indexes thread_seen next, and
      // a section that never ran still has -1.
      ASSERT_GE(section.thread, 0);
      ASSERT_LT(section.thread, BAND_COUNT);
      EXPECT_FALSE(thread_seen[section.thread]) << "thread " << section.thread << " ran two bands";
      thread_seen[section.thread] = true;
    }
  }

  int previous_threads_ = 0;
  std::uint8_t mask_[1] = {};
  float source_[1] = {};
  float destination_[1] = {};
  float taps_[1] = {};
  // 60 columns (bands of 10) by 66 rows (bands of 11): every band start is distinct.
  PassBuffers buffers_{mask_, source_, destination_, taps_, 60, 66};
};

TEST_F(BandRunTeam, CurrentSectionsRunOnSixThreads) {
  const BandTable rows = MakeBandTable(66);
  // The second round repeats the run in the same process. It needs its own Recorder, or calls and
  // arrived would carry on from the first.
  for (int pass = 0; pass < 2; ++pass) {
    Recorder seen;
    seen.bands = rows;
    recorder = &seen;
    RunCurrentBands(RecordCurrent, rows, buffers_, 7);
    ExpectSections(seen, buffers_,
                   {{{11, 0, 0, 7},
                     {11, 0, 11, 7},
                     {11, 0, 22, 7},
                     {11, 0, 33, 7},
                     {11, 0, 44, 7},
                     {11, 0, 55, 7}}});
  }
}

// 66 rows make six bands of 11, so each section should get all 60 columns, 11 rows and a start
// that grows by 11.
TEST_F(BandRunTeam, LegacyRowSectionsGetFullRowsOfTheirBand) {
  const BandTable rows = MakeBandTable(66);
  Recorder seen;
  seen.bands = rows;
  recorder = &seen;
  RunLegacyRowBands(RecordLegacy, rows, buffers_, 4);
  ExpectSections(seen, buffers_,
                 {{{60, 11, 0, 4},
                   {60, 11, 11, 4},
                   {60, 11, 22, 4},
                   {60, 11, 33, 4},
                   {60, 11, 44, 4},
                   {60, 11, 55, 4}}});
}

// The counts swap roles here: 60 columns make bands of 10, and each section gets 10 columns by all
// 66 rows.
TEST_F(BandRunTeam, LegacyColumnSectionsGetFullColumnsOfTheirBand) {
  const BandTable columns = MakeBandTable(60);
  Recorder seen;
  seen.bands = columns;
  recorder = &seen;
  RunLegacyColumnBands(RecordLegacy, columns, buffers_, 4);
  ExpectSections(seen, buffers_,
                 {{{10, 66, 0, 4},
                   {10, 66, 10, 4},
                   {10, 66, 20, 4},
                   {10, 66, 30, 4},
                   {10, 66, 40, 4},
                   {10, 66, 50, 4}}});
}

}  // namespace
}  // namespace tavik
