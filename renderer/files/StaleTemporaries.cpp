/*
 * Scans the folders of the planned outputs for hidden temporary names, reads the host and process
 * out of each, and decides by them what to do. Files of another host or of a running renderer are
 * reported and kept, this process's own are passed over, and the rest are removed or, in a dry
 * run, announced. Failures to list a folder or remove a file do not throw.
 */
#include "renderer/files/StaleTemporaries.h"

#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "renderer/files/PendingFile.h"

namespace fs = std::filesystem;

namespace tavik::renderer {
namespace {

// Whether `pid` is a running tavikblur on this machine; a process of another name has taken the
// number of one that ended.
bool RendererRuns(long pid) {
  // Signal 0 sends nothing and just tests whether the process exists; EPERM means that it does but
  // belongs to another user.
  if (kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM) {
    return false;
  }
  std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
  std::string name;
  // When the process name cannot be read, the process counts as a running renderer, so its file is
  // kept.
  return !std::getline(comm, name) || name == "tavikblur";
}

// The host and process in `name` when it is a temporary name of `target`.
bool ParseTemporary(const std::string& name, const fs::path& target, std::string* host, long* pid) {
  const std::string prefix = "." + target.stem().string() + ".tavikblur-";
  const std::string extension = target.extension().string();
  // The strict length test leaves at least one character for the owner between prefix and
  // extension.
  if (name.size() <= prefix.size() + extension.size() || name.compare(0, prefix.size(), prefix) ||
      name.compare(name.size() - extension.size(), extension.size(), extension)) {
    return false;
  }
  const std::string owner =
      name.substr(prefix.size(), name.size() - prefix.size() - extension.size());
  // Host names may hold dashes themselves, so the last one separates: "node-7-4242" gives host
  // "node-7" and process 4242.
  const std::size_t dash = owner.rfind('-');
  // The length from the dash on is at most 10, which leaves 9 digits: 999999999 still fits a
  // 32-bit long, so std::stol below cannot overflow.
  if (dash == std::string::npos || dash == 0 || dash + 1 == owner.size() ||
      owner.find_first_not_of("0123456789", dash + 1) != std::string::npos ||
      owner.size() - dash > 10) {
    return false;
  }
  *host = owner.substr(0, dash);
  *pid = std::stol(owner.substr(dash + 1));
  return true;
}

}  // namespace

std::vector<std::string> ClearStaleTemporaries(const std::vector<std::string>& outputs,
                                               bool dry_run) {
  // The outputs of each folder by the hidden prefix of their temporary names.
  std::map<fs::path, std::map<std::string, fs::path>> folders;
  for (const std::string& output : outputs) {
    const fs::path target(output);
    // A bare file name has an empty parent path, which could not be listed; "." stands for the
    // current folder.
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    folders[folder].emplace("." + target.stem().string() + ".tavikblur-", target);
  }
  std::vector<std::string> notes;
  for (const auto& [folder, targets] : folders) {
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
      const std::string name = entry->path().filename().string();
      const std::size_t marker = name.find(".tavikblur-");
      if (name.empty() || name[0] != '.' || marker == std::string::npos) continue;
      // The marker is 11 characters long, so the key runs through its final dash, just as the
      // map's keys were built.
      const auto target = targets.find(name.substr(0, marker + 11));
      std::string host;
      long pid = 0;
      if (target == targets.end() || !ParseTemporary(name, target->second, &host, &pid)) continue;
      const std::string shown = (folder == "." ? fs::path(name) : entry->path()).string();
      // A process number means nothing on another machine, so this test comes before those that
      // look the process up here.
      if (host != HostName()) {
        notes.push_back("note: '" + shown + "' is a temporary file of a render on " + host +
                        " (process " + std::to_string(pid) + "); remove it once no render of '" +
                        target->second.string() + "' runs there");
      } else if (pid == getpid()) {
        continue;
      } else if (RendererRuns(pid)) {
        notes.push_back("note: '" + target->second.string() +
                        "' is being written by another tavikblur (process " + std::to_string(pid) +
                        ")");
      } else if (dry_run) {
        notes.push_back("note: would remove '" + shown +
                        "', left by a render that ended (process " + std::to_string(pid) + ")");
      } else {
        std::error_code removed;
        fs::remove(entry->path(), removed);
        notes.push_back("note: " + std::string(removed ? "could not remove '" : "removed '") +
                        shown + "', left by a render that ended (process " + std::to_string(pid) +
                        ")" + (removed ? ": " + removed.message() : ""));
      }
    }
  }
  return notes;
}

}  // namespace tavik::renderer
