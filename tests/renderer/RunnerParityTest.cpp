// Frames in memory through the frame runner give the bits tavikblur writes for the same pixels in
// a file: straight 8-bit PNG; associated (premultiplied) 8-bit and 16-bit TIFF, whose integer
// samples the renderer takes through float; associated float OpenEXR. Alpha spans 0, 1 and the
// values between, so the division and the conversions both sides make are held to each other.
#include <OpenImageIO/imagebuf.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "renderer/RendererFixture.h"
#include "runner/FrameRunner.h"

namespace tavik::renderer::test {
namespace {

constexpr int WIDTH = 40;
constexpr int HEIGHT = 24;

template <typename Sample>
std::vector<Sample> Pixels(Sample largest, bool premultiplied) {
  std::mt19937 random(28);
  std::vector<Sample> samples;
  for (int y = 0; y < HEIGHT; ++y) {
    for (int x = 0; x < WIDTH; ++x) {
      // Transparent columns part the regions; soft alpha in a band; opaque elsewhere.
      const double alpha = x % 13 == 6 ? 0.0 : y < 8 ? double(random() % 1000) / 999.0 : 1.0;
      for (int c = 0; c < 3; ++c) {
        const double colour = double(random() % 1000) / 999.0 * (premultiplied ? alpha : 1.0);
        samples.push_back(static_cast<Sample>(colour * double(largest) + (largest > 1 ? 0.5 : 0)));
      }
      samples.push_back(static_cast<Sample>(alpha * double(largest) + (largest > 1 ? 0.5 : 0)));
    }
  }
  return samples;
}

// Straight pixels are written and read as they are, never associated by OpenImageIO on the way.
template <typename Sample>
void WriteFile(const std::string& path, OIIO::TypeDesc type, const std::vector<Sample>& pixels,
               bool straight) {
  OIIO::ImageSpec spec(WIDTH, HEIGHT, 4, type);
  spec.alpha_channel = 3;
  if (straight) spec.attribute("oiio:UnassociatedAlpha", 1);
  OIIO::ImageBuf image(spec, const_cast<Sample*>(pixels.data()));
  ASSERT_TRUE(image.write(path)) << image.geterror();
}

template <typename Sample>
std::vector<Sample> ReadFile(const std::string& path, OIIO::TypeDesc type) {
  OIIO::ImageSpec config;
  config.attribute("oiio:UnassociatedAlpha", 1);
  OIIO::ImageBuf image(path, 0, 0, nullptr, &config);
  std::vector<Sample> pixels(std::size_t{WIDTH} * HEIGHT * 4);
  EXPECT_TRUE(image.get_pixels(image.roi(), type, pixels.data())) << image.geterror();
  return pixels;
}

class RunnerParityTest : public RendererTest {
 protected:
  template <typename Sample>
  void Check(const std::string& name, OIIO::TypeDesc type, runner::SampleDepth depth,
             Sample largest, runner::AlphaAssociation alpha) {
    SCOPED_TRACE(name);
    const bool premultiplied = alpha == runner::AlphaAssociation::PREMULTIPLIED;
    std::vector<Sample> pixels = Pixels<Sample>(largest, premultiplied);
    WriteFile(PathOf(name), type, pixels, !premultiplied);
    const std::string out = "out-" + name;
    ASSERT_TRUE(Succeeded(Run({"render", name, out, "--amount", "6.5", "--repeat", "3", "-q"})));
    const std::vector<Sample> expected = ReadFile<Sample>(PathOf(out), type);

    runner::EffectSettings settings;
    settings.amount = 6.5;
    settings.repeat = 3;
    runner::FrameRunner frames;
    const runner::MemoryFrame frame = runner::PackedFrame(pixels.data(), WIDTH, HEIGHT, 4, depth);
    frames.Render(frame, frame, settings, alpha);
    ASSERT_EQ(pixels.size(), expected.size());
    for (std::size_t at = 0; at < pixels.size(); ++at) {
      // Bit for bit: a float sample's -0 and NaN payload count.
      // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison)
      ASSERT_EQ(std::memcmp(&pixels[at], &expected[at], sizeof(Sample)), 0)
          << "sample " << at << " (pixel " << at / 4 << ", channel " << at % 4 << "): runner "
          << double(pixels[at]) << ", tavikblur " << double(expected[at]);
    }
  }
};

TEST_F(RunnerParityTest, StraightAndAssociatedFramesGiveTheRenderersBits) {
  Check<std::uint8_t>("straight.png", OIIO::TypeDesc::UINT8, runner::SampleDepth::UINT8, 255,
                      runner::AlphaAssociation::STRAIGHT);
  Check<std::uint8_t>("associated8.tif", OIIO::TypeDesc::UINT8, runner::SampleDepth::UINT8, 255,
                      runner::AlphaAssociation::PREMULTIPLIED);
  Check<std::uint16_t>("associated16.tif", OIIO::TypeDesc::UINT16, runner::SampleDepth::UINT16,
                       65535, runner::AlphaAssociation::PREMULTIPLIED);
  Check<float>("associated.exr", OIIO::TypeDesc::FLOAT, runner::SampleDepth::FLOAT32, 1.0f,
               runner::AlphaAssociation::PREMULTIPLIED);
}

}  // namespace
}  // namespace tavik::renderer::test
