// The Linux peer of the Windows test host: renders every shared frame case through the same
// in-process host with the module built for Linux, and compares each result with the Windows
// module's render in <folder>/<case>.raw, byte for byte.
//
//   tavik_windows_peer <folder>             compare; exit status 1 on any difference
//   tavik_windows_peer --write <folder>     write the Linux renders there instead
//
// With TAVIK_PASSES naming a level this processor lacks, renders nothing and ends as a skipped test
// (windows/pass_level/AskedPassLevel.h).
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "TavikHostApi.h"
#include "windows/frame_render/FrameRender.h"
#include "windows/frames/FrameCases.h"
#include "windows/frames/RawFiles.h"
#include "windows/pass_level/AskedPassLevel.h"
#include "windows/peer/FrameCompare.h"

extern "C" PF_Err entryPointFunc(PF_Cmd cmd, PF_InData* in_data, PF_OutData* out_data,
                                 PF_ParamDef* params[], PF_LayerDef* output, void* extra);

namespace {

using tavik::crosscheck::FrameCase;

// One line per case; true when the case passed.
bool CheckCase(const FrameCase& frame, const std::string& folder, bool write) {
  const std::string path = folder + "/" + frame.name + ".raw";
  const tavik::crosscheck::FrameResult linux_render =
      tavik::crosscheck::RenderFrame(&entryPointFunc, frame);
  if (!linux_render.problem.empty()) {
    std::printf("FAIL %s: Linux render: %s\n", frame.name.c_str(), linux_render.problem.c_str());
    return false;
  }
  if (write) {
    const bool written = tavik::crosscheck::WriteRawFile(path, linux_render.pixels);
    std::printf("%s %s\n", written ? "wrote" : "FAIL cannot write", path.c_str());
    return written;
  }
  std::vector<unsigned char> windows_render;
  if (!tavik::crosscheck::ReadRawFile(path, &windows_render)) {
    std::printf("FAIL %s: no Windows render at %s\n", frame.name.c_str(), path.c_str());
    return false;
  }
  const tavik::crosscheck::FrameDifference difference =
      tavik::crosscheck::CompareFrames(frame, linux_render.pixels, windows_render);
  if (!difference.equal) {
    std::printf("FAIL %s: Windows render differs from Linux: %s\n", frame.name.c_str(),
                difference.account.c_str());
    return false;
  }
  // A blur that changed nothing would make the comparison vacuous: say how much it changed.
  const std::vector<unsigned char> input = tavik::crosscheck::InputPixels(frame);
  std::size_t changed = 0;
  for (std::size_t i = 0; i < input.size(); ++i) {
    changed += input[i] != windows_render[i] ? 1 : 0;
  }
  std::printf("ok   %s: %zu bytes identical, %zu of them changed by the blur\n", frame.name.c_str(),
              windows_render.size(), changed);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const bool write = argc == 3 && std::strcmp(argv[1], "--write") == 0;
  if (argc != 2 && !write) {
    std::fprintf(stderr, "usage: tavik_windows_peer [--write] <folder>\n");
    return 2;
  }
  if (const int status = tavik::crosscheck::AskedPassLevelExitStatus(); status != 0) return status;
  const std::string folder = argv[argc - 1];
  int failures = 0;
  for (const FrameCase& frame : tavik::crosscheck::FrameCases()) {
    failures += CheckCase(frame, folder, write) ? 0 : 1;
  }
  return failures == 0 ? 0 : 1;
}
