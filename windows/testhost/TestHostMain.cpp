// The Windows test host: loads TavikBlur.aex as the host does (by file name, entry point by name,
// registration resource by type, id and language), renders every shared frame case through the
// in-process host and writes each result's raw pixel bytes to <output folder>/<case>.raw, for the
// Linux peer to compare with its own renders.
//
//   TavikTestHost <output folder>
//
// With TAVIK_PASSES naming a level this processor lacks, renders nothing and ends as a skipped test
// (windows/pass_level/AskedPassLevel.h).
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "TavikHostApi.h"
#include "windows/frame_render/FrameRender.h"
#include "windows/frames/FrameCases.h"
#include "windows/frames/RawFiles.h"
#include "windows/pass_level/AskedPassLevel.h"
#include "windows/testhost/ModuleLibrary.h"
#include "windows/testhost/ModuleResources.h"

namespace {

int Run(const std::string& folder) {
  using namespace tavik;
  // A fresh folder: a stale result must never stand in for a render that failed.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  wintest::ModuleLibrary module;
  const std::vector<unsigned char> registration =
      wintest::ReadRegistrationResource(module.Handle());
  std::printf("%s: registration resource %s #%u, language %u, %zu bytes\n",
              wintest::MODULE_FILE_NAME, wintest::REGISTRATION_TYPE, wintest::REGISTRATION_ID,
              wintest::REGISTRATION_LANGUAGE, registration.size());
  const auto entry = module.EntryPoint<PF_EntryPointFunc>();

  int failures = 0;
  for (const crosscheck::FrameCase& frame : crosscheck::FrameCases()) {
    const crosscheck::FrameResult result = crosscheck::RenderFrame(entry, frame);
    const std::string path = folder + "/" + frame.name + ".raw";
    if (!result.problem.empty()) {
      std::printf("FAIL %s: %s\n", frame.name.c_str(), result.problem.c_str());
      ++failures;
    } else if (!crosscheck::WriteRawFile(path, result.pixels)) {
      std::printf("FAIL %s: cannot write %s\n", frame.name.c_str(), path.c_str());
      ++failures;
    } else {
      std::printf("ok   %s: %zu bytes\n", frame.name.c_str(), result.pixels.size());
    }
  }
  return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: TavikTestHost <output folder>\n");
    return 2;
  }
  if (const int status = tavik::crosscheck::AskedPassLevelExitStatus(); status != 0) return status;
  try {
    return Run(argv[1]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "TavikTestHost: %s\n", error.what());
    return 1;
  }
}
