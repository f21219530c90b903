// --subimage picks a part by number or by name, as oiiotool does: digits are a number even
// where a part bears them as its name; a name no part has is refused, listing the part names.
#include <OpenImageIO/imageio.h>
#include <gtest/gtest.h>

#include <vector>

#include "renderer/RendererFixture.h"

namespace tavik::renderer::test {
namespace {

constexpr int WIDTH = 9;
constexpr int HEIGHT = 5;
// Part names that make digits ambiguous: "7" is part 1's name, "0" part 2's.
const std::vector<std::string> NAMES = {"beauty", "7", "0"};

// Three opaque float RGBA parts, colour ramping along each row, so that a blur changes them.
void WriteNamedParts(const std::string& path) {
  std::vector<OIIO::ImageSpec> specs;
  for (const std::string& name : NAMES) {
    OIIO::ImageSpec spec(WIDTH, HEIGHT, 4, OIIO::TypeDesc::FLOAT);
    spec.attribute("name", name);
    specs.push_back(spec);
  }
  std::vector<float> pixels;
  for (int y = 0; y < HEIGHT; ++y) {
    for (int x = 0; x < WIDTH; ++x) {
      const float level = static_cast<float>(x * x) / 64.0f;
      pixels.insert(pixels.end(), {level, level, level, 1.0f});
    }
  }
  auto output = OIIO::ImageOutput::create(path);
  ASSERT_TRUE(output && output->open(path, static_cast<int>(specs.size()), specs.data()));
  for (std::size_t part = 0; part < specs.size(); ++part) {
    if (part > 0) {
      ASSERT_TRUE(output->open(path, specs[part], OIIO::ImageOutput::AppendSubimage));
    }
    ASSERT_TRUE(output->write_image(OIIO::TypeDesc::FLOAT, pixels.data()));
  }
  ASSERT_TRUE(output->close());
}

std::vector<std::vector<float>> ReadParts(const std::string& path) {
  std::vector<std::vector<float>> parts;
  auto input = OIIO::ImageInput::open(path);
  EXPECT_TRUE(input) << OIIO::geterror();
  for (int part = 0; input && input->seek_subimage(part, 0); ++part) {
    std::vector<float> pixels(std::size_t(WIDTH * HEIGHT * 4));
    EXPECT_TRUE(input->read_image(part, 0, 0, 4, OIIO::TypeDesc::FLOAT, pixels.data()));
    parts.push_back(pixels);
  }
  return parts;
}

class PartNames : public RendererTest {
 protected:
  void SetUp() override { WriteNamedParts(PathOf("in.exr")); }
};

TEST_F(PartNames, ANameOrANumberPicksThePartThatIsBlurred) {
  struct Pick {
    std::string subimage;
    std::size_t blurred;  // the only part whose pixels change
  };
  const std::vector<Pick> picks = {
      {"beauty", 0},
      {"1", 1},
      {"0", 0},  // a number, as oiiotool reads digits, not the part named "0"
  };
  const std::vector<std::vector<float>> input = ReadParts(PathOf("in.exr"));
  ASSERT_EQ(input.size(), NAMES.size());
  for (const Pick& pick : picks) {
    SCOPED_TRACE("--subimage " + pick.subimage);
    const RunResult result = Run({"render", "in.exr", "out.exr", "--subimage", pick.subimage});
    ASSERT_TRUE(Succeeded(result));
    const std::vector<std::vector<float>> output = ReadParts(PathOf("out.exr"));
    ASSERT_EQ(output.size(), NAMES.size());
    for (std::size_t part = 0; part < NAMES.size(); ++part) {
      EXPECT_EQ(output[part] != input[part], part == pick.blurred) << "part " << part;
    }
  }
}

TEST_F(PartNames, AnUnknownNameOrANumberPastTheLastPartIsRefused) {
  const std::vector<std::pair<std::string, std::string>> refusals = {
      {"diffuse",
       "--subimage: 'in.exr' has no part named 'diffuse'; its parts are 0 'beauty', 1 '7', 2 "
       "'0'"},
      // Digits stay a number even when only a name matches them; the message gives its number.
      {"7",
       "--subimage: 'in.exr' has 3 parts, numbered 0 to 2, not 7 (digits are a part number, as "
       "in oiiotool; the part named '7' is number 1)"},
  };
  for (const auto& [subimage, message] : refusals) {
    SCOPED_TRACE("--subimage " + subimage);
    EXPECT_TRUE(
        FailedWith(Run({"render", "in.exr", "out.exr", "--subimage", subimage}), 2, message));
    EXPECT_EQ(folder_.Files(), std::vector<std::string>{"in.exr"});
  }
}

}  // namespace
}  // namespace tavik::renderer::test
