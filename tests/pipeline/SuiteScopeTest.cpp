// SuiteScope against a minimal basic suite that records every call, refuses chosen suites and
// can answer success with a null table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pipeline/SuiteScope.h"

namespace tavik {
namespace {

struct BasicCall {
  std::string op;  // "acquire" or "release"
  std::string name;
  A_long version;
  bool operator==(const BasicCall& other) const {
    return op == other.op && name == other.name && version == other.version;
  }
};

// The basic suite's functions are plain pointers, so the fake's state is file-wide; each test
// starts it afresh through the fixture.
struct FakeBasic {
  std::vector<BasicCall> calls;
  std::string refused;     // AcquireSuite answers an error for this name
  std::string null_table;  // AcquireSuite answers 0 and a null table for this name
  int table = 0;           // any non-null address serves as a suite table
};
FakeBasic fake;

SPErr FakeAcquire(const char* name, A_long version, const void** suite) {
  fake.calls.push_back({"acquire", name, version});
  if (fake.refused == name) return 1;
  *suite = fake.null_table == name ? nullptr : &fake.table;
  return 0;
}

SPErr FakeRelease(const char* name, A_long version) {
  fake.calls.push_back({"release", name, version});
  return 1;  // a failing release must not stop the others
}

class SuiteScopeTest : public ::testing::Test {
 protected:
  void SetUp() override { fake = FakeBasic{}; }
  SPBasicSuite basic_ = [] {
    SPBasicSuite suite{};
    suite.AcquireSuite = FakeAcquire;
    suite.ReleaseSuite = FakeRelease;
    return suite;
  }();
};

PF_Err ThrownBy(void (*body)(SPBasicSuite*), SPBasicSuite* basic) {
  try {
    body(basic);
  } catch (PF_Err err) {
    return err;
  }
  return PF_Err_NONE;
}

TEST_F(SuiteScopeTest, OpeningOnNullThrowsBeforeAnyHostCall) {
  EXPECT_EQ(ThrownBy([](SPBasicSuite*) { SuiteScope scope(nullptr); }, nullptr),
            PF_Err_BAD_CALLBACK_PARAM);
  EXPECT_TRUE(fake.calls.empty());
}

TEST_F(SuiteScopeTest, ScopeNeverAskedCallsNothing) {
  { SuiteScope scope(&basic_); }
  EXPECT_TRUE(fake.calls.empty());
}

TEST_F(SuiteScopeTest, AskingTwiceAcquiresOnceAndReleasesOnceWithNameAndVersion) {
  {
    SuiteScope scope(&basic_);
    const auto* first = &scope.Ansi();
    EXPECT_EQ(first, &scope.Ansi());
  }
  const std::vector<BasicCall> expected{{"acquire", "PF ANSI Suite", 1},
                                        {"release", "PF ANSI Suite", 1}};
  EXPECT_EQ(fake.calls, expected);
}

TEST_F(SuiteScopeTest, RefusedOrNullSuiteThrowsAndIsNotReleased) {
  for (const bool refuse : {true, false}) {
    fake = FakeBasic{};
    (refuse ? fake.refused : fake.null_table) = "PF Handle Suite";
    EXPECT_EQ(ThrownBy(
                  [](SPBasicSuite* basic) {
                    SuiteScope scope(basic);
                    scope.Handles();
                  },
                  &basic_),
              PF_Err_BAD_CALLBACK_PARAM)
        << (refuse ? "refused" : "null table");
    const std::vector<BasicCall> expected{{"acquire", "PF Handle Suite", 2}};
    EXPECT_EQ(fake.calls, expected);
  }
}

TEST_F(SuiteScopeTest, ReleasesInFixedOrderWhateverTheAcquisitionOrder) {
  {
    SuiteScope scope(&basic_);
    scope.Handles();
    scope.Ansi();
    scope.Effects();
    scope.PFInterface();
    scope.DynamicStreams();
    scope.Streams();
    fake.calls.clear();
  }
  const std::vector<BasicCall> expected{
      {"release", "AEGP Stream Suite", 7},       {"release", "AEGP Dynamic Stream Suite", 3},
      {"release", "AEGP PF Interface Suite", 1}, {"release", "AEGP Effect Suite", 3},
      {"release", "PF ANSI Suite", 1},           {"release", "PF Handle Suite", 2}};
  EXPECT_EQ(fake.calls, expected);
}

TEST_F(SuiteScopeTest, ExceptionAfterTwoAcquisitionsReleasesBoth) {
  fake.refused = "AEGP Stream Suite";
  EXPECT_EQ(ThrownBy(
                [](SPBasicSuite* basic) {
                  SuiteScope scope(basic);
                  scope.Effects();
                  scope.PFInterface();
                  scope.Streams();  // refused: throws with two suites held
                },
                &basic_),
            PF_Err_BAD_CALLBACK_PARAM);
  const std::vector<BasicCall> expected{{"acquire", "AEGP Effect Suite", 3},
                                        {"acquire", "AEGP PF Interface Suite", 1},
                                        {"acquire", "AEGP Stream Suite", 7},
                                        {"release", "AEGP PF Interface Suite", 1},
                                        {"release", "AEGP Effect Suite", 3}};
  EXPECT_EQ(fake.calls, expected);
}

}  // namespace
}  // namespace tavik
