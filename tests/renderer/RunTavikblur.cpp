#include "renderer/RunTavikblur.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tavik::renderer::test {
namespace {

std::string Slurp(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace

RunResult RunTavikblur(const std::vector<std::string>& args, const std::string& folder) {
  const std::string out_path = folder + "/.stdout";
  const std::string err_path = folder + "/.stderr";
  const pid_t child = fork();
  if (child < 0) {
    throw std::runtime_error("fork failed");
  }
  if (child == 0) {
    const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0 || chdir(folder.c_str()) != 0) {
      _exit(125);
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
  int wait_status = 0;
  waitpid(child, &wait_status, 0);
  RunResult result;
  result.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
  result.out = Slurp(out_path);
  result.err = Slurp(err_path);
  unlink(out_path.c_str());
  unlink(err_path.c_str());
  return result;
}

}  // namespace tavik::renderer::test
