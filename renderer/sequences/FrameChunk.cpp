/*
 * Turns the text of --chunk into a contiguous run of a frame plan. SelectChunk has the text parsed
 * into K and N, from a written fraction or from the variables of a Slurm array task, and cuts out
 * the span that ChunkSpanOf computes. Both parsers throw UsageError unless 1 <= K <= N, and the
 * span arithmetic relies on that.
 */
#include "renderer/sequences/FrameChunk.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>

#include "renderer/RendererError.h"

namespace tavik::renderer {
namespace {

std::optional<int> ParseWhole(const std::string& text) {
  // Digits only, so signs and spaces are refused. Ten digits are enough for INT_MAX and cannot
  // overflow a long long; "3000000000" gets past this test and is stopped by the comparison below.
  if (text.empty() || text.size() > 10 ||
      text.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  errno = 0;
  const long long value = std::strtoll(text.c_str(), nullptr, 10);
  if (errno == ERANGE || value > INT_MAX) {
    return std::nullopt;
  }
  return static_cast<int>(value);
}

FrameChunk ParseFraction(const std::string& text) {
  const std::size_t slash = text.find('/');
  const std::optional<int> index =
      slash == std::string::npos ? std::nullopt : ParseWhole(text.substr(0, slash));
  // Everything after the first slash must be a number, so "1/2/3" fails on "2/3".
  const std::optional<int> count =
      slash == std::string::npos ? std::nullopt : ParseWhole(text.substr(slash + 1));
  if (!index || !count || *count < 1) {
    throw UsageError("--chunk: '" + text +
                     "' is not a chunk; write K/N with whole numbers 1 <= K <= N (the K-th of N "
                     "chunks of the frames) or slurm");
  }
  // Kept apart from the test above so that "5/4", well formed but out of range, gets a message
  // naming the range.
  if (*index < 1 || *index > *count) {
    throw UsageError("--chunk " + text + ": chunk " + std::to_string(*index) + " is outside 1.." +
                     std::to_string(*count));
  }
  return FrameChunk{*index, *count};
}

int SlurmValue(const EnvironmentLookup& environment, const char* name,
               std::optional<int> fallback = std::nullopt) {
  const char* value = environment(name);
  if (value == nullptr) {
    // The fallback covers an unset variable only; one set to an empty string fails in ParseWhole
    // and throws.
    if (fallback) {
      return *fallback;
    }
    throw UsageError(std::string("--chunk slurm: ") + name +
                     " is not set; run it as a task of a Slurm array job (sbatch --array)");
  }
  const std::optional<int> number = ParseWhole(value);
  if (!number) {
    throw UsageError(std::string("--chunk slurm: ") + name + "='" + value +
                     "' is not a whole number");
  }
  return *number;
}

FrameChunk SlurmChunk(const EnvironmentLookup& environment) {
  const int id = SlurmValue(environment, "SLURM_ARRAY_TASK_ID");
  const int min = SlurmValue(environment, "SLURM_ARRAY_TASK_MIN");
  const int step = SlurmValue(environment, "SLURM_ARRAY_TASK_STEP", 1);
  const int count = SlurmValue(environment, "SLURM_ARRAY_TASK_COUNT");
  const std::string task = "task " + std::to_string(id) + " of an array of " +
                           std::to_string(count) + " from " + std::to_string(min) +
                           " in steps of " + std::to_string(step);
  // `step < 1` must stay first, as it keeps the later % and / from dividing by zero. The last test
  // catches arrays with gaps: tasks 1,2,10 give task 10 position 9 in an array of 3.
  if (step < 1 || count < 1 || id < min || (id - min) % step != 0 || (id - min) / step >= count) {
    throw UsageError("--chunk slurm: " + task +
                     " is not a chunk; submit the array as one range FIRST-LAST[:STEP]");
  }
  // For the array 10-18:4, task 14 is (14 - 10) / 4 + 1 = chunk 2 of 3.
  return FrameChunk{(id - min) / step + 1, count};
}

}  // namespace

FrameChunk ParseFrameChunk(const std::string& text, const EnvironmentLookup& environment) {
  return text == "slurm" ? SlurmChunk(environment) : ParseFraction(text);
}

ChunkSpan ChunkSpanOf(const FrameChunk& chunk, int total) {
  const int base = total / chunk.count;
  const int longer = total % chunk.count;  // the first chunks, one frame more each
  const int before = chunk.index - 1;
  // Ten frames in four chunks give base 2 and longer 2: offsets 0, 3, 6, 8 and sizes 3, 3, 2, 2.
  return ChunkSpan{before * base + (before < longer ? before : longer),
                   base + (before < longer ? 1 : 0)};
}

std::vector<FrameFiles> SelectChunk(const std::vector<FrameFiles>& plan, const std::string& text,
                                    const EnvironmentLookup& environment) {
  const FrameChunk chunk = ParseFrameChunk(text, environment);
  // `plan` must not be empty. Its first entry speaks for all: no frame number there means a single
  // image.
  if (!plan.front().frame) {
    throw UsageError(
        "--chunk shares the frames of a sequence; give INPUT and OUTPUT a frame "
        "number field and --frames FIRST-LAST");
  }
  const ChunkSpan span = ChunkSpanOf(chunk, static_cast<int>(plan.size()));
  // An empty chunk is fine: chunk 5 of 5 over three frames has offset 3 and size 0, so both
  // iterators are the end.
  const auto first = plan.begin() + span.offset;
  return std::vector<FrameFiles>(first, first + span.size);
}

}  // namespace tavik::renderer
