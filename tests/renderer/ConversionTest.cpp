// Writing a file in another format: what the format would lose is refused, with the same line
// and status by a dry run (-n) as by a render, and nothing left behind; a format without a data
// window gets the display window, cropped or padded as oiiotool does; a format that keeps both
// windows keeps them as they are.
#include <OpenImageIO/imageio.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "renderer/RendererFixture.h"

namespace tavik::renderer::test {
namespace {

constexpr int FAILURE = 1;
constexpr int USAGE = 2;

struct Window {
  int x, y, width, height;
};

struct PartLayout {
  std::vector<std::string> names;
  Window data;
  Window display;
  std::string part_name;                // "" for a file of one part
  std::vector<OIIO::TypeDesc> formats;  // per channel; empty: all float
};

// The pixel at (x, y) of the file's coordinates, on the 8-bit scale: R and G say where it lies,
// so a crop or a shift shows in every value, and every other channel is 200. Every pixel is
// transparent (alpha 0), which the module leaves as it is, so the written file holds the input's
// values.
double EightBit(const std::string& name, int x, int y) {
  if (name == "R") return (x + 2) * 16;
  if (name == "G") return (y + 2) * 16;
  if (name == "A") return 0;
  return 200;
}

float Sample(const std::string& name, int x, int y) { return float(EightBit(name, x, y) / 255.0); }

OIIO::ImageSpec SpecOf(const PartLayout& part) {
  OIIO::ImageSpec spec(part.data.width, part.data.height, int(part.names.size()),
                       OIIO::TypeDesc::FLOAT);
  spec.x = part.data.x;
  spec.y = part.data.y;
  spec.full_x = part.display.x;
  spec.full_y = part.display.y;
  spec.full_width = part.display.width;
  spec.full_height = part.display.height;
  spec.channelnames = part.names;
  spec.alpha_channel = spec.channelindex("A");
  spec.channelformats = part.formats;
  if (!part.part_name.empty()) spec.attribute("name", part.part_name);
  return spec;
}

void WriteExr(const std::string& path, const std::vector<PartLayout>& parts) {
  std::vector<OIIO::ImageSpec> specs(parts.size());
  std::transform(parts.begin(), parts.end(), specs.begin(), SpecOf);
  auto output = OIIO::ImageOutput::create(path);
  ASSERT_TRUE(output);
  ASSERT_TRUE(output->open(path, int(specs.size()), specs.data())) << output->geterror();
  for (std::size_t index = 0; index < specs.size(); ++index) {
    const OIIO::ImageSpec& spec = specs[index];
    if (index > 0) {
      ASSERT_TRUE(output->open(path, spec, OIIO::ImageOutput::AppendSubimage));
    }
    std::vector<float> samples;
    for (int y = spec.y; y < spec.y + spec.height; ++y) {
      for (int x = spec.x; x < spec.x + spec.width; ++x) {
        for (const std::string& name : spec.channelnames) samples.push_back(Sample(name, x, y));
      }
    }
    ASSERT_TRUE(output->write_image(OIIO::TypeDesc::FLOAT, samples.data())) << output->geterror();
  }
  ASSERT_TRUE(output->close());
}

const Window SMALL{0, 0, 4, 2};
const std::vector<std::string> RGBA{"R", "G", "B", "A"};

class Conversions : public RendererTest {
 protected:
  void SetUp() override {
    WriteExr(PathOf("parts.exr"),
             {{RGBA, SMALL, SMALL, "beauty", {}}, {RGBA, {0, 0, 3, 3}, SMALL, "other", {}}});
    WriteExr(PathOf("depth.exr"), {{{"R", "G", "B", "A", "Z"}, SMALL, SMALL, "", {}}});
    WriteExr(PathOf("grey.exr"), {{{"Y", "A"}, SMALL, SMALL, "", {}}});
    WriteExr(PathOf("rgbz.exr"), {{{"R", "G", "B", "Z"}, SMALL, SMALL, "", {}}});
    WriteExr(PathOf("aov.exr"),
             {{{"R", "G", "B", "A", "N.x", "N.y", "N.z"}, SMALL, SMALL, "", {}}});
    const OIIO::TypeDesc half = OIIO::TypeDesc::HALF;
    WriteExr(PathOf("mixed.exr"),
             {{RGBA, SMALL, SMALL, "", {half, half, half, OIIO::TypeDesc::FLOAT}}});
    // 6x4 pixels from (-1,-1) around a 4x2 display window; 2x1 pixels at (1,1) inside a 4x3 one.
    WriteExr(PathOf("overscan.exr"), {{RGBA, {-1, -1, 6, 4}, SMALL, "", {}}});
    WriteExr(PathOf("inside.exr"), {{RGBA, {1, 1, 2, 1}, {0, 0, 4, 3}, "", {}}});
  }

