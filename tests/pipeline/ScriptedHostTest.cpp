// The work buffers and the frame run against a scripted host: the handle calls a frame makes, in
// order, for frames far too large to allocate, for hosts that hand out no handle or no lock, and
// for world pairs the in-process host would refuse to copy.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "blur/BlurSettings.h"
#include "pipeline/ModeSchedules.h"
#include "pipeline/RunBlurFrame.h"
#include "pipeline/WorkBuffers.h"

namespace tavik {
namespace {

// The suite's functions are plain pointers, so the script is file-wide; each test resets it.
struct HandleScript {
  std::vector<std::string> calls;
  int fail_new = 0;   // the n-th host_new_handle answers null (1-based; 0 = never)
  int fail_lock = 0;  // the n-th host_lock_handle answers null
  int news = 0;
  int locks = 0;
  void* blocks[4] = {};  // handle i + 1 points at blocks[i]
  float memory[4][64] = {};
};
HandleScript script;

int HandleNumber(PF_Handle handle) { return static_cast<int>(handle - script.blocks) + 1; }

PF_Handle NewHandle(A_u_longlong size) {
  script.calls.push_back("new " + std::to_string(size));
  if (++script.news == script.fail_new) return nullptr;
  script.blocks[script.news - 1] = script.memory[script.news - 1];
  return &script.blocks[script.news - 1];
}
void* LockHandle(PF_Handle handle) {
  script.calls.push_back("lock #" + std::to_string(HandleNumber(handle)));
  return ++script.locks == script.fail_lock ? nullptr : *handle;
}
void UnlockHandle(PF_Handle handle) {
  script.calls.push_back("unlock #" + std::to_string(HandleNumber(handle)));
}
void DisposeHandle(PF_Handle handle) {
  script.calls.push_back("dispose #" + std::to_string(HandleNumber(handle)));
}

const PF_HandleSuite1 HANDLE_SUITE = [] {
  PF_HandleSuite1 suite{};
  suite.host_new_handle = NewHandle;
  suite.host_lock_handle = LockHandle;
  suite.host_unlock_handle = UnlockHandle;
  suite.host_dispose_handle = DisposeHandle;
  return suite;
}();

SPErr Acquire(const char* name, A_long, const void** suite) {
  if (std::strcmp(name, kPFHandleSuite) != 0) return 1;
  *suite = &HANDLE_SUITE;
  return 0;
}
SPErr Release(const char*, A_long) { return 0; }

PF_Err Copy(PF_ProgPtr, PF_EffectWorld*, PF_EffectWorld*, PF_Rect*, PF_Rect*) {
  script.calls.push_back("copy");
  return PF_Err_NONE;
}

class ScriptedHostTest : public ::testing::Test {
 protected:
  void SetUp() override { script = HandleScript{}; }
  SPBasicSuite basic_ = [] {
    SPBasicSuite suite{};
    suite.AcquireSuite = Acquire;
    suite.ReleaseSuite = Release;
    return suite;
  }();
  PF_UtilCallbacks utils_ = [] {
    PF_UtilCallbacks callbacks{};
    callbacks.copy = Copy;
    return callbacks;
  }();
  PF_InData in_data_ = [this] {
    PF_InData in{};
    in.pica_basicP = &basic_;
    in.utils = &utils_;
    in.downsample_x = PF_RationalScale{1, 1};
    return in;
  }();
};

using Calls = std::vector<std::string>;

TEST_F(ScriptedHostTest, AllocatesLocksThenReleasesInItsOwnOrder) {
  {
    WorkBuffers buffers(&in_data_, WorkBufferCounts{30, 6, 10});
    EXPECT_TRUE(buffers.Ready());
    EXPECT_EQ(buffers.PlaneA(), script.memory[0]);
    EXPECT_EQ(buffers.Mask(), reinterpret_cast<std::uint8_t*>(script.memory[3]));
    buffers.Release();
    EXPECT_FALSE(buffers.Ready());
  }
  const Calls expected{"new 120",    "new 120",    "new 24",     "new 10",
                       "lock #1",    "lock #2",    "lock #3",    "lock #4",
                       "unlock #2",  "unlock #1",  "unlock #3",  "unlock #4",
                       "dispose #2", "dispose #1", "dispose #3", "dispose #4"};
  EXPECT_EQ(script.calls, expected);
}

TEST_F(ScriptedHostTest, MissingHandleOrLockReleasesWhatWasObtained) {
  struct Case {
    int fail_new, fail_lock;
    Calls expected;
  };
  const Case cases[] = {
      {1, 0, {"new 12"}},
      {2, 0, {"new 12", "new 12", "dispose #1"}},
      {4, 0, {"new 12", "new 12", "new 4", "new 1", "dispose #2", "dispose #1", "dispose #3"}},
      {0,
       1,
       {"new 12", "new 12", "new 4", "new 1", "lock #1", "dispose #2", "dispose #1", "dispose #3",
        "dispose #4"}},
      {0,
       3,
       {"new 12", "new 12", "new 4", "new 1", "lock #1", "lock #2", "lock #3", "unlock #2",
        "unlock #1", "dispose #2", "dispose #1", "dispose #3", "dispose #4"}},
  };
  for (const Case& c : cases) {
    script = HandleScript{};
    script.fail_new = c.fail_new;
    script.fail_lock = c.fail_lock;
    {
      WorkBuffers buffers(&in_data_, WorkBufferCounts{3, 1, 1});
      EXPECT_FALSE(buffers.Ready());
      buffers.Release();
    }
    EXPECT_EQ(script.calls, c.expected) << "new " << c.fail_new << " lock " << c.fail_lock;
  }
}

TEST_F(ScriptedHostTest, DestructorReleasesWhenReleaseWasNeverReached) {
  {
    WorkBuffers buffers(&in_data_, WorkBufferCounts{3, 1, 1});
    script.calls.clear();
  }
  const Calls expected{"unlock #2",  "unlock #1",  "unlock #3",  "unlock #4",
                       "dispose #2", "dispose #1", "dispose #3", "dispose #4"};
  EXPECT_EQ(script.calls, expected);
}

// A 30000 x 30000 frame: 2.7e9 floats per plane overflow a signed 32-bit count. The sizes asked
// for must be the true ones, and when the host cannot lock the memory nothing is read or
// written: the world's pixels are a null pointer here, so any access would crash.
TEST_F(ScriptedHostTest, HugeFrameAsksForItsTrueSizesAndTouchesNothingWithoutMemory) {
  PF_EffectWorld huge{};
  huge.width = 30000;
  huge.height = 30000;
  huge.rowbytes = 30000 * 4;
  BlurSettings settings{8, 5.0f, 100.0f, 1, BIAS_VERTICAL, false};
  script.fail_lock = 1;
  EXPECT_EQ(RunCurrentMode<PF_Pixel8>(&in_data_, huge, huge, settings), PF_Err_NONE);
  const Calls expected{"new 10800000000", "new 10800000000", "new 24",
                       "new 900000000",   "lock #1",         "dispose #2",
                       "dispose #1",      "dispose #3",      "dispose #4"};
  EXPECT_EQ(script.calls, expected);

  script = HandleScript{};
  script.fail_lock = 1;
  settings.legacy = true;
  EXPECT_EQ(RunLegacyMode<PF_Pixel16>(&in_data_, huge, huge, settings), PF_Err_NONE);
  EXPECT_EQ(script.calls.at(2), "new 44");  // 2K + 1 = 11 taps
}

// A 16-bit output whose input claims 8 bits would be read with twice the pixel size: the frame
// keeps whatever the host's copy made of it.
TEST_F(ScriptedHostTest, WorldsOfDifferentDepthsKeepTheHostsCopy) {
  PF_Pixel8 input_pixels[2] = {{255, 1, 2, 3}, {255, 4, 5, 6}};
  PF_Pixel16 output_pixels[2] = {{7, 8, 9, 10}, {11, 12, 13, 14}};
  const auto world = [](void* pixels, A_long rowbytes, PF_WorldFlags flags) {
    PF_EffectWorld record{};
    record.data = static_cast<PF_PixelPtr>(pixels);
    record.rowbytes = rowbytes;
    record.width = 2;
    record.height = 1;
    record.world_flags = flags;
    return record;
  };
  PF_EffectWorld input = world(input_pixels, sizeof(input_pixels), 0);
  PF_EffectWorld output = world(output_pixels, sizeof(output_pixels), PF_WorldFlag_DEEP);
  BlurSettings settings{16, 5.0f, 100.0f, 1, BIAS_VERTICAL, false};
  EXPECT_EQ(RunBlurFrame<PF_Pixel16>(&in_data_, &input, &output, settings), PF_Err_NONE);
  EXPECT_EQ(script.calls, Calls{"copy"});
  EXPECT_EQ(output_pixels[1].red, 12);
}

}  // namespace
}  // namespace tavik
