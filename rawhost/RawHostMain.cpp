// The host laid out by the published offsets, on Windows: loads TavikBlur.aex as the host does,
// checks its answers to setup, the about box, parameter setup and the UI update, then renders every
// shared frame case and writes each result's raw pixel bytes to <output folder>/<case>.raw, for the
// Linux peer to compare with its own renders.
//
//   TavikRawHost <output folder>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "rawhost/RawSession.h"
#include "windows/frames/RawFiles.h"
#include "windows/testhost/ModuleLibrary.h"

namespace {

int Run(const std::string& folder) {
  using namespace tavik;
  // A fresh folder: a stale result must never stand in for a render that failed.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  wintest::ModuleLibrary module;
  const auto entry = module.EntryPoint<rawhost::RawEntry>();

  int failures = 0;
  for (const std::string& problem : rawhost::CheckProtocol(entry)) {
    std::printf("FAIL protocol: %s\n", problem.c_str());
    ++failures;
  }
  if (failures == 0) std::printf("ok   protocol: setup, about, parameters, UI update\n");
  for (const crosscheck::FrameCase& frame : crosscheck::FrameCases()) {
    const rawhost::CaseRender render = rawhost::RenderCase(entry, frame);
    const std::string path = folder + "/" + frame.name + ".raw";
    for (const std::string& problem : render.problems) {
      std::printf("FAIL %s: %s\n", frame.name.c_str(), problem.c_str());
    }
    if (!render.problems.empty()) {
      ++failures;
    } else if (!crosscheck::WriteRawFile(path, render.pixels)) {
      std::printf("FAIL %s: cannot write %s\n", frame.name.c_str(), path.c_str());
      ++failures;
    } else {
      std::printf("ok   %s: %zu bytes\n", frame.name.c_str(), render.pixels.size());
    }
  }
  return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: TavikRawHost <output folder>\n");
    return 2;
  }
  try {
    return Run(argv[1]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "TavikRawHost: %s\n", error.what());
    return 1;
  }
}
