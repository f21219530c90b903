// The module driven by a host that knows only the published byte layout (rawhost/): it answers
// every command as published, calls only the slots it is meant to, and renders every shared frame
// case exactly as it does through the in-process host.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/EntryPoint.h"
#include "rawhost/RawSession.h"
#include "windows/frame_render/FrameRender.h"

namespace tavik::crosscheck {

// GoogleTest looks for a parameter's printer in the parameter type's namespace.
void PrintTo(const FrameCase& frame, std::ostream* os) { *os << frame.name; }

}  // namespace tavik::crosscheck

namespace tavik::rawhost {
namespace {

RawEntry ModuleEntry() { return reinterpret_cast<RawEntry>(&entryPointFunc); }

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST(RawHost, TheModuleAnswersEveryCommandAsPublished) {
  const std::vector<std::string> problems = CheckProtocol(ModuleEntry());
  EXPECT_TRUE(problems.empty()) << Lines(problems);
}

class RawHostFrames : public ::testing::TestWithParam<crosscheck::FrameCase> {};

TEST_P(RawHostFrames, RenderEqualsTheInProcessHostsRender) {
  const crosscheck::FrameCase& frame = GetParam();
  const CaseRender raw = RenderCase(ModuleEntry(), frame);
  EXPECT_TRUE(raw.problems.empty()) << Lines(raw.problems);
  const crosscheck::FrameResult reference = crosscheck::RenderFrame(&entryPointFunc, frame);
  ASSERT_TRUE(reference.problem.empty()) << reference.problem;
  ASSERT_EQ(raw.pixels.size(), reference.pixels.size());
  EXPECT_TRUE(raw.pixels == reference.pixels);
  // The comparison means something only if the blur changed the frame.
  EXPECT_FALSE(raw.pixels == crosscheck::InputPixels(frame));
}

INSTANTIATE_TEST_SUITE_P(SharedCases, RawHostFrames, ::testing::ValuesIn(crosscheck::FrameCases()),
                         [](const auto& param_info) { return param_info.param.name; });

// A module that reaches past the slots it is meant to call is caught, whichever table it
// reaches into; these stand-ins read the tables by the published offsets.
void* SlotAt(const void* table, std::size_t offset) {
  void* slot = nullptr;
  std::memcpy(&slot, static_cast<const unsigned char*>(table) + offset, sizeof slot);
  return slot;
}

std::int64_t CallSlot(void* slot) {
  std::int64_t (*function)() = nullptr;
  std::memcpy(&function, &slot, sizeof slot);
  return function();
}

std::int32_t CallsUtilFill(std::int32_t cmd, void* in_data, void*, void**, void*, void*) {
  if (cmd != CMD_ABOUT) return ERR_NONE;
  const void* utils = SlotAt(in_data, 176);
  return static_cast<std::int32_t>(CallSlot(SlotAt(utils, 72)));
}

std::int32_t CallsAbort(std::int32_t cmd, void* in_data, void*, void**, void*, void*) {
  if (cmd != CMD_ABOUT) return ERR_NONE;
  return static_cast<std::int32_t>(CallSlot(SlotAt(in_data, 24)));
}

TEST(RawHost, ATrappedSlotIsReportedByTableAndOffset) {
  const struct {
    RawEntry entry;
    const char* slot;
  } cases[] = {{CallsUtilFill, "PF_UtilCallbacks+72"}, {CallsAbort, "PF_InteractCallbacks+24"}};
  for (const auto& c : cases) {
    const std::string problems = Lines(CheckProtocol(c.entry));
    EXPECT_NE(problems.find(std::string("trap ") + c.slot + " was called"), std::string::npos)
        << problems;
    EXPECT_NE(problems.find(std::string("called ") + c.slot), std::string::npos) << problems;
  }
}

TEST(RawHost, OnlyTheIntendedSlotsPass) {
  EXPECT_TRUE(ForeignSlots({"PF_UtilCallbacks+336", "AEGP_EffectSuite3+64"}).empty());
  EXPECT_EQ(ForeignSlots({"PF_UtilCallbacks+208", "PF_UtilCallbacks+336", "PF_UtilCallbacks+208"}),
            std::vector<std::string>{"PF_UtilCallbacks+208"});
}

}  // namespace
}  // namespace tavik::rawhost
