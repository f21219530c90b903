// Choosing the pass level: the best the processor has, or the one TAVIK_PASSES asks for, never
// one the processor lacks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "blur/MaskedPass.h"
#include "blur/PassSet.h"

namespace tavik {
namespace {

// Asks the processor only, never the environment, from the widest level down; PLAIN is the answer
// left when neither vector level is supported.
PassLevel BestLevel() {
  if (PassLevelSupported(PassLevel::AVX512)) return PassLevel::AVX512;
  if (PassLevelSupported(PassLevel::AVX2)) return PassLevel::AVX2;
  return PassLevel::PLAIN;
}

class ForcedLevel : public ::testing::Test {
 protected:
  // Runs after a failed test too, so a forced level cannot leak into later tests of the same
  // process.
  void TearDown() override { unsetenv("TAVIK_PASSES"); }
  static PassLevel Select(const char* value) {
    // The 1 overwrites an earlier value, which lets one test select several levels in turn. This
    // works only while SelectPassLevel reads the environment on every call.
    setenv("TAVIK_PASSES", value, 1);
    return SelectPassLevel();
  }
};

TEST_F(ForcedLevel, UnsetOrUnknownGivesTheBestLevel) {
  unsetenv("TAVIK_PASSES");
  EXPECT_EQ(SelectPassLevel(), BestLevel());
  EXPECT_EQ(Select("sse9"), BestLevel());
  EXPECT_EQ(Select(""), BestLevel());
}

TEST_F(ForcedLevel, NamedLevelIsUsedWhenSupported) {
  const struct {
    const char* value;
    PassLevel level;
  } cases[] = {{"plain", PassLevel::PLAIN},
               {"baseline", PassLevel::PLAIN},
               {"avx2", PassLevel::AVX2},
               {"avx512", PassLevel::AVX512}};
  for (const auto& c : cases) {
    // An unsupported level falls to the next one down: avx512 gives AVX2 where the processor has
    // that, otherwise PLAIN, and avx2 gives PLAIN.
    const PassLevel expected = PassLevelSupported(c.level) ? c.level
                               : PassLevelSupported(PassLevel::AVX2) && c.level == PassLevel::AVX512
                                   ? PassLevel::AVX2
                                   : PassLevel::PLAIN;
    EXPECT_EQ(Select(c.value), expected) << c.value;
    // The variable still holds c.value here. The std::string makes this compare characters, not
    // pointers.
    EXPECT_EQ(std::string(PassLevelName(SelectPassLevel())), PassLevelName(expected));
  }
}

TEST_F(ForcedLevel, SelectedPassesFollowTheLevel) {
  EXPECT_EQ(Select("plain"), PassLevel::PLAIN);
  const PassSet plain = SelectPasses();
  EXPECT_EQ(plain.current_row, &CurrentRowPass);
  EXPECT_EQ(plain.legacy_column, &LegacyColumnPass);
  unsetenv("TAVIK_PASSES");
  const PassSet best = SelectPasses();
  // Checks both directions: the plain function is expected exactly when no vector level is
  // supported.
  EXPECT_EQ(best.current_row == &CurrentRowPass, BestLevel() == PassLevel::PLAIN);
}

TEST(PassLevelNames, AreTheEnvironmentValues) {
  EXPECT_STREQ(PassLevelName(PassLevel::PLAIN), "plain");
  EXPECT_STREQ(PassLevelName(PassLevel::AVX2), "avx2");
  EXPECT_STREQ(PassLevelName(PassLevel::AVX512), "avx512");
}

}  // namespace
}  // namespace tavik
