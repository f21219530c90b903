// Runs the built tavikblur executable and captures what it prints.
#pragma once

#include <string>
#include <vector>

namespace tavik::renderer::test {

struct RunResult {
  int status = -1;  // exit status; 128 + signal when killed
  std::string out;
  std::string err;
};

// `args` follow the program name; `folder` is the working directory. stdout and stderr are
// files, never a terminal.
RunResult RunTavikblur(const std::vector<std::string>& args, const std::string& folder);

}  // namespace tavik::renderer::test
