// A render reports success only for a file that reads back whole: writers that fail silently on a
// full disk, write another format's encoding or an unreadable file are caught by reading the file
// back, and layouts a writer cannot take (one aborts the process on them) are refused before it
// is called. Every refusal is one line and leaves no file.
#include <gtest/gtest.h>

#include <filesystem>

#include "renderer/RendererFixture.h"

namespace tavik::renderer::test {
namespace {

constexpr int FAILURE = 1;

class WrittenWhole : public RendererTest {
 protected:
  void SetUp() override {
    Write("rgba.png", PatternImage(96, 64, 4, OIIO::TypeDesc::UINT8));
    Write("rgba.exr", PatternImage(96, 64, 4, OIIO::TypeDesc::HALF));
    FileImage grey_alpha = PatternImage(96, 64, 4, OIIO::TypeDesc::UINT8);
    grey_alpha.channels = 2;
    grey_alpha.values.resize(std::size_t(96 * 64 * 2));
    Write("ya.png", grey_alpha);
    inputs_ = folder_.Files();
  }

  // Only the inputs are there: no output, no temporary file.
  void ExpectNothingWritten(const std::string& what) const {
    EXPECT_EQ(folder_.Files(), inputs_) << what;
  }

  std::vector<std::string> inputs_;
};

// A file size limit stands in for a full disk (the test cannot mount a small filesystem without
// privileges): each writer fails past it, some without saying so. The renderer's own handling
// of SIGXFSZ turns the signal into the system's reason.
TEST_F(WrittenWhole, AFullDiskIsReportedWithTheSystemsReasonForEveryWriter) {
  const RunLimits limits{4096};
  // One format per kind of writer: OpenEXR reports the short write; PNG returns success with an
  // error pending; BMP reports nothing at all.
  for (const char* output : {"full.exr", "full.png", "full.bmp"}) {
    const std::string input = std::string(output) == "full.exr" ? "rgba.exr" : "rgba.png";
    const RunResult result = Run({"render", input, output, "--compression", "none"}, limits);
    EXPECT_TRUE(FailedWith(result, FAILURE, "cannot write '" + std::string(output) + "': "))
        << output;
    EXPECT_NE(result.err.find(" (File too large)\n"), std::string::npos) << result.err;
    ExpectNothingWritten(output);
  }
}

// Layouts outside what a writer takes: DPX aborts the process on two channels, GIF and BMP
// refuse them only once the render is done.
TEST_F(WrittenWhole, ALayoutAWriterCannotTakeIsRefusedBeforeTheWriterIsCalled) {
  const std::pair<const char*, const char*> cases[] = {
      {"out.dpx", "the dpx format takes 1, 3 or 4 channels and the image has 2 (Y,A)"},
      {"out.gif", "the gif format takes 3 or 4 channels and the image has 2 (Y,A)"},
      {"out.bmp", "the bmp format takes 1, 3 or 4 channels and the image has 2 (Y,A)"},
  };
  for (const auto& [output, message] : cases) {
    EXPECT_TRUE(FailedWith(Run({"render", "ya.png", output}), FAILURE,
                           "cannot write '" + std::string(output) + "': " + message));
    ExpectNothingWritten(output);
  }
}

// Every success reads back whole, in the format the name asks for: HEIF's writer picks AVIF or
// HEIC by the name it opens, so the temporary name keeps the extension.
TEST_F(WrittenWhole, EachWrittenFileReadsBackWholeInTheFormatOfItsName) {
  const std::pair<const char*, const char*> cases[] = {
      {"out.avif", "heif"}, {"out.dpx", "dpx"}, {"out.bmp", "bmp"}, {"out.tga", "targa"}};
  for (const auto& [output, format] : cases) {
    ASSERT_TRUE(Succeeded(Run({"render", "rgba.png", output}))) << output;
    const auto input = OIIO::ImageInput::open(PathOf(output));
    ASSERT_TRUE(input) << output << ": " << OIIO::geterror();
    EXPECT_EQ(input->format_name(), std::string(format));
    const FileImage written = Read(output);
    EXPECT_EQ(written.width, 96);
    EXPECT_EQ(written.height, 64);
    EXPECT_EQ(written.channels, 4) << output;
  }
  // The brand in the file type box says which encoding HEIF's writer chose.
  EXPECT_EQ(Bytes("out.avif").substr(4, 8), "ftypavif");
}

// A writer that reports success for a file that does not read: JPEG 2000's, on this system, for
// images smaller than its code blocks. Wherever it is fixed, the file must read back whole.
TEST_F(WrittenWhole, AFileThatDoesNotReadBackIsNeverReportedWritten) {
  Write("tiny.png", PatternImage(9, 7, 4, OIIO::TypeDesc::UINT8));
  const RunResult result = Run({"render", "tiny.png", "tiny.jp2"});
  if (result.status == 0) {
    EXPECT_EQ(Read("tiny.jp2").width, 9);
  } else {
    EXPECT_TRUE(FailedWith(result, FAILURE,
                           "cannot write 'tiny.jp2': the jpeg2000 writer left a file that does "
                           "not read back"));
    EXPECT_FALSE(std::filesystem::exists(PathOf("tiny.jp2")));
  }
}

}  // namespace
}  // namespace tavik::renderer::test
