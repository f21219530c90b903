// Sharing a frame sequence among the tasks of an array job: which frames chunk K of N holds, how
// a Slurm array task finds its K and N, and the refusals.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "renderer/RendererError.h"
#include "renderer/sequences/FrameChunk.h"

namespace tavik::renderer {
namespace {

using ::testing::HasSubstr;

// Stands in for the process environment, so that a case sets exactly the variables it needs.
struct Environment {
  std::map<std::string, std::string> values;
  // The lookup holds `this` and returns pointers into the map's strings, so the Environment must
  // outlive it and stay unchanged meanwhile. A missing name gives nullptr while a variable set to
  // nothing gives an empty string; the refusals below tell these two apart.
  EnvironmentLookup Lookup() const {
    return [this](const char* name) -> const char* {
      const auto found = values.find(name);
      return found == values.end() ? nullptr : found->second.c_str();
    };
  }
};

// Chunk indices count from 1 and offsets from 0. For 1000 frames in 6 chunks, 1000 / 6 is 166 with
// 4 left over, so the first four chunks hold 167 frames each, and chunk 5 starts at 4 * 167 = 668
// with 166.
TEST(FrameChunkSpan, FirstChunksTakeTheRemainderOneFrameEach) {
  struct Case {
    int index, count, total;
    int offset, size;
  };
  // Worked by hand: sizes total / N, the first total % N chunks one more.
  const Case cases[] = {
      {1, 1, 5, 0, 5},        {1, 4, 24, 0, 6},     {4, 4, 24, 18, 6},      {1, 4, 10, 0, 3},
      {2, 4, 10, 3, 3},       {3, 4, 10, 6, 2},     {4, 4, 10, 8, 2},       {3, 3, 5, 4, 1},
      {7, 7, 7, 6, 1},        {1, 3, 1000, 0, 334}, {2, 3, 1000, 334, 333}, {3, 3, 1000, 667, 333},
      {5, 6, 1000, 668, 166}, {1, 2, 3, 0, 2},      {2, 2, 3, 2, 1},
  };
  for (const Case& c : cases) {
    const ChunkSpan span = ChunkSpanOf(FrameChunk{c.index, c.count}, c.total);
    EXPECT_EQ(span.offset, c.offset) << c.index << "/" << c.count << " of " << c.total;
    EXPECT_EQ(span.size, c.size) << c.index << "/" << c.count << " of " << c.total;
  }
}

TEST(FrameChunkSpan, ChunksFollowEachOtherAndCoverEveryFrameOnce) {
  for (const int total : {1, 2, 9, 24, 97}) {
    // Keeping count within total gives every chunk at least one frame; the empty chunks have a
    // test of their own below.
    for (int count = 1; count <= total && count <= 12; ++count) {
      // Where the previous chunk ended. An offset equal to it rules out both a gap and an overlap,
      // and reaching total after the last chunk shows that no frame is left out.
      int next = 0;
      for (int index = 1; index <= count; ++index) {
        const ChunkSpan span = ChunkSpanOf(FrameChunk{index, count}, total);
        EXPECT_EQ(span.offset, next) << index << "/" << count << " of " << total;
        // These bounds look loose when total divides evenly, but together with the sum checked
        // after the loop they are exact: sizes of q or q + 1 that add up to total leave room for
        // just total % count larger chunks. 97 frames in 12 chunks means one of 9 and eleven of 8.
        EXPECT_GE(span.size, total / count);
        EXPECT_LE(span.size, total / count + 1);
        next = span.offset + span.size;
      }
      EXPECT_EQ(next, total) << count << " chunks of " << total;
    }
  }
}

TEST(FrameChunkSpan, MoreChunksThanFramesLeaveTheLastOnesEmpty) {
  // 3 frames in 5 chunks: one frame each for the first three, none for the last two.
  const int offsets[] = {0, 1, 2, 3, 3};
  const int sizes[] = {1, 1, 1, 0, 0};
  // Both empty chunks start at 3, one past the last frame, so offset plus size still stays within
  // the total.
  for (int index = 1; index <= 5; ++index) {
    const ChunkSpan span = ChunkSpanOf(FrameChunk{index, 5}, 3);
    EXPECT_EQ(span.offset, offsets[index - 1]) << index;
    EXPECT_EQ(span.size, sizes[index - 1]) << index;
  }
}

TEST(FrameChunkParse, FractionsAndSlurmArrayTasks) {
  struct Case {
    std::string text;
    std::map<std::string, std::string> environment;
    int index, count;
  };
  // For a Slurm task the expected index is (ID - MIN) / STEP + 1 and the count is COUNT. Task 7 of
  // 3-9:2 gives (7 - 3) / 2 + 1 = 3, the third of 4 chunks.
  const Case cases[] = {
      {"2/4", {}, 2, 4},
      {"1/1", {}, 1, 1},
      {"12/12", {{"SLURM_ARRAY_TASK_ID", "3"}}, 12, 12},  // K/N ignores the environment
      // --array=0-3
      {"slurm",
       {{"SLURM_ARRAY_TASK_ID", "0"},
        {"SLURM_ARRAY_TASK_MIN", "0"},
        {"SLURM_ARRAY_TASK_STEP", "1"},
        {"SLURM_ARRAY_TASK_COUNT", "4"}},
       1,
       4},
      {"slurm",
       {{"SLURM_ARRAY_TASK_ID", "3"},
        {"SLURM_ARRAY_TASK_MIN", "0"},
        {"SLURM_ARRAY_TASK_STEP", "1"},
        {"SLURM_ARRAY_TASK_COUNT", "4"}},
       4,
       4},
      // --array=1-4
      {"slurm",
       {{"SLURM_ARRAY_TASK_ID", "1"},
        {"SLURM_ARRAY_TASK_MIN", "1"},
        {"SLURM_ARRAY_TASK_STEP", "1"},
        {"SLURM_ARRAY_TASK_COUNT", "4"}},
       1,
       4},
      {"slurm",
       {{"SLURM_ARRAY_TASK_ID", "4"},
        {"SLURM_ARRAY_TASK_MIN", "1"},
        {"SLURM_ARRAY_TASK_STEP", "1"},
        {"SLURM_ARRAY_TASK_COUNT", "4"}},
       4,
       4},
      // --array=3-9:2 is tasks 3, 5, 7, 9
      {"slurm",
       {{"SLURM_ARRAY_TASK_ID", "7"},
        {"SLURM_ARRAY_TASK_MIN", "3"},
        {"SLURM_ARRAY_TASK_STEP", "2"},
        {"SLURM_ARRAY_TASK_COUNT", "4"}},
       3,
       4},
      {"slurm",
       {{"SLURM_ARRAY_TASK_ID", "2"},
        {"SLURM_ARRAY_TASK_MIN", "0"},
        {"SLURM_ARRAY_TASK_STEP", "2"},
        {"SLURM_ARRAY_TASK_COUNT", "4"}},
       2,
       4},
      // No step in the environment: steps of one.
      {"slurm",
       {{"SLURM_ARRAY_TASK_ID", "101"},
        {"SLURM_ARRAY_TASK_MIN", "100"},
        {"SLURM_ARRAY_TASK_COUNT", "2"}},
       2,
       2},
  };
  for (const Case& c : cases) {
    const Environment environment{c.environment};
    const FrameChunk chunk = ParseFrameChunk(c.text, environment.Lookup());
    EXPECT_EQ(chunk.index, c.index) << c.text;
    EXPECT_EQ(chunk.count, c.count) << c.text;
  }
}

TEST(FrameChunkParse, RefusalsNameTheValueAndWhatIsAllowed) {
  // Valid as it stands, with the step left out: task 2 from 0 in steps of 1 is chunk 3 of 4. Each
  // slurm case below changes one variable, so its refusal can come only from that change.
  const std::map<std::string, std::string> task = {
      {"SLURM_ARRAY_TASK_ID", "2"}, {"SLURM_ARRAY_TASK_MIN", "0"}, {"SLURM_ARRAY_TASK_COUNT", "4"}};
  // Works on a copy, so the cases do not affect each other. It also adds a name that the base
  // lacks, as the cases with a step need.
  const auto with = [&](const std::string& name, const std::string& value) {
    auto changed = task;
    changed[name] = value;
    return changed;
  };
  const auto without = [&](const std::string& name) {
    auto changed = task;
    changed.erase(name);
    return changed;
  };
  struct Case {
    std::string text;
    std::map<std::string, std::string> environment;
    std::string message;
  };
  const std::string not_a_chunk = "is not a chunk; write K/N with whole numbers 1 <= K <= N";
  // 0/4 and 5/4 are well formed and get the message about the range, while 1/0 gets the general
  // one because no K fits a count of 0. 'Slurm' is refused even with a usable environment, so the
  // keyword is case-sensitive. Among the array cases, a step of 3 fails because 2 is not a
  // multiple of 3, and ID 4 because it would be chunk 5 of 4.
  const Case cases[] = {
      {"0/4", {}, "--chunk 0/4: chunk 0 is outside 1..4"},
      {"5/4", {}, "--chunk 5/4: chunk 5 is outside 1..4"},
      {"1/0", {}, "--chunk: '1/0' " + not_a_chunk},
      {"4", {}, "--chunk: '4' " + not_a_chunk},
      {"a/b", {}, "--chunk: 'a/b' " + not_a_chunk},
      {"-1/4", {}, "--chunk: '-1/4' " + not_a_chunk},
      {"1/4x", {}, "--chunk: '1/4x' " + not_a_chunk},
      {" 1/4", {}, "--chunk: ' 1/4' " + not_a_chunk},
      {"1/99999999999", {}, "--chunk: '1/99999999999' " + not_a_chunk},
      {"Slurm", task, "--chunk: 'Slurm' " + not_a_chunk},
      {"slurm", without("SLURM_ARRAY_TASK_ID"),
       "--chunk slurm: SLURM_ARRAY_TASK_ID is not set; run it as a task of a Slurm array job"},
      {"slurm", without("SLURM_ARRAY_TASK_MIN"), "--chunk slurm: SLURM_ARRAY_TASK_MIN is not set"},
      {"slurm", without("SLURM_ARRAY_TASK_COUNT"),
       "--chunk slurm: SLURM_ARRAY_TASK_COUNT is not set"},
      {"slurm", with("SLURM_ARRAY_TASK_ID", "two"),
       "--chunk slurm: SLURM_ARRAY_TASK_ID='two' is not a whole number"},
      {"slurm", with("SLURM_ARRAY_TASK_COUNT", ""),
       "--chunk slurm: SLURM_ARRAY_TASK_COUNT='' is not a whole number"},
      // Below the array's first task, between two steps, past the last task.
      {"slurm", with("SLURM_ARRAY_TASK_MIN", "3"),
       "--chunk slurm: task 2 of an array of 4 from 3 in steps of 1 is not a chunk"},
      {"slurm", with("SLURM_ARRAY_TASK_STEP", "3"),
       "--chunk slurm: task 2 of an array of 4 from 0 in steps of 3 is not a chunk"},
      {"slurm", with("SLURM_ARRAY_TASK_ID", "4"),
       "--chunk slurm: task 4 of an array of 4 from 0 in steps of 1 is not a chunk"},
      {"slurm", with("SLURM_ARRAY_TASK_STEP", "0"),
       "--chunk slurm: task 2 of an array of 4 from 0 in steps of 0 is not a chunk"},
  };
  for (const Case& c : cases) {
    const Environment environment{c.environment};
    try {
      ParseFrameChunk(c.text, environment.Lookup());
      // Reached only when nothing was thrown; without it an accepted value would pass unnoticed.
      ADD_FAILURE() << "'" << c.text << "' accepted, expected: " << c.message;
    } catch (const UsageError& error) {
      // Only UsageError is caught, so an exception of an unrelated type fails the test even if its
      // text matches. The expected message may be part of a longer one.
      EXPECT_THAT(error.what(), HasSubstr(c.message)) << c.text;
    }
  }
}

}  // namespace
}  // namespace tavik::renderer
