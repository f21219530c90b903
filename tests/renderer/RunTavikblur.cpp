/*
 * Runs the executable in a forked child whose output goes to two dot files in the working folder,
 * and reads them back once the child has ended. Start and finish share only the process id and the
 * folder, so both must be given the same folder. A second run there has to wait until the first is
 * finished, or it would truncate the output of the first.
 */
#include "renderer/RunTavikblur.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace tavik::renderer::test {
namespace {

std::string Slurp(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::string OutPath(const std::string& folder) { return folder + "/.stdout"; }
std::string ErrPath(const std::string& folder) { return folder + "/.stderr"; }

}  // namespace

pid_t StartTavikblur(const std::vector<std::string>& args, const std::string& folder,
                     const RunLimits& limits) {
  const std::string out_path = OutPath(folder);
  const std::string err_path = ErrPath(folder);
  const pid_t child = fork();
  if (child < 0) {
    throw std::runtime_error("fork failed");
  }
  if (child == 0) {
    // Opened before chdir, since a relative `folder` would no longer lead to these files
    // afterwards.
    const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0 || chdir(folder.c_str()) != 0) {
      // _exit leaves out the exit handlers and stdio buffers the child inherited from the test
      // process. 125 means the set-up failed, 126 below that the program could not be started.
      _exit(125);
    }
    if (limits.file_size > 0) {
      const rlimit size{static_cast<rlim_t>(limits.file_size),
                        static_cast<rlim_t>(limits.file_size)};
      if (setrlimit(RLIMIT_FSIZE, &size) != 0) {
        _exit(125);
      }
    }
    // Only sanitizer builds read this: known leaks of libraries, not of tavikblur.
    setenv("LSAN_OPTIONS",
           "suppressions=" TAVIK_LSAN_SUPPRESSIONS ":print_suppressions=0:fast_unwind_on_malloc=0",
           1);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(TAVIKBLUR_PATH));
    for (const std::string& arg : args) {
      argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    execv(TAVIKBLUR_PATH, argv.data());
    _exit(126);
  }
  return child;
}

RunResult FinishTavikblur(pid_t child, const std::string& folder, int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  int wait_status = 0;
  while (waitpid(child, &wait_status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      // Blocks until the killed child is reaped and sets wait_status; without it the status would
      // still be 0 and read as success.
      waitpid(child, &wait_status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  RunResult result;
  // A signal's number is added to 128: SIGKILL, signal 9, gives 137.
  result.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
  result.out = Slurp(OutPath(folder));
  result.err = Slurp(ErrPath(folder));
  unlink(OutPath(folder).c_str());
  unlink(ErrPath(folder).c_str());
  return result;
}

RunResult RunTavikblur(const std::vector<std::string>& args, const std::string& folder,
                       const RunLimits& limits) {
  return FinishTavikblur(StartTavikblur(args, folder, limits), folder);
}

std::string StderrSoFar(const std::string& folder) { return Slurp(ErrPath(folder)); }

}  // namespace tavik::renderer::test
