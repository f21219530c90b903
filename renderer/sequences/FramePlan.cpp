/*
 * Turns a command line's inputs and output into pairs of files to read and write, then checks the
 * pairs against the disk. PlanFrames hands each input to PlanInput, which looks for a frame number
 * field, settles the frame numbers and appends one pair per image to the shared plan.
 * CheckFrameFiles takes the finished plan and stops at the first problem with a folder, a format
 * or a clash, but gathers missing inputs into one message. WithExistingInputs drops the missing
 * pairs instead, for a caller that wants to go on without them. Problems are thrown as UsageError
 * or RendererError, and messages about one frame start with FramePrefix.
 */
#include "renderer/sequences/FramePlan.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <map>

#include "renderer/RendererError.h"
#include "renderer/files/OutputConversion.h"
#include "renderer/sequences/FramePattern.h"

namespace fs = std::filesystem;

namespace tavik::renderer {
namespace {

// The file a path names once links and "." / ".." are resolved, also when it does not exist yet.
fs::path Canonical(const std::string& path) {
  // When the disk cannot be asked, for example because a folder on the way is unreadable, the path
  // is only tidied as text: "." and ".." go, but links stay unresolved.
  std::error_code error;
  fs::path resolved = fs::weakly_canonical(fs::absolute(path), error);
  return error ? fs::absolute(path).lexically_normal() : resolved;
}

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  // Two hard links to one file have different canonical paths, so equivalent() asks the file
  // system as well. It reports false through `error`, without throwing, when the output does not
  // exist yet.
  return Canonical(a) == Canonical(b) || fs::equivalent(a, b, error);
}

void CheckOutputFolder(const FrameFiles& files) {
  const fs::path folder = fs::path(files.output).parent_path();
  std::error_code error;
  // An empty parent means a bare file name, which goes to the current folder and needs no check.
  if (!folder.empty() && !fs::is_directory(folder, error)) {
    throw RendererError(FramePrefix(files) + "output folder '" + folder.string() +
                        (fs::exists(folder, error) ? "' is not a folder" : "' does not exist"));
  }
  if (fs::is_directory(files.output, error)) {
    throw RendererError(FramePrefix(files) + "output '" + files.output +
                        "' is a folder; give a file name, or several inputs to write into it");
  }
  try {
    // The writer is dropped at once; it is made so that an output name no writer can be made for
    // fails here, before any rendering, and with the frame's prefix added.
    CreateWriter(files.output);
  } catch (const RendererError& failure) {
    throw RendererError(FramePrefix(files) + failure.what());
  }
}

std::optional<FramePattern> PatternOf(const std::string& path, bool wildcard_off) {
  return wildcard_off ? std::nullopt : FramePattern::Find(path);
}

// Every frame whose file is in the pattern's folder, in order: negative frames and frames wider
// than the field too, and whatever characters the folder's name holds.
std::vector<int> FramesOnDisk(const FramePattern& pattern) {
  const std::string folder = pattern.Folder();
  std::vector<int> frames;
  std::error_code error;
  // A folder that cannot be opened gives an empty range here, so FramesOf reports it as no files
  // matching.
  for (const fs::directory_entry& entry :
       fs::directory_iterator(folder.empty() ? "." : folder, error)) {
    // The name is rebuilt from the pattern's own folder text because the iterator spells entries
    // its own way: with an empty folder it yields "./shot.1.exr", where the pattern expects
    // "shot.1.exr".
    if (const std::optional<int> frame =
            pattern.FrameOf(folder + entry.path().filename().string())) {
      frames.push_back(*frame);
    }
  }
  // Directory order is unspecified, so the frames are sorted as numbers: 2 comes before 10.
  std::sort(frames.begin(), frames.end());
  return frames;
}

// The sources are tried in order: --frames, the frames written in the name, then the disk. The
// `fixed_frames` test must stay ahead of the scan, since tasks that each scanned for themselves
// could end up with different lists.
std::vector<int> FramesOf(const FramePattern& pattern, const PlanRequest& request) {
  if (request.frames) {
    return ParseFrameList(*request.frames, "--frames");
  }
  if (!pattern.FramesInName().empty()) {
    return ParseFrameList(pattern.FramesInName(), "'" + pattern.Text() + "'");
  }
  if (request.fixed_frames) {
    throw UsageError(
        "--chunk needs the frames every task renders fixed: give --frames (e.g. "
        "--frames 1-240) or write them in the name (shot.1-240#.exr); the files on "
        "disk can change between tasks");
  }
  std::vector<int> frames = FramesOnDisk(pattern);
  if (frames.empty()) {
    throw RendererError("no files match '" + pattern.Text() +
                        "'; give the frames with --frames, or --wildcardoff if '#', '@' or '%' "
                        "are part of the file name");
  }
  return frames;
}

// Several inputs, or an output folder: each input keeps its file name in the folder.
bool IntoFolder(const PlanRequest& request) {
  std::error_code error;
  // A trailing '/' counts even if the folder does not exist. "out/" with input a.png plans
  // "out/a.png", and CheckOutputFolder then reports that 'out' is missing, rather than a file
  // called "out" being written.
  return request.inputs.size() > 1 || fs::is_directory(request.output, error) ||
         (!request.output.empty() && request.output.back() == '/');
}

void PlanInput(const std::string& input, const PlanRequest& request,
               std::vector<FrameFiles>& plan) {
  const std::optional<FramePattern> input_pattern = PatternOf(input, request.wildcard_off);
  const bool into_folder = IntoFolder(request);
  if (into_folder) {
    const fs::path folder = request.output;
    // An input without a field is a single image and does not consult --frames, so plain images
    // and sequences can share one batch.
    if (!input_pattern) {
      plan.push_back(
          FrameFiles{std::nullopt, input, (folder / fs::path(input).filename()).string()});
      return;
    }
    for (const int frame : FramesOf(*input_pattern, request)) {
      const std::string name = input_pattern->Path(frame);
      plan.push_back(FrameFiles{frame, name, (folder / fs::path(name).filename()).string()});
    }
    return;
  }
  const std::optional<FramePattern> output_pattern =
      PatternOf(request.output, request.wildcard_off);
  if (!input_pattern && !output_pattern) {
    if (request.frames) {
      throw UsageError(
          "--frames needs INPUT and OUTPUT with a frame number field "
          "(#, @ or %04d), e.g. shot.#.exr");
    }
    plan.push_back(FrameFiles{std::nullopt, input, request.output});
    return;
  }
  // A field on one side only is refused: several frames would land in one output, or one image
  // would have no number for its output name.
  if (!input_pattern || !output_pattern) {
    throw UsageError(std::string(input_pattern ? "OUTPUT '" + request.output : "INPUT '" + input) +
                     "' has no frame number field while " +
                     (input_pattern ? "INPUT '" + input : "OUTPUT '" + request.output) +
                     "' has one; give both a field (#, @ or %04d) or neither");
  }
  // The input alone decides the frames; the output pattern just formats the same numbers, so its
  // padding may differ from the input's.
  for (const int frame : FramesOf(*input_pattern, request)) {
    plan.push_back(FrameFiles{frame, input_pattern->Path(frame), output_pattern->Path(frame)});
  }
}

}  // namespace

