// Every input kept in fuzz/corpus is a regression case: the scripts that found faults and the ones
// that reach the paths worth keeping. Each runs as its own test, named after its file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/EntryPointHarness.h"
#include "support/AskedPassLevel.h"

namespace tavik::fuzz {
namespace {

std::vector<std::string> CorpusFiles() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(TAVIK_FUZZ_CORPUS)) {
    if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string TestName(const ::testing::TestParamInfo<std::string>& info) {
  std::string name = info.param;
  std::replace_if(
      name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); },
      '_');
  return name;
}

class CorpusReplay : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override { test::SkipUnlessAskedPassLevelRuns(); }
};

TEST_P(CorpusReplay, EveryPropertyHolds) {
  std::ifstream file(std::filesystem::path(TAVIK_FUZZ_CORPUS) / GetParam(), std::ios::binary);
  ASSERT_TRUE(file) << GetParam();
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                        std::istreambuf_iterator<char>());
  for (const std::string& failure : RunEntryPointScript(bytes.data(), bytes.size())) {
    ADD_FAILURE() << failure;
  }
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusReplay, ::testing::ValuesIn(CorpusFiles()), TestName);

}  // namespace
}  // namespace tavik::fuzz