  RunResult Render(const std::string& input, const std::string& output,
                   const std::vector<std::string>& more = {}) {
    std::vector<std::string> args{"render", input, output, "--alpha-mode", "straight"};
    args.insert(args.end(), more.begin(), more.end());
    return Run(args);
  }

  // A render and a dry run of `args` (input, output, options) refuse with the same line and
  // status, and leave the folder as it was.
  void ExpectRefusedAlike(const std::vector<std::string>& args, int status,
                          const std::string& message) {
    const std::vector<std::string> files = folder_.Files();
    const std::vector<std::string> options(args.begin() + 2, args.end());
    const RunResult render = Render(args[0], args[1], options);
    EXPECT_TRUE(FailedWith(render, status, message));
    EXPECT_EQ(folder_.Files(), files);
    std::vector<std::string> dry_options = options;
    dry_options.emplace_back("-n");
    const RunResult dry_run = Render(args[0], args[1], dry_options);
    EXPECT_EQ(dry_run.status, render.status);
    EXPECT_EQ(dry_run.err, render.err);
    EXPECT_EQ(dry_run.out, "");
    EXPECT_EQ(folder_.Files(), files);
  }

  // `input` renders into `keeping` (an output, then options) with every part and channel name.
  void ExpectKeptWhole(const std::string& input, const std::vector<std::string>& keeping) {
    const std::string& output = keeping.front();
    ASSERT_TRUE(Succeeded(Render(input, output, {keeping.begin() + 1, keeping.end()})));
    auto kept = OIIO::ImageInput::open(PathOf(output));
    auto given = OIIO::ImageInput::open(PathOf(input));
    ASSERT_TRUE(kept && given);
    int part = 0;
    for (; given->seek_subimage(part, 0); ++part) {
      ASSERT_TRUE(kept->seek_subimage(part, 0));
      EXPECT_EQ(kept->spec().channelnames, given->spec().channelnames);
    }
    EXPECT_FALSE(kept->seek_subimage(part, 0));
    kept.reset();
    std::filesystem::remove(PathOf(output));
  }
};

struct Refusal {
  std::string input;
  std::string output;
  std::string message;
  // An output in a format the message names, and the options it names, which take the same
  // input whole.
  std::vector<std::string> keeping;
};

// One case per class and per family of formats: a render and a dry run refuse with the same
// line and status, before anything is written; the format the line names then keeps it all.
TEST_F(Conversions, WhatAFormatWouldLoseIsRefusedTheSameWayByADryRun) {
  const std::vector<Refusal> cases{
      {"parts.exr",
       "out.png",
       "cannot write 'out.png': the png format holds one part and the input has 2; write OpenEXR "
       "to keep them all",
       {"out.exr"}},
      {"parts.exr",
       "out.dpx",
       "cannot write 'out.dpx': the dpx format does not keep the input's 2 parts at their own "
       "sizes; write OpenEXR to keep them all",
       {"out.exr"}},
      {"parts.exr",
       "out.tif",
       "cannot write 'out.tif': the tiff format keeps no part names and would lose 'beauty', "
       "'other'; write OpenEXR to keep them",
       {"out.exr"}},
      {"depth.exr",
       "out.tif",
       "cannot write 'out.tif': the tiff format would store the depth channel Z as channel4; "
       "write OpenEXR to keep it",
       {"out.exr"}},
      {"rgbz.exr",
       "out.png",
       "cannot write 'out.png': the png format would store the depth channel Z as A; write "
       "OpenEXR to keep it",
       {"out.exr"}},
      {"aov.exr",
       "out.tif",
       "cannot write 'out.tif': the tiff format keeps no channel names, and N.x, N.y, N.z would "
       "read back as channel4, channel5, channel6; write OpenEXR to keep their names",
       {"out.exr"}},
      {"mixed.exr",
       "out.tif",
       "cannot write 'out.tif': the tiff format holds one pixel type per file and the channels "
       "are half (R, G, B), float (A); add -d float to write them all in one type",
       {"out.tif", "-d", "float"}},
      {"parts.exr",
       "out.psd",
       "cannot write 'out.psd': OpenImageIO reads psd files (.psd) but cannot write them; write "
       "e.g. .exr, .tif or .png",
       {"out.exr"}},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.input + " -> " + c.output);
    ExpectRefusedAlike({c.input, c.output}, FAILURE, c.message);
    ExpectKeptWhole(c.input, c.keeping);
  }
}

// The other refusals a render makes before it renders, a writer's limits and the frame depths of
// the classic render command, are a dry run's too.
TEST_F(Conversions, OtherRefusalsBeforeRenderingAreADryRunsToo) {
  ExpectRefusedAlike({"grey.exr", "out.dpx"}, FAILURE,
                     "cannot write 'out.dpx': the dpx format takes 1, 3 or 4 channels and the "
                     "image has 2 (Y,A); write OpenEXR or TIFF to keep them all");
  ExpectRefusedAlike({"depth.exr", "out.exr", "--classic"}, USAGE,
                     "--classic renders 8-bit and 16-bit images only, and 'depth.exr' holds "
                     "float pixels");
}

struct WindowCase {
  std::string input;
  Window input_data;
  std::string output;
  Window data;     // of the file written
  Window display;  // as the writer's reader gives it back
};

// What channel `name` of the written file's pixel (x, y) holds on the 8-bit scale: the input's
// value where the input's data window has the pixel, transparent black elsewhere.
double Expected(const std::string& name, const Window& input, int x, int y) {
  const bool inside =
      x >= input.x && x < input.x + input.width && y >= input.y && y < input.y + input.height;
  return inside ? EightBit(name, x, y) : 0.0;
}

// A format without a data window gets the display window: overscan cropped (a PNG of the 4x2
// display window holds the pixels from (0,0) to (3,1), R 32 48 64 80 along a row, G 32 then 48
// down), a smaller data window padded with transparent black. OpenEXR keeps both windows, and
// DPX, which keeps a display window but no data window left of or above it, gets the display
// window too.
TEST_F(Conversions, FormatsWithoutADataWindowGetTheDisplayWindow) {
  const Window overscan{-1, -1, 6, 4};
  const Window inside{1, 1, 2, 1};
  const std::vector<WindowCase> cases{
      {"overscan.exr", overscan, "out.png", SMALL, SMALL},
      {"inside.exr", inside, "out.png", {0, 0, 4, 3}, {0, 0, 4, 3}},
      {"overscan.exr", overscan, "out.tif", SMALL, SMALL},
      {"overscan.exr", overscan, "out.dpx", SMALL, SMALL},
      {"overscan.exr", overscan, "out.exr", overscan, SMALL},
      {"inside.exr", inside, "out.exr", inside, {0, 0, 4, 3}},
  };
  OIIO::ImageSpec as_stored;
  as_stored.attribute("oiio:UnassociatedAlpha", 1);
  for (const WindowCase& c : cases) {
    SCOPED_TRACE(c.input + " -> " + c.output);
    ASSERT_TRUE(Succeeded(Render(c.input, c.output)));
    auto written = OIIO::ImageInput::open(PathOf(c.output), &as_stored);
    ASSERT_TRUE(written) << OIIO::geterror();
    const OIIO::ImageSpec spec = written->spec();
    EXPECT_EQ(std::vector<int>({spec.x, spec.y, spec.width, spec.height}),
              std::vector<int>({c.data.x, c.data.y, c.data.width, c.data.height}));
    EXPECT_EQ(std::vector<int>({spec.full_x, spec.full_y, spec.full_width, spec.full_height}),
              std::vector<int>({c.display.x, c.display.y, c.display.width, c.display.height}));
    ASSERT_EQ(spec.nchannels, 4);
    std::vector<float> samples(spec.image_pixels() * 4);
    ASSERT_TRUE(written->read_image(0, 0, 0, 4, OIIO::TypeDesc::FLOAT, samples.data()));
    std::size_t index = 0;
    for (int y = spec.y; y < spec.y + spec.height; ++y) {
      for (int x = spec.x; x < spec.x + spec.width; ++x) {
        for (const std::string& name : RGBA) {
          EXPECT_NEAR(double(samples[index++]) * 255.0, Expected(name, c.input_data, x, y), 1e-3)
              << name << " of pixel (" << x << "," << y << ")";
        }
      }
    }
    written.reset();
    std::filesystem::remove(PathOf(c.output));
  }
}

}  // namespace
}  // namespace tavik::renderer::test
