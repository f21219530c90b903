// The host may load and unload the module any number of times in one process (projects closed and
// opened, effects purged, plug-in scans). The OpenMP runtime inside the module keeps worker threads
// after each render, so an unload right after a render must not unmap the module under them: it
// stays pinned, and every load renders the same frames.
#include <gtest/gtest.h>

// tlhelp32.h needs windows.h before it.
// clang-format off
#include <windows.h>
#include <tlhelp32.h>
// clang-format on

#include <algorithm>
#include <vector>

#include "TavikHostApi.h"
#include "windows/frame_render/FrameRender.h"
#include "windows/frames/FrameCases.h"
#include "windows/testhost/ModuleLibrary.h"

namespace tavik::wintest {
namespace {

constexpr int CYCLES = 40;

int ThreadsOfThisProcess() {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  int count = 0;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
    count += entry.th32OwnerProcessID == GetCurrentProcessId() ? 1 : 0;
  }
  CloseHandle(snapshot);
  return count;
}

const crosscheck::FrameCase& FrameNamed(const std::string& name) {
  const auto& cases = crosscheck::FrameCases();
  return *std::find_if(cases.begin(), cases.end(),
                       [&](const crosscheck::FrameCase& frame) { return frame.name == name; });
}

TEST(LoadUnload, UnloadsRightAfterRendersNeitherCrashNorChangeTheFrames) {
  const crosscheck::FrameCase& current = FrameNamed("smart_current_16");
  const crosscheck::FrameCase& legacy = FrameNamed("smart_legacy_32");
  std::vector<unsigned char> first_current;
  std::vector<unsigned char> first_legacy;
  const int threads_before = ThreadsOfThisProcess();
  for (int cycle = 0; cycle < CYCLES; ++cycle) {
    {
      ModuleLibrary module;
      const crosscheck::FrameResult a =
          crosscheck::RenderFrame(module.EntryPoint<PF_EntryPointFunc>(), current);
      const crosscheck::FrameResult b =
          crosscheck::RenderFrame(module.EntryPoint<PF_EntryPointFunc>(), legacy);
      ASSERT_EQ(a.problem, "") << "cycle " << cycle;
      ASSERT_EQ(b.problem, "") << "cycle " << cycle;
      if (cycle == 0) {
        first_current = a.pixels;
        first_legacy = b.pixels;
      }
      ASSERT_EQ(a.pixels, first_current) << "cycle " << cycle;
      ASSERT_EQ(b.pixels, first_legacy) << "cycle " << cycle;
    }
    ASSERT_NE(GetModuleHandleA(MODULE_FILE_NAME), nullptr)
        << "unmapped by FreeLibrary while its worker threads live, cycle " << cycle;
  }
  // Pinned, the module reuses one thread team however often it is loaded.
  EXPECT_LE(ThreadsOfThisProcess() - threads_before, 6);
}

}  // namespace
}  // namespace tavik::wintest
