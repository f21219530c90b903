#include "pipeline/BandTable.h"

namespace tavik {

BandTable MakeBandTable(std::int32_t n) {
  // n / 6 in single precision, truncated: n / 6 rounded down below 12,582,917 lines, within a
  // few dozen lines of it beyond, where the last band may come out the shortest. Every pixel of
  // a pass is independent, so where the bands fall changes only how the work is shared.
  const auto b = static_cast<std::int32_t>(static_cast<float>(n) * 0.16666667f);
  BandTable table{};
  for (int i = 0; i < BAND_COUNT; ++i) {
    table.starts[i] = i * b;
    table.counts[i] = b;
  }
  table.counts[BAND_COUNT - 1] = n - (BAND_COUNT - 1) * b;
  return table;
}

}  // namespace tavik
