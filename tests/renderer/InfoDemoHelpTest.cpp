// The commands around rendering: info, demo and each command's help.
#include <gtest/gtest.h>

#include <filesystem>

#include "renderer/RendererFixture.h"

namespace tavik::renderer::test {
namespace {

// Adds nothing to RendererTest; the subclass gives these tests a suite name of their own.
class OtherCommands : public RendererTest {};

TEST_F(OtherCommands, InfoShowsTheEffectAsTheModuleReportsIt) {
  const RunResult result = Run({"info"});
  ASSERT_TRUE(Succeeded(result));
  // Each text is looked for separately, so neither their order nor what stands between them is
  // checked. The first spans a line break, which ties the description to the line right after the
  // name and version.
  for (const char* expected :
       {"Tavik Blur v1.2.0\nBlur the source while keeping the selected divisions.",
        "1.2.0 (my_version 0x00090000", "PF_OutFlag_DEEP_COLOR_AWARE",
        "PF_OutFlag2_SUPPORTS_SMART_RENDER", "PF_OutFlag2_FLOAT_COLOR_AWARE",
        "Blur Amount (float slider, id 5)", "valid 1 to 1000, slider 1 to 50, default 5",
        "Blur Smoothness (fixed slider, id 6), hidden", "valid 1 to 100 percent, default 100",
        "Number of Repeat (slider, id 3)", "valid 1 to 10, default 2",
        "Bias Direction (popup, id 4)", "valid Vertical, Horizontal, default Vertical",
        "Legacy (checkbox, id 7)", "default off (on for projects saved before it existed)"}) {
    EXPECT_NE(result.out.find(expected), std::string::npos) << expected << "\n" << result.out;
  }
}

TEST_F(OtherCommands, DemoWritesTheSampleItsResultAndABeforeAfterPicture) {
  const RunResult result = Run({"demo", "out/demo"});
  ASSERT_TRUE(Succeeded(result));
  for (const char* name : {"demo-input.png", "demo-output.png", "demo-before-after.png"}) {
    EXPECT_NE(result.out.find(std::string("out/demo/") + name), std::string::npos) << result.out;
  }
  const FileImage sample = Read("out/demo/demo-input.png");
  const FileImage blurred = Read("out/demo/demo-output.png");
  // The loop reads channel 3 of both pictures through At, which checks no bounds, so the channel
  // count and total size are settled first.
  ASSERT_EQ(sample.channels, 4);
  ASSERT_EQ(blurred.values.size(), sample.values.size());
  // The sample shows what the effect is for: transparent gaps between opaque regions, which keep
  // their alpha and their hidden colour while the regions blur.
  int transparent = 0;
  int changed = 0;
  for (int y = 0; y < sample.height; ++y) {
    for (int x = 0; x < sample.width; ++x) {
      // Alpha must match exactly at every pixel, opaque or not. ASSERT stops at the first
      // difference instead of reporting one for each pixel.
      ASSERT_EQ(blurred.At(x, y, 3), sample.At(x, y, 3));
      if (sample.At(x, y, 3) == 0) {
        ++transparent;
        ASSERT_EQ(blurred.At(x, y, 0), sample.At(x, y, 0));
      } else if (blurred.At(x, y, 0) != sample.At(x, y, 0)) {
        // Counts visible pixels whose red differs; a change in green or blue alone is not counted.
        ++changed;
      }
    }
  }
  // Without these minimums the loop would also pass on a sample with no gaps or on a result that
  // was never blurred. For a sample of 100 by 100, more than 500 pixels must be transparent and
  // more than 2500 changed.
  EXPECT_GT(transparent, sample.width * sample.height / 20);
  EXPECT_GT(changed, sample.width * sample.height / 4);
  const FileImage picture = Read("out/demo/demo-before-after.png");
  // Leaves room for two samples side by side with some to spare; what the picture shows is not
  // compared.
  EXPECT_GT(picture.width, 2 * sample.width);
  EXPECT_GT(picture.height, sample.height);
}

TEST_F(OtherCommands, EachCommandExplainsItself) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> mentions;
  };
  // Some texts include line breaks to pin down the layout: --downsample must come directly under
  // the Advanced heading, and 130 and 143 must each fill the line after a .TP. The doubled
  // backslashes stand for single ones in the man page, where a hyphen is written with a backslash
  // before it.
  const Case cases[] = {
      {{"--help"}, {"render", "demo", "info"}},
      {{"render", "--help"},
       {"INPUT", "OUTPUT", "--amount", "1 to 1000, default 5", "--smoothness", "--repeat", "--bias",
        "--legacy", "--downsample", "--classic", "--frames", "--stats", "rounded by OpenImageIO",
        "Advanced:\n  --downsample"}},
      {{"demo", "--help"}, {"OUTPUT_DIR", "--amount"}},
      {{"info", "--help"}, {"module reports"}},
      {{"--version"}, {"tavikblur 1.2.0"}},
      // The man page and completions come from the same definitions as the help.
      {{"--generate", "man"},
       {".TH TAVIKBLUR 1", "\\-\\-alpha\\-mode", "\\-\\-skip\\-bad\\-frames", ".SS Advanced",
        ".SH DESCRIPTION", ".SH EXAMPLES", "\\-\\-chunk slurm", ".SH ENVIRONMENT",
        "SLURM_ARRAY_TASK_ID", ".SH EXIT STATUS", ".TP\n130\n", ".TP\n143\n", ".SH SEE ALSO"}},
      {{"--generate", "bash"}, {"complete -o filenames -F _tavikblur tavikblur", "--no-clobber"}},
      {{"--generate", "zsh"}, {"#compdef tavikblur", "'--wildcardoff["}},
  };
  for (const Case& c : cases) {
    const RunResult result = Run(c.args);
    // EXPECT lets the remaining cases run after a failure. The texts are looked for in result.out
    // alone, so help that went to result.err would not count.
    EXPECT_EQ(result.status, 0) << ::testing::PrintToString(c.args);
    for (const std::string& mention : c.mentions) {
      EXPECT_NE(result.out.find(mention), std::string::npos)
          << mention << " in " << ::testing::PrintToString(c.args) << ":\n"
          << result.out;
    }
  }
}

}  // namespace
}  // namespace tavik::renderer::test
