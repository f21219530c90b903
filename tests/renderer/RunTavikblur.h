// Runs the built tavikblur executable and captures what it prints.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace tavik::renderer::test {

struct RunResult {
  int status = -1;  // exit status; 128 + signal when killed
  std::string out;
  std::string err;
};

struct RunLimits {
  // Largest file the program may write, in bytes (0: no limit), as `ulimit -f` sets it: a larger
  // write fails as on a full quota, and raises SIGXFSZ, which the program must handle.
  long file_size = 0;
};

// `args` follow the program name; `folder` is the working directory. stdout and stderr are
// files, never a terminal.
RunResult RunTavikblur(const std::vector<std::string>& args, const std::string& folder,
                       const RunLimits& limits = {});

// The same in two steps, to act on the program while it runs: its process id, then what it left
// once it ended. A program still running after `seconds` is killed (status 128 + SIGKILL), so
// that a hang fails the test rather than stopping it.
pid_t StartTavikblur(const std::vector<std::string>& args, const std::string& folder,
                     const RunLimits& limits = {});
RunResult FinishTavikblur(pid_t child, const std::string& folder, int seconds = 300);

// What the running program has printed on stderr so far.
std::string StderrSoFar(const std::string& folder);

}  // namespace tavik::renderer::test
