#include "renderer/sequences/FramePlan.h"

#include <filesystem>
#include <map>

#include "renderer/RendererError.h"
#include "renderer/files/ImageIo.h"
#include "renderer/sequences/FramePattern.h"

namespace fs = std::filesystem;

namespace tavik::renderer {
namespace {

// The file a path names once links and "." / ".." are resolved, also when it does not exist yet.
fs::path Canonical(const std::string& path) {
  std::error_code error;
  fs::path resolved = fs::weakly_canonical(fs::absolute(path), error);
  return error ? fs::absolute(path).lexically_normal() : resolved;
}

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  return Canonical(a) == Canonical(b) || fs::equivalent(a, b, error);
}

void CheckOutputFolder(const FrameFiles& files) {
  const fs::path folder = fs::path(files.output).parent_path();
  std::error_code error;
  if (!folder.empty() && !fs::is_directory(folder, error)) {
    throw RendererError(FramePrefix(files) + "output folder '" + folder.string() +
                        (fs::exists(folder, error) ? "' is not a folder" : "' does not exist"));
  }
  if (!CanWriteFormatOf(files.output)) {
    throw RendererError(FramePrefix(files) + "cannot write '" + files.output +
                        "': no image format for its extension (use e.g. .png, .tif or .exr)");
  }
}

}  // namespace

std::vector<FrameFiles> PlanFrames(const std::string& input, const std::string& output,
                                   const std::optional<std::string>& frames) {
  const std::optional<FramePattern> input_pattern = FramePattern::Find(input);
  const std::optional<FramePattern> output_pattern = FramePattern::Find(output);
  if (!input_pattern && !output_pattern) {
    if (frames) {
      throw UsageError(
          "--frames needs INPUT and OUTPUT with a frame number field "
          "(#, @ or %04d), e.g. shot.#.exr");
    }
    return {FrameFiles{std::nullopt, input, output}};
  }
  if (!input_pattern || !output_pattern) {
    throw UsageError(std::string(input_pattern ? "OUTPUT '" + output : "INPUT '" + input) +
                     "' has no frame number field while " +
                     (input_pattern ? "INPUT '" + input : "OUTPUT '" + output) +
                     "' has one; give both a field (#, @ or %04d) or neither");
  }
  if (!frames) {
    throw UsageError("INPUT '" + input +
                     "' is a frame sequence; say which frames with --frames FIRST-LAST");
  }
  const FrameRange range = ParseFrameRange(*frames);
  std::vector<FrameFiles> plan;
  plan.reserve(static_cast<std::size_t>(range.Count()));
  for (int frame = range.first; frame <= range.last; ++frame) {
    plan.push_back(FrameFiles{frame, input_pattern->Path(frame), output_pattern->Path(frame)});
  }
  return plan;
}

void CheckFrameFiles(const std::vector<FrameFiles>& plan) {
  std::map<fs::path, const FrameFiles*> inputs;
  for (const FrameFiles& files : plan) {
    std::error_code error;
    if (!fs::exists(files.input, error)) {
      throw RendererError(FramePrefix(files) + "input file '" + files.input + "' does not exist");
    }
    if (fs::is_directory(files.input, error)) {
      throw RendererError(FramePrefix(files) + "input '" + files.input +
                          "' is a folder, not an image file");
    }
    inputs.emplace(Canonical(files.input), &files);
  }
  for (const FrameFiles& files : plan) {
    CheckOutputFolder(files);
    const auto same = inputs.find(Canonical(files.output));
    const FrameFiles* clash = same != inputs.end() ? same->second : nullptr;
    if (clash == nullptr && SameFile(files.input, files.output)) {
      clash = &files;
    }
    if (clash != nullptr) {
      throw UsageError(FramePrefix(files) + "OUTPUT '" + files.output + "' is the input file " +
                       (clash->frame ? "of frame " + std::to_string(*clash->frame) + " " : "") +
                       "'" + clash->input + "'; tavikblur never writes over its input");
    }
  }
}

std::string FramePrefix(const FrameFiles& files) {
  return files.frame ? "frame " + std::to_string(*files.frame) + ": " : "";
}

}  // namespace tavik::renderer
