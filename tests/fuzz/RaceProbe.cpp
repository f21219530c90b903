// Proof that the ThreadSanitizer set-up of the tsan preset reports a race inside a band run: a
// pass that writes one shared variable from all six sections. Run by ctest only in that build,
// where the test passes when the report appears. Never part of the module.
#include <cstdio>

#include "pipeline/BandRun.h"

namespace {

int g_last_band_start = -1;  // written by every section without synchronisation: the race

void RacyPass(const std::uint8_t*, const float*, float*, const float*, std::int32_t, std::int32_t,
              std::int32_t, std::int32_t band_start, std::int32_t) {
  g_last_band_start = band_start;
}

}  // namespace

int main() {
  const tavik::BandTable bands = tavik::MakeBandTable(60);
  const tavik::PassBuffers buffers{nullptr, nullptr, nullptr, nullptr, 60, 60};
  tavik::RunCurrentBands(RacyPass, bands, buffers, 1);
  std::printf("last band start %d\n", g_last_band_start);
  return 0;
}
