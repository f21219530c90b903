// What the colour of a file holds that a blur makes worse: NaN and infinite samples in the regions
// blurred are counted in a warning, or replaced first with --fixnan as oiiotool names it; colour
// above alpha in a premultiplied file is counted in a warning that suggests --alpha-mode straight.
// Replacements are pinned by rendering a file that holds the replaced values, worked by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "renderer/RendererFixture.h"

namespace tavik::renderer::test {
namespace {

constexpr double NAN_VALUE = std::numeric_limits<double>::quiet_NaN();
constexpr double INF_VALUE = std::numeric_limits<double>::infinity();

// 4 x 3 float RGBA: red x + 4y + 1, green and blue fixed, column 3 transparent with red 100.
FileImage Regions() {
  FileImage image;
  image.width = 4;
  image.height = 3;
  image.format = OIIO::TypeDesc::FLOAT;
  image.values.resize(4 * 3 * 4);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) {
      const bool transparent = x == 3;
      image.At(x, y, 0) = transparent ? 100.0 : x + 4 * y + 1;
      image.At(x, y, 1) = 0.5;
      image.At(x, y, 2) = 0.25;
      image.At(x, y, 3) = transparent ? 0.0 : 1.0;
    }
  }
  return image;
}

class ColourChecks : public RendererTest {};

TEST_F(ColourChecks, NonFiniteColourIsCountedOrReplacedBeforeTheBlur) {
  FileImage bad = Regions();
  bad.At(2, 1, 0) = NAN_VALUE;
  bad.At(0, 0, 2) = -INF_VALUE;
  bad.At(3, 2, 1) = NAN_VALUE;  // under alpha 0: not blurred, not counted, kept
  Write("in.exr", bad);

  const RunResult warned = Run({"render", "in.exr", "out.exr"});
  EXPECT_EQ(warned.status, 0);
  EXPECT_EQ(warned.err,
            "tavikblur: warning: 'in.exr': 2 NaN or infinite colour samples in the regions "
            "blurred, which the blur spreads over their regions; --fixnan black or --fixnan box3 "
            "replaces them first\n");

  struct Case {
    const char* fix;
    double red_at_2_1;   // by hand: 0, or the mean of the opaque finite reds around
    double blue_at_0_0;  // neighbours (1,0) (0,1) (1,1): blue 0.25 each
  };
  // Around (2,1): reds 2, 3 (row 0), 6 (row 1), 10, 11 (row 2); column 3 is transparent.
  const Case cases[] = {{"black", 0.0, 0.0}, {"box3", 32.0 / 5.0, 0.25}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fix);
    FileImage fixed = Regions();
    fixed.At(2, 1, 0) = double(static_cast<float>(c.red_at_2_1));  // as float samples hold it
    fixed.At(0, 0, 2) = c.blue_at_0_0;
    fixed.At(3, 2, 1) = NAN_VALUE;
    Write("fixed.exr", fixed);
    ASSERT_TRUE(Succeeded(Run({"render", "fixed.exr", "expected.exr"})));
    ASSERT_TRUE(Succeeded(Run({"render", "in.exr", "out.exr", "--fixnan", c.fix})));
    const FileImage out = Read("out.exr");
    const FileImage expected = Read("expected.exr");
    EXPECT_EQ(out.values.size(), expected.values.size());
    for (std::size_t at = 0; at < out.values.size(); ++at) {
      if (std::isnan(expected.values[at])) {
        EXPECT_TRUE(std::isnan(out.values[at])) << at;
      } else {
        EXPECT_EQ(out.values[at], expected.values[at]) << at;
      }
    }
  }
  EXPECT_TRUE(FailedWith(Run({"render", "in.exr", "x.exr", "--fixnan", "grey"}), 2,
                         "--fixnan: 'grey' is not allowed; use none, black or box3"));
}

TEST_F(ColourChecks, PremultipliedColourAboveAlphaIsCounted) {
  struct Case {
    const char* what;
    std::string file;
    OIIO::TypeDesc format;
    double one;  // alpha 1 in the file's scale
  };
  const Case cases[] = {{"float OpenEXR", "in.exr", OIIO::TypeDesc::FLOAT, 1.0},
                        {"16-bit TIFF", "in.tif", OIIO::TypeDesc::UINT16, 65535.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FileImage image;
    image.width = 4;
    image.height = 1;
    image.format = c.format;
    // Alpha 0.5 with red 0.75 (above) and 0.25 (not); alpha 1 with red 2 (bright, not counted
    // since dividing by 1 changes nothing); alpha 0.5 with blue 0.625 (above).
    const double pixels[4][4] = {{0.75, 0.25, 0.25, 0.5},
                                 {0.25, 0.25, 0.25, 0.5},
                                 {c.format == OIIO::TypeDesc::FLOAT ? 2.0 : 1.0, 0.5, 0.5, 1.0},
                                 {0.25, 0.25, 0.625, 0.5}};
    for (const auto& pixel : pixels) {
      for (const double value : pixel) {
        image.values.push_back(c.one == 1.0 ? value : std::round(value * c.one));
      }
    }
    Write(c.file, image);
    const std::string output = "out" + c.file.substr(c.file.rfind('.'));
    const RunResult warned =
        Run({"render", c.file, output, "--alpha-mode", "premultiplied", "--amount", "2"});
    EXPECT_EQ(warned.status, 0);
    EXPECT_EQ(warned.err, "tavikblur: warning: '" + c.file +
                              "': 2 translucent pixels hold colour above their alpha although it "
                              "is stored premultiplied (as glows and additive passes do), and "
                              "dividing by alpha brightens them; if the colour is straight, "
                              "render with --alpha-mode straight\n");
    EXPECT_TRUE(Succeeded(Run({"render", c.file, output, "--alpha-mode", "straight"})));
  }
}

}  // namespace
}  // namespace tavik::renderer::test
