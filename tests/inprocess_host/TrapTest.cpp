// Every slot of the host's tables that the module must never call holds a trap: called, it is a
// violation naming its table and slot and answers an error, so a module reaching a wrong slot
// fails whatever test drives it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "ScriptedModule.h"
#include "inprocess_host/TrapSlots.h"

namespace tavik::inprocess::testing {
namespace {

using TrapCall = A_long (*)();

// The tables the host hands the module during smart pre-render: in PF_InData, in the extra
// record and through the basic suite.
struct ModuleTables {
  const PF_InteractCallbacks* inter;
  const PF_UtilCallbacks* utils;
  const PF_PreRenderCallbacks* pre_render;
  const SPBasicSuite* basic;
  const PF_ANSICallbacksSuite1* ansi;
  const PF_HandleSuite1* handles;
  const AEGP_PFInterfaceSuite1* pf_interface;
  const AEGP_EffectSuite3* effects;
  const AEGP_StreamSuite2* streams;
  const AEGP_DynamicStreamSuite3* dynamic_streams;

  const PF_InteractCallbacks* Of(const PF_InteractCallbacks*) const { return inter; }
  const PF_UtilCallbacks* Of(const PF_UtilCallbacks*) const { return utils; }
  const PF_PreRenderCallbacks* Of(const PF_PreRenderCallbacks*) const { return pre_render; }
  const SPBasicSuite* Of(const SPBasicSuite*) const { return basic; }
  const PF_ANSICallbacksSuite1* Of(const PF_ANSICallbacksSuite1*) const { return ansi; }
  const PF_HandleSuite1* Of(const PF_HandleSuite1*) const { return handles; }
  const AEGP_PFInterfaceSuite1* Of(const AEGP_PFInterfaceSuite1*) const { return pf_interface; }
  const AEGP_EffectSuite3* Of(const AEGP_EffectSuite3*) const { return effects; }
  const AEGP_StreamSuite2* Of(const AEGP_StreamSuite2*) const { return streams; }
  const AEGP_DynamicStreamSuite3* Of(const AEGP_DynamicStreamSuite3*) const {
    return dynamic_streams;
  }
};

// The slot of each trapped member, read from the tables the module was handed, in the order of
// TAVIK_TRAPPED_SLOTS.
std::vector<TrapCall> SlotsIn(const ModuleTables& tables) {
  std::vector<TrapCall> slots;
#define TAVIK_READ_SLOT(TableType, member)                                           \
  slots.push_back(reinterpret_cast<TrapCall>(reinterpret_cast<UncalledHostFunction>( \
      tables.Of(static_cast<const TableType*>(nullptr))->member)));
  TAVIK_TRAPPED_SLOTS(TAVIK_READ_SLOT)
#undef TAVIK_READ_SLOT
  return slots;
}

class TrapTest : public ScriptedHostTest {};

TEST_F(TrapTest, EverySlotTheModuleMustNotCallIsAViolationNamingIt) {
  HostWorld in(PixelDepth::BITS_8, 4, 3), out(PixelDepth::BITS_8, 4, 3);
  const FrameSetup frame = FrameOf(&in, &out);
  std::vector<A_long> answers;
  std::vector<std::size_t> violations_after;
  SetScript([&](const Call& call) {
    if (call.cmd != PF_Cmd_SMART_PRE_RENDER) return PF_Err_NONE;
    const ModuleTables tables{
        &call.in->inter,
        call.in->utils,
        static_cast<PF_PreRenderExtra*>(call.extra)->cb,
        call.in->pica_basicP,
        &Need<PF_ANSICallbacksSuite1>(call, kPFANSISuite, kPFANSISuiteVersion1),
        &Need<PF_HandleSuite1>(call, kPFHandleSuite, kPFHandleSuiteVersion1),
        &Need<AEGP_PFInterfaceSuite1>(call, kAEGPPFInterfaceSuite, kAEGPPFInterfaceSuiteVersion1),
        &Need<AEGP_EffectSuite3>(call, kAEGPEffectSuite, kAEGPEffectSuiteVersion3),
        &Need<AEGP_StreamSuite2>(call, kAEGPStreamSuite, kAEGPStreamSuiteVersion2),
        &Need<AEGP_DynamicStreamSuite3>(call, kAEGPDynamicStreamSuite,
                                        kAEGPDynamicStreamSuiteVersion3)};
    for (TrapCall slot : SlotsIn(tables)) {
      answers.push_back(slot == nullptr ? PF_Err_NONE : slot());
      violations_after.push_back(host_.HostLedger().Violations().size());
    }
    const SPBasicSuite& basic = *call.in->pica_basicP;
    basic.ReleaseSuite(kPFANSISuite, kPFANSISuiteVersion1);
    basic.ReleaseSuite(kPFHandleSuite, kPFHandleSuiteVersion1);
    basic.ReleaseSuite(kAEGPPFInterfaceSuite, kAEGPPFInterfaceSuiteVersion1);
    basic.ReleaseSuite(kAEGPEffectSuite, kAEGPEffectSuiteVersion3);
    basic.ReleaseSuite(kAEGPStreamSuite, kAEGPStreamSuiteVersion2);
    basic.ReleaseSuite(kAEGPDynamicStreamSuite, kAEGPDynamicStreamSuiteVersion3);
    return PF_Err_NONE;
  });
  ASSERT_EQ(host_.SmartPreRender(frame), PF_Err_NONE);

  ASSERT_EQ(answers.size(), TrapCount());
  const std::vector<std::string>& violations = host_.HostLedger().Violations();
  ASSERT_EQ(violations.size(), TrapCount());
  for (std::size_t i = 0; i < TrapCount(); ++i) {
    SCOPED_TRACE(TrapName(i));
    EXPECT_EQ(answers[i], PF_Err_BAD_CALLBACK_PARAM);
    EXPECT_EQ(violations_after[i], i + 1);  // the slot's own trap, not a neighbour's
    EXPECT_EQ(violations[i], std::string(TrapName(i)) + ": the module must never call this slot");
  }
  EXPECT_TRUE(host_.HostLedger().AllReleased()) << host_.HostLedger().Outstanding();
}

// Offsets of the null 8-byte slots of a table in [0, end), but for the data members at `skip`.
std::vector<std::size_t> NullSlots(const void* table, std::size_t end,
                                   const std::vector<std::size_t>& skip = {}) {
  std::vector<std::size_t> nulls;
  for (std::size_t offset = 0; offset < end; offset += sizeof(void*)) {
    void* slot = nullptr;
    std::memcpy(&slot, static_cast<const unsigned char*>(table) + offset, sizeof slot);
    if (slot == nullptr && std::find(skip.begin(), skip.end(), offset) == skip.end()) {
      nulls.push_back(offset);
    }
  }
  return nulls;
}

// No function slot is left null, trapped list or not: every one is the host's own function or a
// trap. The offsets are the published ones.
TEST_F(TrapTest, NoFunctionSlotIsNull) {
  Run([&](const Call& call) {
    const std::vector<std::size_t> none;
    EXPECT_EQ(NullSlots(&call.in->inter, 72), none) << "PF_InteractCallbacks";
    // get_batch_func_is_deprecated (24) and ansi.unused_longA (208 + 152) are data; reserved
    // starts at 544.
    EXPECT_EQ(NullSlots(call.in->utils, 544, {24, 360}), none) << "PF_UtilCallbacks";
    EXPECT_EQ(NullSlots(call.in->pica_basicP, 56), none) << "SPBasicSuite";
    const auto suite = [&](const char* name, A_long version, std::size_t size) {
      const void* table = nullptr;
      EXPECT_EQ(call.in->pica_basicP->AcquireSuite(name, version, &table), 0) << name;
      EXPECT_EQ(NullSlots(table, size), none) << name;
      call.in->pica_basicP->ReleaseSuite(name, version);
    };
    suite(kPFANSISuite, kPFANSISuiteVersion1, 152);
    suite(kPFHandleSuite, kPFHandleSuiteVersion1, 48);
    suite(kAEGPPFInterfaceSuite, kAEGPPFInterfaceSuiteVersion1, 40);
    suite(kAEGPEffectSuite, kAEGPEffectSuiteVersion3, 136);
    suite(kAEGPStreamSuite, kAEGPStreamSuiteVersion2, 176);
    suite(kAEGPDynamicStreamSuite, kAEGPDynamicStreamSuiteVersion3, 144);
    return PF_Err_NONE;
  });
  EXPECT_TRUE(host_.HostLedger().Clean()) << host_.HostLedger().Report();
}

TEST_F(TrapTest, TrapNamesReadAsTableDotSlot) {
  const std::vector<std::string> some{"PF_UtilCallbacks.fill",
                                      "PF_UtilCallbacks.ansi.sprintf",
                                      "PF_InteractCallbacks.abort",
                                      "SPBasicSuite.AllocateBlock",
                                      "AEGP_StreamSuite2.AEGP_GetStreamName",
                                      "PF_PreRenderCallbacks.GuidMixInPtr"};
  std::vector<std::string> names;
  for (std::size_t i = 0; i < TrapCount(); ++i) names.push_back(TrapName(i));
  for (const std::string& name : some) {
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  }
}

// A trap is caught wherever the module stands: called in a command, the command's host records it.
TEST_F(TrapTest, ATrapCalledByTheModuleFailsTheCleanLedger) {
  const PF_Err err =
      Run([](const Call& call) { return reinterpret_cast<TrapCall>(call.in->utils->fill)(); });
  EXPECT_EQ(err, PF_Err_BAD_CALLBACK_PARAM);
  EXPECT_FALSE(host_.HostLedger().Clean());
  EXPECT_EQ(host_.HostLedger().CountOf("PF_UtilCallbacks.fill"), 1u);
  EXPECT_NE(host_.HostLedger().Report().find("PF_UtilCallbacks.fill"), std::string::npos)
      << host_.HostLedger().Report();
}

}  // namespace
}  // namespace tavik::inprocess::testing
