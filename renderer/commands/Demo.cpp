/*
 * Runs the effect on a built-in sample image and writes the sample, the result and a labelled
 * comparison of both as PNG files. The steps are ordered so that a refused parameter stops the run
 * before a folder is made, and a failed render stops it before an image is written.
 */
#include "renderer/commands/Demo.h"

#include <filesystem>
#include <iostream>

#include "renderer/RendererError.h"
#include "renderer/commands/BeforeAfter.h"
#include "renderer/commands/DemoImage.h"
#include "renderer/commands/RenderJob.h"
#include "renderer/files/ImageWriter.h"
#include "renderer/module/RunnerNames.h"

namespace fs = std::filesystem;

namespace tavik::renderer {

void RunDemo(const DemoOptions& options) {
  EffectInstance instance;
  ApplyParamRequest(options.params, instance.Catalog(), instance.Params());

  const fs::path folder = options.output_dir;
  std::error_code error;
  fs::create_directories(folder, error);
  // The outcome is checked rather than the return value of create_directories, which is also false
  // when the folder already exists.
  if (!fs::is_directory(folder, error)) {
    throw RendererError("cannot create the output folder '" + folder.string() + "'");
  }

  const Image sample = MakeDemoImage();
  // Rendering works on a copy, because the untouched sample is still needed as the "before"
  // picture.
  Image result = sample;
  RenderImage(instance, result, FrameRequest{}, "the demo sample");

  const std::string sample_path = (folder / "demo-input.png").string();
  const std::string result_path = (folder / "demo-output.png").string();
  const std::string picture_path = (folder / "demo-before-after.png").string();
  WriteImage(sample, sample_path);
  WriteImage(result, result_path);
  WriteImage(MakeBeforeAfter(sample, result), picture_path);

  std::cout << "sample:          " << sample_path << "\n"
            << "result:          " << result_path << "\n"
            << "before / after:  " << picture_path << "\n";
}

}  // namespace tavik::renderer
