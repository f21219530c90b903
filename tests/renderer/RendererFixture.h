// A scratch folder to run tavikblur in, with helpers to write inputs and read outputs.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "renderer/FileImages.h"
#include "renderer/RunTavikblur.h"

namespace tavik::renderer::test {

class RendererTest : public ::testing::Test {
 protected:
  RunResult Run(const std::vector<std::string>& args, const RunLimits& limits = {}) {
    return RunTavikblur(args, folder_.Path(), limits);
  }
  std::string PathOf(const std::string& name) const { return folder_ / name; }
  void Write(const std::string& name, const FileImage& image) {
    WriteFileImage(PathOf(name), image);
  }
  FileImage Read(const std::string& name) const { return ReadFileImage(PathOf(name)); }
  std::string Bytes(const std::string& name) const;
  void WriteBytes(const std::string& name, const std::string& bytes) const;

  ScratchFolder folder_;
};

// The command succeeded and printed nothing on stderr.
::testing::AssertionResult Succeeded(const RunResult& result);

// The command failed with `status` and exactly one line on stderr, "tavikblur: ..." containing
// `message`.
::testing::AssertionResult FailedWith(const RunResult& result, int status,
                                      const std::string& message);

}  // namespace tavik::renderer::test
