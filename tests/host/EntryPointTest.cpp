#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <functional>
#include <new>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "RecordingParamsHost.h"
#include "TavikHostApi.h"
#include "host/EntryPoint.h"
#include "inprocess_host/DifferingMembers.h"

namespace tavik {
namespace {

using testing::RecordingParamsHost;

// Every byte of the record, padding included, set to `byte`: the record is filled where it lives,
// since a copy need not carry its padding along.
template <typename Record>
void Fill(Record& record, unsigned char byte) {
  std::memset(&record, byte, sizeof record);
}

// Whether every byte of `record`, padding included, still holds the byte it was filled with, so
// that nothing at all was stored into it. A record the module writes is compared member by member
// instead: a store into a member may change the padding beside it.
template <typename Record>
bool StillFilledWith(const Record& record, unsigned char byte) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
  return std::all_of(bytes, bytes + sizeof record, [byte](unsigned char b) { return b == byte; });
}

class UnroutedSelector : public ::testing::TestWithParam<PF_Cmd> {};

// The records are filled with a pattern whose pointers lead nowhere: reading through any of them,
// or writing any byte, shows.
TEST_P(UnroutedSelector, AnswersNoneAndTouchesNothing) {
  PF_InData in_data;
  PF_OutData out_data;
  PF_LayerDef output;
  PF_ParamDef param;
  unsigned char extra[64];
  Fill(in_data, 0xA5);
  Fill(out_data, 0x5A);
  Fill(output, 0x3C);
  Fill(param, 0xC3);
  Fill(extra, 0x69);
  PF_ParamDef* params[] = {&param};

  EXPECT_EQ(entryPointFunc(GetParam(), &in_data, &out_data, params, &output, extra), PF_Err_NONE);
  EXPECT_TRUE(StillFilledWith(in_data, 0xA5));
  EXPECT_TRUE(StillFilledWith(out_data, 0x5A));
  EXPECT_TRUE(StillFilledWith(output, 0x3C));
  EXPECT_TRUE(StillFilledWith(param, 0xC3));
  EXPECT_TRUE(StillFilledWith(extra, 0x69));
}

INSTANTIATE_TEST_SUITE_P(EntryPoint, UnroutedSelector,
                         ::testing::Values(2, 3, 5, 10, 12, 13, 15, 18, 22, 25, 26, 1000, -1, -24,
                                           INT_MIN, INT_MAX));

TEST(GlobalSetup, WritesVersionAndFlagsAndNothingElse) {
  // Global setup reads nothing of PF_InData, so a record of wild pointers must do.
  PF_InData in_data;
  PF_OutData out_data;
  Fill(in_data, 0xA5);
  Fill(out_data, 0x5A);
  PF_OutData expected = out_data;
  expected.my_version = 0x90000;
  expected.out_flags = 0x6000040;
  expected.out_flags2 = 0x1400;

  EXPECT_EQ(entryPointFunc(PF_Cmd_GLOBAL_SETUP, &in_data, &out_data, nullptr, nullptr, nullptr),
            PF_Err_NONE);
  EXPECT_EQ(out_data.my_version, 0x90000u);
  EXPECT_EQ(out_data.out_flags, 0x6000040);
  EXPECT_EQ(out_data.out_flags2, 0x1400);
  EXPECT_EQ(inprocess::DifferingMembers(out_data, expected), std::vector<std::string>{})
      << "members other than the three changed";
}

struct Thrown {
  const char* what;
  std::function<void()> raise;
};

void PrintTo(const Thrown& thrown, std::ostream* out) { *out << thrown.what; }

class GuardedThrow : public ::testing::TestWithParam<Thrown> {};

// A host callback stands in for any handler code that throws: the guard must hold whatever
// passes through it.
TEST_P(GuardedThrow, AnswersInternalStructDamaged) {
  RecordingParamsHost host;
  const std::function<void()> raise = GetParam().raise;
  host.answer = [&](std::size_t call) {
    if (call == 1) raise();
    return PF_Err_NONE;
  };
  PF_OutData out_data{};
  EXPECT_EQ(
      entryPointFunc(PF_Cmd_PARAMS_SETUP, host.InData(), &out_data, nullptr, nullptr, nullptr),
      PF_Err_INTERNAL_STRUCT_DAMAGED);
}

INSTANTIATE_TEST_SUITE_P(
    EntryPoint, GuardedThrow,
    ::testing::Values(Thrown{"PF_Err 516", [] { throw PF_Err{PF_Err_BAD_CALLBACK_PARAM}; }},
                      Thrown{"PF_Err 4", [] { throw PF_Err{PF_Err_OUT_OF_MEMORY}; }},
                      Thrown{"std::runtime_error", [] { throw std::runtime_error("host"); }},
                      Thrown{"std::bad_alloc", [] { throw std::bad_alloc(); }},
                      Thrown{"a plain int", [] { throw 7; }}),
    [](const ::testing::TestParamInfo<Thrown>& param_info) {
      std::string name;
      for (const char* c = param_info.param.what; *c != '\0'; ++c) {
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
      }
      return name;
    });

TEST(EntryPoint, SuiteFailureInsideAHandlerAnswers512Not516) {
  // With no basic suite, About's SuiteScope throws PF_Err_BAD_CALLBACK_PARAM.
  PF_InData in_data{};
  PF_OutData out_data{};
  EXPECT_EQ(entryPointFunc(PF_Cmd_ABOUT, &in_data, &out_data, nullptr, nullptr, nullptr),
            PF_Err_INTERNAL_STRUCT_DAMAGED);
}

}  // namespace
}  // namespace tavik
