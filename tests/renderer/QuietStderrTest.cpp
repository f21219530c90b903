// Library chatter is silenced while files are read and written, on two threads at once when
// frames overlap; stderr must come back whichever scope ends first, and the renderer's own
// messages must reach it meanwhile.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>

#include "renderer/files/QuietStderr.h"

namespace tavik::renderer {
namespace {

bool SameFile(int descriptor, const struct stat& expected) {
  struct stat actual {};
  return fstat(descriptor, &actual) == 0 && actual.st_dev == expected.st_dev &&
         actual.st_ino == expected.st_ino;
}

TEST(QuietStderr, OverlappingScopesGiveStderrBackWhicheverEndsFirst) {
  struct stat original {};
  struct stat null {};
  ASSERT_EQ(fstat(STDERR_FILENO, &original), 0);
  ASSERT_EQ(stat("/dev/null", &null), 0);
  // A read starts, a write starts, the read ends first, then the write.
  std::optional<QuietStderr> read;
  std::optional<QuietStderr> write;
  read.emplace();
  write.emplace();
  EXPECT_TRUE(SameFile(STDERR_FILENO, null));
  EXPECT_TRUE(SameFile(UserStderrDescriptor(), original));
  read.reset();
  EXPECT_TRUE(SameFile(STDERR_FILENO, null)) << "the write's scope still silences";
  write.reset();
  EXPECT_TRUE(SameFile(STDERR_FILENO, original));
}

}  // namespace
}  // namespace tavik::renderer
