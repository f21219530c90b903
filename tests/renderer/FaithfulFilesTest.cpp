// Files come back as they went in: every part, channel name, per-channel pixel type, compression,
// tiling, window and attribute; every channel the module does not render bit for bit; the colour
// channels equal to the module's own render. And premultiplied soft edges stay no brighter than
// their alpha.
#include <OpenImageIO/imagebuf.h>
#include <OpenImageIO/imagebufalgo.h>
#include <OpenImageIO/imageio.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "renderer/ReferenceRender.h"
#include "renderer/RendererFixture.h"

namespace tavik::renderer::test {
namespace {

// Names and formats are matched by index, and formats must not be empty because SpecOf takes its
// first entry as the base type of the part.
struct PartFixture {
  std::vector<std::string> names;
  std::vector<OIIO::TypeDesc> formats;  // one per channel
  std::string compression;              // "" for the format's default
  int tile = 0;                         // 0 for scanlines
  bool overscan = false;                // data window larger than the display window
  // Stored as strings; the key "name" gives the part its name in a multi-part file.
  std::map<std::string, std::string> attributes;
};

// Neither side is a multiple of the tile sizes used, 8 and 16, so tiled fixtures have partly
// filled tiles at the right and bottom: 19 = 2 * 8 + 3 and 11 = 8 + 3.
constexpr int WIDTH = 19;
constexpr int HEIGHT = 11;

// Alpha counts as colour here because it goes through the render too. Channels outside this set
// must come back bit for bit, so a name added here drops out of that check.
bool IsColour(const std::string& name) {
  return name == "R" || name == "G" || name == "B" || name == "A" || name == "Y";
}

// Values every channel type holds exactly: colour levels in 1/255 steps, alpha 0, 1/2 or 1,
// anything else (Z, AOVs) large and fractional. The translucent pixel's colour stays below its
// alpha, as premultiplied colour does.
float FixtureValue(const std::string& name, int x, int y, int channel) {
  // Pixel (2,3) is the one translucent pixel; column 9 is transparent and the rest is opaque.
  const bool translucent = x == 2 && y == 3;
  if (name == "A") {
    return x == WIDTH / 2 ? 0.0f : translucent ? 0.5f : 1.0f;
  }
  if (IsColour(name)) {
    // At (2,3) in channel 0 the sum is 74 + 273 + 0 + 6 = 353, so the level is 97. The second
    // modulo caps a translucent level at 127, and 127/255 is just below the alpha of 0.5.
    const int level = (x * 37 + y * 91 + channel * 53 + (x * y) % 17) % 256;
    return static_cast<float>(translucent ? level % 128 : level) / 255.0f;
  }
  return 1000.25f + static_cast<float>(x * 3 + y * 7 + channel);
}

OIIO::ImageSpec SpecOf(const PartFixture& part) {
  OIIO::ImageSpec spec(WIDTH, HEIGHT, static_cast<int>(part.names.size()), part.formats[0]);
  spec.channelnames = part.names;
  spec.channelformats = part.formats;
  // Without an A channel the index is -1, which is also how OpenImageIO marks a missing alpha.
  spec.alpha_channel = spec.channelindex("A");
  if (part.tile > 0) {
    spec.tile_width = spec.tile_height = part.tile;
  }
  // The data window keeps its 19 x 11 pixels but starts at (-3,-2) around a 13 x 7 display window,
  // leaving 3 columns over on the left and right and 2 rows at the top and bottom.
  if (part.overscan) {
    spec.x = -3;
    spec.y = -2;
    spec.full_x = 0;
    spec.full_y = 0;
    spec.full_width = WIDTH - 6;
    spec.full_height = HEIGHT - 4;
  }
  if (!part.compression.empty()) {
    spec.attribute("compression", part.compression);
  }
  for (const auto& [name, value] : part.attributes) {
    spec.attribute(name, value);
  }
  return spec;
}

// Returns void because the ASSERT macros need it. They leave just this function, so callers wrap
// it in ASSERT_NO_FATAL_FAILURE to stop the test as well.
void WriteParts(const std::string& path, const std::vector<PartFixture>& parts) {
  std::vector<OIIO::ImageSpec> specs;
  specs.reserve(parts.size());
  for (const PartFixture& part : parts) specs.push_back(SpecOf(part));
  auto output = OIIO::ImageOutput::create(path);
  ASSERT_TRUE(output);
  for (std::size_t index = 0; index < parts.size(); ++index) {
    const OIIO::ImageSpec& spec = specs[index];
    std::vector<float> pixels;
    // Coordinates count from the corner of the data window, so an overscan part holds the same
    // sample pattern as one without overscan.
    for (int y = 0; y < HEIGHT; ++y) {
      for (int x = 0; x < WIDTH; ++x) {
        for (int c = 0; c < spec.nchannels; ++c) {
          pixels.push_back(FixtureValue(spec.channelnames[std::size_t(c)], x, y, c));
        }
      }
    }
    // The first open declares the specs of all parts together, as a multi-part OpenEXR file needs
    // its headers before any pixels. Later parts are then appended in that same order.
    const bool opened = index == 0
                            ? output->open(path, static_cast<int>(specs.size()), specs.data())
                            : output->open(path, spec, OIIO::ImageOutput::AppendSubimage);
    ASSERT_TRUE(opened) << output->geterror();
    ASSERT_TRUE(output->write_image(OIIO::TypeDesc::FLOAT, pixels.data())) << output->geterror();
  }
  ASSERT_TRUE(output->close());
}

struct PartRead {
  OIIO::ImageSpec spec;
  std::vector<float> pixels;  // every channel, as float: exact for each type used here
};

// Asks for unassociated alpha as stored; otherwise OpenImageIO would multiply the colour of a PNG
// by its alpha on reading and the comparisons would see changed values. A file that does not open
// records a failure and gives an empty list.
std::vector<PartRead> ReadParts(const std::string& path) {
  OIIO::ImageSpec config;
  config.attribute("oiio:UnassociatedAlpha", 1);
  auto input = OIIO::ImageInput::open(path, &config);
  EXPECT_TRUE(input) << OIIO::geterror();
  std::vector<PartRead> parts;
  // Seeking past the last part fails, which ends the loop without a part count.
  for (int subimage = 0; input && input->seek_subimage(subimage, 0); ++subimage) {
    PartRead part{input->spec(), {}};
    part.pixels.resize(part.spec.image_pixels() * std::size_t(part.spec.nchannels));
    EXPECT_TRUE(input->read_image(subimage, 0, 0, part.spec.nchannels, OIIO::TypeDesc::FLOAT,
                                  part.pixels.data()));
    parts.push_back(std::move(part));
  }
  return parts;
}

// The rendered channels of a part as a file image in R,G,B(,A) order, in the colour type's scale.
FileImage ColourOf(const PartRead& part) {
  const OIIO::ImageSpec& spec = part.spec;
  // A grey channel is repeated as red, green and blue, so the reference render can take grey files
  // in the same layout as colour ones.
  const int grey = spec.channelindex("Y");
  const std::array<int, 3> colour =
      grey >= 0 ? std::array<int, 3>{grey, grey, grey}
                : std::array<int, 3>{spec.channelindex("R"), spec.channelindex("G"),
                                     spec.channelindex("B")};
  const int alpha = spec.channelindex("A");
  // The first colour channel speaks for all of them, so a fixture must give its colour channels
  // one type.
  const OIIO::TypeDesc type = spec.channelformat(colour[0]);
  FileImage image{spec.width, spec.height, alpha >= 0 ? 4 : 3, type, {}};
  const double scale = FileMax(type);
  for (std::size_t pixel = 0; pixel < spec.image_pixels(); ++pixel) {
    const float* values = &part.pixels[pixel * std::size_t(spec.nchannels)];
    for (const int channel : colour)
      image.values.push_back(static_cast<double>(values[channel]) * scale);
    if (alpha >= 0) image.values.push_back(static_cast<double>(values[alpha]) * scale);
  }
  // Integer samples were read as float fractions of their maximum, so scaling them back can land
  // slightly off a whole number. Rounding restores the stored integer; float and half values stay
  // untouched.
  if (scale > 1.0) {
    for (double& value : image.values) value = std::round(value);
  }
  return image;
}

// One case: the parts written to the input, and the index of the single part whose colour is
// expected to change.
struct RoundTrip {
  const char* name;
  const char* input;
  const char* output;
  std::vector<PartFixture> parts;
  int rendered_part;
  bool lossy = false;  // the colour compression is lossy: its values are not compared
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to describe the
// parameter; without it a failure would show the raw bytes of the struct.
void PrintTo(const RoundTrip& trip, std::ostream* os) {
  *os << trip.name << ": " << trip.input << " -> " << trip.output << ", " << trip.parts.size()
      << " part(s), rendering part " << trip.rendered_part;
}

using F = OIIO::TypeDesc;
const F HALF = F::HALF;
const F FLOAT = F::FLOAT;

// Between them the cases vary pixel type, tiling, compression and channel set. In multi_part the
// position part comes first and the colour second, so a renderer that simply took the first part
// would fail.
std::vector<RoundTrip> RoundTrips() {
  return {
      {"half_piz_tiles",
       "in.exr",
       "out.exr",
       {{{"R", "G", "B", "A"},
         {HALF, HALF, HALF, HALF},
         "piz",
         8,
         false,
         {{"Copyright", "Tavik test"}, {"oiio:ColorSpace", "ACEScg"}}}},
       0},
      {"float_zip_z",
       "in.exr",
       "out.exr",
       {{{"R", "G", "B", "Z"}, {FLOAT, FLOAT, FLOAT, FLOAT}, "zip", 0, false, {}}},
       0},
      {"mixed_dwaa_overscan_aovs",
       "in.exr",
       "out.exr",
       {{{"R", "G", "B", "A", "Z", "N.x", "N.y"},
         {HALF, HALF, HALF, FLOAT, FLOAT, HALF, HALF},
         "dwaa:45",
         0,
         true,
         {{"owner", "plate"}}}},
       0,
       true},
      {"multi_part",
       "in.exr",
       "out.exr",
       {{{"P.x", "P.y", "P.z"}, {FLOAT, FLOAT, FLOAT}, "zip", 8, false, {{"name", "position"}}},
        {{"R", "G", "B", "A"}, {HALF, HALF, HALF, HALF}, "piz", 16, false, {{"name", "beauty"}}}},
       1},
      {"png8_rgb",
       "in.png",
       "out.png",
       {{{"R", "G", "B"},
         {F::UINT8, F::UINT8, F::UINT8},
         "",
         0,
         false,
         {{"ImageDescription", "plate 12"}}}},
       0},
      {"png16_rgba",
       "in.png",
       "out.png",
       {{{"R", "G", "B", "A"},
         {F::UINT16, F::UINT16, F::UINT16, F::UINT16},
         "",
         0,
         false,
         {{"ImageDescription", "sixteen"}}}},
       0},
      {"tiff8_y",
       "in.tif",
       "out.tif",
       {{{"Y"}, {F::UINT8}, "lzw", 0, false, {{"Artist", "Tavik"}}}},
       0},
      {"tiff16_ya_tiles",
       "in.tif",
       "out.tif",
       {{{"Y", "A"},
         {F::UINT16, F::UINT16},
         "zip",
         16,
         false,
         {{"Artist", "Tavik"}, {"oiio:UnassociatedAlpha", "1"}}}},
       0},
      {"png_ya", "in.png", "out.png", {{{"Y", "A"}, {F::UINT8, F::UINT8}, "", 0, false, {}}}, 0},
  };
}

class FaithfulFiles : public RendererTest, public ::testing::WithParamInterface<RoundTrip> {};

// Two comparisons share the work: the loop over the parts holds layout, attributes and unrendered
// channels against the input, then the colour of the rendered part is held against
// ReferenceRender.
TEST_P(FaithfulFiles, EveryPartChannelAndAttributeSurvivesAndColourIsTheModules) {
  const RoundTrip& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(WriteParts(PathOf(c.input), c.parts));
  // Colour as stored reaches the module: the premultiplied path is held against it apart.
  const RunResult result = Run({"render", c.input, c.output, "--alpha-mode", "straight"});
  ASSERT_TRUE(Succeeded(result));

  // The input is read back from disk instead of being recomputed with FixtureValue, so whatever
  // rounding its pixel types caused on writing is present on both sides.
  const std::vector<PartRead> in = ReadParts(PathOf(c.input));
  const std::vector<PartRead> out = ReadParts(PathOf(c.output));
  // Must hold before the loop, which indexes both lists with the same part number.
  ASSERT_EQ(out.size(), in.size());
  for (std::size_t part = 0; part < in.size(); ++part) {
    const OIIO::ImageSpec& a = in[part].spec;
    const OIIO::ImageSpec& b = out[part].spec;
    EXPECT_EQ(b.channelnames, a.channelnames);
    for (int ch = 0; ch < a.nchannels; ++ch) {
      EXPECT_EQ(b.channelformat(ch), a.channelformat(ch)) << a.channelnames[std::size_t(ch)];
    }
    EXPECT_EQ(b.tile_width, a.tile_width);
    EXPECT_EQ(b.tile_height, a.tile_height);
    EXPECT_EQ(OIIO::ROI(b.x, b.x + b.width, b.y, b.y + b.height),
              OIIO::ROI(a.x, a.x + a.width, a.y, a.y + a.height));
    EXPECT_EQ(OIIO::ROI(b.full_x, b.full_x + b.full_width, b.full_y, b.full_y + b.full_height),
              OIIO::ROI(a.full_x, a.full_x + a.full_width, a.full_y, a.full_y + a.full_height));
    // Checked in one direction: each attribute of the input must be in the output with the same
    // text, while attributes the output has in addition pass.
    for (const OIIO::ParamValue& attribute : a.extra_attribs) {
      if (attribute.name() == "oiio:subimages") continue;
      EXPECT_EQ(b.get_string_attribute(attribute.name()), a.get_string_attribute(attribute.name()))
          << attribute.name();
    }
    // Samples are interleaved, so the index modulo the channel count gives the channel: with 7
    // channels, sample 9 is channel 2 of the second pixel.
    for (std::size_t i = 0; i < in[part].pixels.size(); ++i) {
      const std::string& name = a.channelnames[i % std::size_t(a.nchannels)];
      if (static_cast<int>(part) != c.rendered_part || !IsColour(name)) {
        ASSERT_EQ(out[part].pixels[i], in[part].pixels[i]) << "part " << part << " " << name;
      }
    }
  }
  // Compressing the rendered colour again changes its values, so they cannot equal the reference
  // exactly.
  if (c.lossy) return;
  const FileImage input_colour = ColourOf(in[std::size_t(c.rendered_part)]);
  // Default settings match the command above, which sets nothing but the alpha mode.
  inprocess::HostWorld expected = ReferenceRender(input_colour, Settings{});
  // A half file rounds the rendered colour when it is stored, so the reference has to be rounded
  // the same way before an exact comparison.
  if (input_colour.format == HALF) RoundToHalf(expected);
  EXPECT_TRUE(MatchesHostWorld(ColourOf(out[std::size_t(c.rendered_part)]), expected));
  // Guards against an empty success: if neither the program nor the reference blurred anything,
  // the comparison above would still pass.
  EXPECT_NE(out[std::size_t(c.rendered_part)].pixels, in[std::size_t(c.rendered_part)].pixels)
      << "nothing was blurred";
}

// Each case's name becomes part of its test name, so names must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(RoundTrips, FaithfulFiles, ::testing::ValuesIn(RoundTrips()),
                         [](const ::testing::TestParamInfo<RoundTrip>& param_info) {
                           return std::string(param_info.param.name);
                         });

// A soft disc stored premultiplied: colour 1 everywhere alpha is not 0, alpha falling off over
// the rim. Blurred as stored the rim ends brighter than its alpha (a halo); unpremultiplied,
// blurred and premultiplied again it cannot, since straight colour stays within 0..1.
TEST_F(RendererTest, PremultipliedSoftEdgesGetNoHalo) {
  // The disc is centred at (48,48). Alpha is 1 up to a radius of 24, falls linearly, and reaches 0
  // at 40; a pixel centre at distance 32 gets (40 - 32) / 16 = 0.5.
  constexpr int SIZE = 96;
  OIIO::ImageSpec spec(SIZE, SIZE, 4, OIIO::TypeDesc::HALF);
  spec.alpha_channel = 3;
  std::vector<float> pixels;
  int soft = 0;
  for (int y = 0; y < SIZE; ++y) {
    for (int x = 0; x < SIZE; ++x) {
      const double distance = std::hypot(x + 0.5 - SIZE / 2.0, y + 0.5 - SIZE / 2.0);
      const float alpha = static_cast<float>(std::clamp((40.0 - distance) / 16.0, 0.0, 1.0));
      soft += alpha > 0.0f && alpha < 1.0f;
      // Colour varies inside so the blur has something to do; premultiplied by alpha.
      const float red = x < SIZE / 2 ? 1.0f : 0.25f;
      // Blue equals alpha, so its straight value is 1, the brightest allowed: any blur of the
      // stored values that lifts blue past alpha shows at once.
      pixels.insert(pixels.end(), {red * alpha, 0.5f * alpha, alpha, alpha});
    }
  }
  // The rim covers about pi * (40 * 40 - 24 * 24), or some 3200 pixels; a much thinner one would
  // leave too few pixels for the halo count to mean anything.
  ASSERT_GT(soft, 1000);
  auto output = OIIO::ImageOutput::create(PathOf("disc.exr"));
  ASSERT_TRUE(output->open(PathOf("disc.exr"), spec) &&
              output->write_image(OIIO::TypeDesc::FLOAT, pixels.data()) && output->close());

  // The first render leaves the alpha mode at its default, which must treat the file as
  // premultiplied. The second takes the colour as stored and serves as the control that has to
  // show the halo.
  ASSERT_TRUE(Succeeded(Run({"render", "disc.exr", "out.exr", "--amount", "30", "--repeat", "3"})));
  ASSERT_EQ(Run({"render", "disc.exr", "halo.exr", "--amount", "30", "--repeat", "3",
                 "--alpha-mode", "straight"})
                .status,
            0);
  // Counts pixels, not channels: one with several colours above alpha adds 1. The step of 4 relies
  // on the R, G, B, A order written above.
  auto count_halo = [&](const std::string& name) {
    const std::vector<PartRead> parts = ReadParts(PathOf(name));
    int brighter = 0;
    for (std::size_t i = 0; i < parts[0].pixels.size(); i += 4) {
      const float* p = &parts[0].pixels[i];
      brighter += (p[0] > p[3] || p[1] > p[3] || p[2] > p[3]) ? 1 : 0;
    }
    return brighter;
  };
  // The comparison is strict, so colour equal to alpha, as blue is in the input, is no halo.
  EXPECT_EQ(count_halo("out.exr"), 0);
  EXPECT_GT(count_halo("halo.exr"), 100) << "the fixture no longer shows the halo it guards";
}

// Premultiplied colour reaches the module divided by alpha and comes back multiplied again, as
// OpenImageIO's unpremult and repremult do it (colour under zero alpha kept).
TEST_F(RendererTest, PremultipliedColourIsTheModulesRenderOfTheStraightColour) {
  // Float channels with lossless zip compression keep the samples exact, which the equality at the
  // end depends on.
  const PartFixture rgba{{"R", "G", "B", "A"}, {FLOAT, FLOAT, FLOAT, FLOAT}, "zip", 0, false, {}};
  ASSERT_NO_FATAL_FAILURE(WriteParts(PathOf("in.exr"), {rgba}));
  ASSERT_TRUE(Succeeded(Run({"render", "in.exr", "out.exr"})));

  const PartRead in = ReadParts(PathOf("in.exr"))[0];
  // This buffer wraps the samples without copying them, so they must outlive it. The cast is
  // needed because the constructor takes a mutable pointer; unpremult writes its result into the
  // other buffer.
  OIIO::ImageBuf stored(in.spec, const_cast<float*>(in.pixels.data()));
  OIIO::ImageBuf straight;
  // The translucent pixel shows the division: red 97/255 over alpha 0.5 becomes 194/255.
  ASSERT_TRUE(OIIO::ImageBufAlgo::unpremult(straight, stored));
  // Starting from a copy gives the vector its full size, which get_pixels then fills with the
  // straight colour.
  PartRead unpremultiplied{in.spec, in.pixels};
  ASSERT_TRUE(
      straight.get_pixels(straight.roi(), OIIO::TypeDesc::FLOAT, unpremultiplied.pixels.data()));
  inprocess::HostWorld rendered = ReferenceRender(ColourOf(unpremultiplied), Settings{});

  OIIO::ImageSpec world_spec(WIDTH, HEIGHT, 4, OIIO::TypeDesc::FLOAT);
  // The multiplication below finds alpha through this index.
  world_spec.alpha_channel = 3;
  OIIO::ImageBuf module_straight(world_spec);
  for (int y = 0; y < HEIGHT; ++y) {
    for (int x = 0; x < WIDTH; ++x) {
      const inprocess::PixelValue v = rendered.Get(x, y);
      const float pixel[4] = {static_cast<float>(v.red), static_cast<float>(v.green),
                              static_cast<float>(v.blue), static_cast<float>(v.alpha)};
      module_straight.setpixel(x, y, pixel);
    }
  }
  OIIO::ImageBuf expected;
  // The plain premult would turn colour under zero alpha black; in column 9 that would differ from
  // the file, where such colour is kept.
  ASSERT_TRUE(OIIO::ImageBufAlgo::repremult(expected, module_straight));
  const PartRead out = ReadParts(PathOf("out.exr"))[0];
  // Sized from the output because get_pixels writes into memory the caller provides.
  std::vector<float> expected_pixels(out.pixels.size());
  ASSERT_TRUE(expected.get_pixels(expected.roi(), OIIO::TypeDesc::FLOAT, expected_pixels.data()));
  // Exact equality, with no tolerance: dividing, rendering and multiplying must happen in this
  // order and with the same float rounding as in the program.
  EXPECT_EQ(out.pixels, expected_pixels);
  EXPECT_NE(out.pixels, in.pixels) << "nothing was blurred";
}

}  // namespace
}  // namespace tavik::renderer::test