std::vector<FrameFiles> PlanFrames(const PlanRequest& request) {
  std::vector<FrameFiles> plan;
  for (const std::string& input : request.inputs) {
    PlanInput(input, request, plan);
  }
  return plan;
}

// Works in two passes, because the output of an early frame may be the input of a later one: every
// input must be in the map before the first output is looked up. The maps hold pointers into
// `plan`, which stays unchanged meanwhile.
void CheckFrameFiles(const std::vector<FrameFiles>& plan) {
  std::map<fs::path, const FrameFiles*> inputs;
  std::vector<const FrameFiles*> missing;
  for (const FrameFiles& files : plan) {
    std::error_code error;
    if (!fs::exists(files.input, error)) {
      missing.push_back(&files);
      continue;
    }
    if (fs::is_directory(files.input, error)) {
      throw RendererError(FramePrefix(files) + "input '" + files.input +
                          "' is a folder, not an image file");
    }
    // If two pairs read the same file, emplace keeps the first, and that is the pair a clash
    // message names.
    inputs.emplace(Canonical(files.input), &files);
  }
  if (missing.size() == 1) {
    throw RendererError(FramePrefix(*missing.front()) + "input file '" + missing.front()->input +
                        "' does not exist");
  }
  if (!missing.empty()) {
    std::string names;
    for (const FrameFiles* files : missing) {
      names += (names.empty() ? "" : ", ") + files->input;
    }
    throw RendererError(std::to_string(missing.size()) + " of " + std::to_string(plan.size()) +
                        " input files do not exist: " + names);
  }
  std::map<fs::path, const FrameFiles*> outputs;
  for (const FrameFiles& files : plan) {
    CheckOutputFolder(files);
    const fs::path output = Canonical(files.output);
    const auto same = inputs.find(output);
    const FrameFiles* clash = same != inputs.end() ? same->second : nullptr;
    // The map finds inputs by canonical path; this also catches an output that is a hard link to
    // its own input.
    if (clash == nullptr && SameFile(files.input, files.output)) {
      clash = &files;
    }
    if (clash != nullptr) {
      throw UsageError(FramePrefix(files) + "OUTPUT '" + files.output + "' is the input file " +
                       (clash->frame ? "of frame " + std::to_string(*clash->frame) + " " : "") +
                       "'" + clash->input + "'; tavikblur never writes over its input");
    }
    // A failed emplace leaves the map as it was, so `twice` points at the earlier pair. Inputs
    // a/x.png and b/x.png written into "out" meet here, both as out/x.png.
    if (const auto [twice, added] = outputs.emplace(output, &files); !added) {
      throw UsageError("'" + twice->second->input + "' and '" + files.input +
                       "' would both be written to '" + files.output + "'");
    }
  }
}

std::vector<FrameFiles> WithExistingInputs(const std::vector<FrameFiles>& plan) {
  std::vector<FrameFiles> existing;
  std::copy_if(plan.begin(), plan.end(), std::back_inserter(existing), [](const FrameFiles& files) {
    std::error_code error;
    // An input whose status cannot be read counts as not existing and is left out too.
    return fs::exists(files.input, error);
  });
  return existing;
}

bool IsSequence(const std::vector<FrameFiles>& plan) {
  // One frame of a sequence still counts: a plan for frame 5 alone has one pair, but its `frame`
  // is set.
  return plan.size() > 1 || plan.front().frame.has_value();
}

std::string FramePrefix(const FrameFiles& files) {
  return files.frame ? "frame " + std::to_string(*files.frame) + ": " : "";
}

}  // namespace tavik::renderer
