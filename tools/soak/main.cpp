// Renders a long sequence of frames through one effect instance, as a host session does, and
// reports whether resident memory and what the module holds of the host stay flat.
//
//   tavik_soak [frames=2000] [size=256]
//
// Frames cycle through the three depths, both modes, both bias directions, the smart and the
// classic render and a few downsample factors, with amounts and repeat counts that change from
// frame to frame; every 50th command is a parameter UI update. Exit status 1 when the ledger is
// not clean after a command or resident memory grows by more than 2 MiB after the warm-up.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "host/EntryPoint.h"
#include "inprocess_host/InProcessHost.h"
#include "pipeline/ParamIndices.h"

namespace {

using tavik::BLUR_AMOUNT;
using tavik::BLUR_BIAS;
using tavik::BLUR_LEGACY;
using tavik::BLUR_REPEAT;
using tavik::BLUR_SMOOTHNESS;
using tavik::inprocess::FrameSetup;
using tavik::inprocess::HostWorld;
using tavik::inprocess::InProcessHost;
using tavik::inprocess::PixelDepth;
using tavik::inprocess::PixelValue;

constexpr int WARM_UP_FRAMES = 100;
constexpr long ALLOWED_GROWTH_BYTES = 2L << 20;

long ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  long size = 0;
  long resident = 0;
  statm >> size >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

// Opaque islands with transparent channels between them, and colour that varies in both
// directions in the depth's own scale.
HostWorld PatternWorld(PixelDepth depth, A_long size) {
  HostWorld world(depth, size, size);
  const double full = depth == PixelDepth::BITS_8    ? 255
                      : depth == PixelDepth::BITS_16 ? 32768
                                                     : 1.0;
  for (A_long y = 0; y < size; ++y) {
    for (A_long x = 0; x < size; ++x) {
      const bool transparent = x % 37 == 0 || (y + x / 3) % 53 == 0;
      world.Set(x, y,
                PixelValue{transparent ? 0.0 : full, full * ((x * 7 + y * 3) % 101) / 100.0,
                           full * ((x * y) % 97) / 96.0, full * ((255 - x + 2 * y) % 256) / 255.0});
    }
  }
  return world;
}

struct Figures {
  long rss_after_warm_up = 0;
  long rss_peak = 0;
  long rss_end = 0;
  unsigned long long peak_handle_bytes = 0;
  std::size_t unclean_commands = 0;
  std::size_t failed_commands = 0;
};

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : 2000;
  const A_long size = argc > 2 ? std::atoi(argv[2]) : 256;

  InProcessHost host(entryPointFunc);
  if (host.GlobalSetup() != PF_Err_NONE || host.ParamsSetup() != PF_Err_NONE) {
    std::fprintf(stderr, "set-up failed\n");
    return 1;
  }
  const PixelDepth depths[] = {PixelDepth::BITS_8, PixelDepth::BITS_16, PixelDepth::BITS_32};
  std::vector<HostWorld> inputs;
  std::vector<HostWorld> outputs;
  for (PixelDepth depth : depths) {
    inputs.push_back(PatternWorld(depth, size));
    outputs.emplace_back(depth, size, size);
  }

  Figures figures;
  const auto after_command = [&](PF_Err err) {
    if (err != PF_Err_NONE) ++figures.failed_commands;
    if (!host.HostLedger().Clean()) {
      if (figures.unclean_commands++ == 0)
        std::fprintf(stderr, "%s", host.HostLedger().Report().c_str());
    }
    // The host's call log would otherwise grow with the session and hide the module's memory.
    host.HostLedger().ClearCalls();
  };

  const auto start = std::chrono::steady_clock::now();
  for (int frame = 0; frame < frames; ++frame) {
    const int d = frame % 3;
    const bool legacy = frame % 5 == 4;
    host.Params().SetFloat(BLUR_AMOUNT, legacy ? 1.0 + frame % 9 : 1.0 + (frame * 7) % 24);
    host.Params().SetFixed(BLUR_SMOOTHNESS, (20 + frame % 81) << 16);
    host.Params().SetSlider(BLUR_REPEAT, 1 + frame % 4);
    host.Params().SetPopup(BLUR_BIAS, 1 + (frame / 3) % 2);
    host.Params().SetCheckbox(BLUR_LEGACY, legacy ? 1 : 0);

    FrameSetup setup;
    setup.input = &inputs[d];
    setup.output = &outputs[d];
    setup.time.current_time = frame;
    setup.downsample_x = PF_RationalScale{1, frame % 7 == 0 ? 2u : 1u};
    setup.downsample_y = setup.downsample_x;
    // The classic command has no float worlds.
    const bool classic = frame % 4 == 3 && depths[d] != PixelDepth::BITS_32;
    after_command(classic ? host.Render(setup) : host.SmartFrame(setup));
    if (frame % 50 == 0) after_command(host.UpdateParamsUI());

    const long rss = ResidentBytes();
    if (frame + 1 == WARM_UP_FRAMES) figures.rss_after_warm_up = rss;
    if (frame + 1 >= WARM_UP_FRAMES && rss > figures.rss_peak) figures.rss_peak = rss;
    if (host.Handles().PeakBytes() > figures.peak_handle_bytes) {
      figures.peak_handle_bytes = host.Handles().PeakBytes();
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  figures.rss_end = ResidentBytes();

  const long growth = figures.rss_end - figures.rss_after_warm_up;
  std::printf("frames                       %d of %d x %d (8, 16, float; current and legacy)\n",
              frames, size, size);
  std::printf("time                         %.1f s, %.2f ms per frame\n", seconds,
              1000.0 * seconds / frames);
  std::printf("resident after frame %d     %.2f MiB\n", WARM_UP_FRAMES,
              static_cast<double>(figures.rss_after_warm_up) / (1 << 20));
  std::printf("resident peak after warm-up  %.2f MiB\n",
              static_cast<double>(figures.rss_peak) / (1 << 20));
  std::printf("resident at the end          %.2f MiB (growth %+ld KiB)\n",
              static_cast<double>(figures.rss_end) / (1 << 20), growth / 1024);
  std::printf("host handles live at the end %zu (%llu bytes); peak of live handle bytes %llu\n",
              host.Handles().LiveCount(),
              static_cast<unsigned long long>(host.Handles().LiveBytes()),
              figures.peak_handle_bytes);
  std::printf("commands with ledger not clean %zu, failed commands %zu\n", figures.unclean_commands,
              figures.failed_commands);
  const bool flat = figures.rss_after_warm_up > 0 && growth <= ALLOWED_GROWTH_BYTES;
  const bool clean = figures.unclean_commands == 0 && figures.failed_commands == 0 &&
                     host.Handles().LiveCount() == 0;
  std::printf("%s\n", flat && clean ? "soak: flat and clean" : "soak: FAILED");
  return flat && clean ? 0 : 1;
}
