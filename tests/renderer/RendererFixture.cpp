/*
 * Moves raw file contents between the scratch folder and strings, and turns a finished run into a
 * GoogleTest result whose failure text carries the status and stderr, so that a failed check
 * explains itself.
 */
#include "renderer/RendererFixture.h"

#include <fstream>
#include <sstream>

namespace tavik::renderer::test {

std::string RendererTest::Bytes(const std::string& name) const {
  std::ifstream file(PathOf(name), std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

void RendererTest::WriteBytes(const std::string& name, const std::string& bytes) const {
  std::ofstream(PathOf(name), std::ios::binary) << bytes;
}

::testing::AssertionResult Succeeded(const RunResult& result) {
  if (result.status == 0 && result.err.empty()) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "status " << result.status << ", stderr: " << result.err;
}

::testing::AssertionResult FailedWith(const RunResult& result, int status,
                                      const std::string& message) {
  const std::string& err = result.err;
  // The first newline has to be the last character, so a second line or a missing line end fails.
  // The check for empty is needed: size() - 1 would wrap round to npos, which is also what find
  // returns then.
  const bool one_line = !err.empty() && err.find('\n') == err.size() - 1;
  if (result.status == status && one_line && err.rfind("tavikblur: ", 0) == 0 &&
      err.find(message) != std::string::npos) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "status " << result.status << " (expected " << status << "), stderr: [" << err
         << "], expected a line with [" << message << "]";
}

}  // namespace tavik::renderer::test
