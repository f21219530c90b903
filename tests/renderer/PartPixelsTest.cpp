// Half and float parts go between their own buffer and float worlds: every rendered channel lands
// in the right pixel and plane of any world layout, associated colour is divided by alpha on the
// way in and multiplied on the way out, and channels the module does not render stay as stored.
// Every value is a short binary fraction, so each quotient and product below is exact.
#include <OpenImageIO/imagebuf.h>
#include <OpenImageIO/imagebufalgo.h>
#include <OpenImageIO/imageio.h>
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "FileImages.h"
#include "inprocess_host/HandleStore.h"
#include "inprocess_host/HostWorld.h"
#include "inprocess_host/Ledger.h"
#include "renderer/files/Channels.h"
#include "renderer/files/ImageFile.h"
#include "renderer/module/PartPixels.h"

namespace tavik::renderer {
namespace {

using inprocess::HostWorld;
using inprocess::PixelDepth;
using inprocess::RowOrder;

constexpr int WIDTH = 2;
constexpr int HEIGHT = 2;

// A part's channels at one pixel, in the buffer's channel order.
using Samples = std::vector<float>;
// A world's pixel: alpha, red, green, blue.
using HostSamples = std::array<float, 4>;

// Whatever a world held before FillInput: a value no case expects, so a plane left unwritten shows.
constexpr HostSamples UNWRITTEN{-7.0f, -7.0f, -7.0f, -7.0f};

struct PartLayout {
  std::vector<std::string> names;  // in the buffer's order
  int alpha_channel = -1;          // as the file's description names it
  OIIO::TypeDesc format = OIIO::TypeDesc::FLOAT;
  int x = 0;  // where the data window starts
  int y = 0;
};

OIIO::ImageSpec SpecOf(const PartLayout& layout, int width, int height) {
  OIIO::ImageSpec spec(width, height, static_cast<int>(layout.names.size()), layout.format);
  spec.channelnames = layout.names;
  spec.alpha_channel = layout.alpha_channel;
  spec.x = layout.x;
  spec.y = layout.y;
  return spec;
}

// `pixels` row by row from the top, every channel of each.
ImagePart PartInMemory(const PartLayout& layout, const std::vector<Samples>& pixels) {
  ImagePart part;
  part.spec = SpecOf(layout, WIDTH, HEIGHT);
  part.pixels.reset(part.spec);
  std::vector<float> interleaved;
  for (const Samples& pixel : pixels) {
    interleaved.insert(interleaved.end(), pixel.begin(), pixel.end());
  }
  EXPECT_TRUE(part.pixels.set_pixels(part.pixels.roi(), OIIO::TypeDesc::FLOAT, interleaved.data()))
      << part.pixels.geterror();
  return part;
}

// The same part written to an EXR and read back as the renderer reads its input.
ImagePart PartFromFile(const PartLayout& layout, const std::vector<Samples>& pixels,
                       const std::string& path) {
  const ImagePart written = PartInMemory(layout, pixels);
  OIIO::ImageSpec spec = written.spec;
  spec.full_x = 0;
  spec.full_y = 0;
  spec.full_width = 8;
  spec.full_height = 8;
  OIIO::ImageBuf file(spec);
  EXPECT_TRUE(file.copy_pixels(written.pixels)) << file.geterror();
  EXPECT_TRUE(file.write(path)) << file.geterror();
  ImageFile read = ReadImageFile(path);
  EXPECT_EQ(read.parts.size(), 1u);
  EXPECT_EQ(read.parts[0].spec.channelnames, layout.names) << "the file changed the channels";
  return std::move(read.parts[0]);
}

std::vector<Samples> PartSamples(const ImagePart& part) {
  std::vector<Samples> pixels;
  const OIIO::ROI window = part.pixels.roi();
  for (int y = window.ybegin; y < window.yend; ++y) {
    for (int x = window.xbegin; x < window.xend; ++x) {
      Samples pixel;
      for (int channel = 0; channel < part.pixels.nchannels(); ++channel) {
        pixel.push_back(part.pixels.getchannel(x, y, 0, channel));
      }
      pixels.push_back(pixel);
    }
  }
  return pixels;
}

HostSamples WorldPixel(const HostWorld& world, A_long x, A_long y) {
  const PF_PixelFloat& pixel = world.AtFloat(x, y);
  return {pixel.alpha, pixel.red, pixel.green, pixel.blue};
}

void SetWorldPixel(HostWorld& world, A_long x, A_long y, const HostSamples& value) {
  world.AtFloat(x, y) = {value[0], value[1], value[2], value[3]};
}

// Row by row from the top.
std::vector<HostSamples> WorldPixels(const HostWorld& world) {
  std::vector<HostSamples> pixels;
  for (A_long y = 0; y < world.Height(); ++y) {
    for (A_long x = 0; x < world.Width(); ++x) {
      pixels.push_back(WorldPixel(world, x, y));
    }
  }
  return pixels;
}

void SetWorldPixels(HostWorld& world, const std::vector<HostSamples>& pixels) {
  for (A_long y = 0; y < world.Height(); ++y) {
    for (A_long x = 0; x < world.Width(); ++x) {
      SetWorldPixel(world, x, y,
                    pixels[std::size_t(y) * std::size_t(world.Width()) + std::size_t(x)]);
    }
  }
}

struct WorldLayout {
  const char* what;
  A_long row_padding;
  RowOrder order;
};

const WorldLayout WORLD_LAYOUTS[] = {
    {"top-down", 0, RowOrder::TOP_DOWN},
    {"top-down, 16 bytes of padding", 16, RowOrder::TOP_DOWN},
    {"bottom-up", 0, RowOrder::BOTTOM_UP},
    {"bottom-up, 16 bytes of padding", 16, RowOrder::BOTTOM_UP},
};

// Associated RGBA at four alphas: a half, none (colour kept under it), a quarter and full.
const std::vector<Samples> RGBA_ASSOCIATED = {
    {0.0625f, 0.125f, 0.25f, 0.5f},
    {0.125f, 0.375f, 0.75f, 0.0f},
    {0.03125f, 0.0625f, 0.1875f, 0.25f},
    {0.5f, 0.25f, 0.125f, 1.0f},
};
// Its input world: colour divided by alpha.
const std::vector<HostSamples> RGBA_INPUT = {
    {0.5f, 0.125f, 0.25f, 0.5f},
    {0.0f, 0.125f, 0.375f, 0.75f},
    {0.25f, 0.125f, 0.25f, 0.75f},
    {1.0f, 0.5f, 0.25f, 0.125f},
};
// What the module "rendered": new colour and alpha, red, green and blue all different.
const std::vector<HostSamples> RENDERED = {
    {0.5f, 0.25f, 0.5f, 1.0f},
    {0.0f, 0.625f, 0.5f, 0.25f},
    {0.25f, 0.5f, 0.75f, 1.5f},
    {0.75f, 0.5f, 0.25f, 1.0f},
};
// RENDERED stored as associated RGBA: colour times alpha, except under alpha 0.
const std::vector<Samples> RENDERED_ASSOCIATED = {
    {0.125f, 0.25f, 0.5f, 0.5f},
    {0.625f, 0.5f, 0.25f, 0.0f},
    {0.125f, 0.1875f, 0.375f, 0.25f},
    {0.375f, 0.1875f, 0.75f, 0.75f},
};

struct PartCase {
  const char* what;
  PartLayout layout;
  ColourChannels channels;
  bool associated;
  bool from_file;  // read with ReadImageFile: the buffer lies in ImagePart::memory
  std::vector<Samples> stored;
  std::vector<HostSamples> input;  // what FillInput writes
  std::vector<HostSamples> rendered;
  std::vector<Samples> stored_after;  // the part after StoreOutput
  bool released;                      // the buffer is let go between FillInput and StoreOutput
};

std::vector<PartCase> PartCases() {
  const PartLayout rgba{{"R", "G", "B", "A"}, 3};
  const ColourChannels rgba_channels{{0, 1, 2}, 3};
  PartLayout rgba_half = rgba;
  rgba_half.format = OIIO::TypeDesc::HALF;
  PartLayout rgba_half_at_3_5 = rgba_half;
  rgba_half_at_3_5.x = 3;
  rgba_half_at_3_5.y = 5;
  PartLayout rgba_at_3_5 = rgba;
  rgba_at_3_5.x = 3;
  rgba_at_3_5.y = 5;

  std::vector<PartCase> cases = {
      {"RGBA associated", rgba, rgba_channels, true, false, RGBA_ASSOCIATED, RGBA_INPUT, RENDERED,
       RENDERED_ASSOCIATED, true},
      {"RGBA associated, half", rgba_half, rgba_channels, true, false, RGBA_ASSOCIATED, RGBA_INPUT,
       RENDERED, RENDERED_ASSOCIATED, true},
      {"RGBA associated, data window at 3,5", rgba_at_3_5, rgba_channels, true, false,
       RGBA_ASSOCIATED, RGBA_INPUT, RENDERED, RENDERED_ASSOCIATED, true},
      {"RGBA associated, half, read from a file, data window at 3,5", rgba_half_at_3_5,
       rgba_channels, true, true, RGBA_ASSOCIATED, RGBA_INPUT, RENDERED, RENDERED_ASSOCIATED, true},
      {"straight alpha, channels stored A,B,G,R",
       {{"A", "B", "G", "R"}, 0},
       {{3, 2, 1}, 0},
       false,
       false,
       {{0.5f, 0.5f, 0.25f, 0.125f},
        {0.0f, 0.75f, 0.375f, 0.125f},
        {0.25f, 0.75f, 0.25f, 0.125f},
        {1.0f, 0.125f, 0.25f, 0.5f}},
       RGBA_INPUT,
       RENDERED,
       {{0.5f, 1.0f, 0.5f, 0.25f},
        {0.0f, 0.25f, 0.5f, 0.625f},
        {0.25f, 1.5f, 0.75f, 0.5f},
        {0.75f, 1.0f, 0.25f, 0.5f}},
       true},
      // Without alpha there is nothing to divide by, associated or not; the rendered alpha
      // has nowhere to go.
      {"RGB",
       {{"R", "G", "B"}, -1},
       {{0, 1, 2}, -1},
       true,
       false,
       {{0.0625f, 0.125f, 0.25f},
        {0.125f, 0.375f, 0.75f},
        {0.03125f, 0.0625f, 0.1875f},
        {0.5f, 0.25f, 0.125f}},
       {{1.0f, 0.0625f, 0.125f, 0.25f},
        {1.0f, 0.125f, 0.375f, 0.75f},
        {1.0f, 0.03125f, 0.0625f, 0.1875f},
        {1.0f, 0.5f, 0.25f, 0.125f}},
       RENDERED,
       {{0.25f, 0.5f, 1.0f}, {0.625f, 0.5f, 0.25f}, {0.5f, 0.75f, 1.5f}, {0.5f, 0.25f, 1.0f}},
       true},
      // Grey comes back from the red plane; green and blue differ from it in every pixel.
      {"grey and alpha, associated",
       {{"Y", "A"}, 1},
       {{0, 0, 0}, 1},
       true,
       false,
       {{0.1875f, 0.5f}, {0.375f, 0.0f}, {0.0625f, 0.25f}, {0.25f, 1.0f}},
       {{0.5f, 0.375f, 0.375f, 0.375f},
        {0.0f, 0.375f, 0.375f, 0.375f},
        {0.25f, 0.25f, 0.25f, 0.25f},
        {1.0f, 0.25f, 0.25f, 0.25f}},
       RENDERED,
       {{0.125f, 0.5f}, {0.625f, 0.0f}, {0.125f, 0.25f}, {0.375f, 0.75f}},
       true},
      // --ch R,G,G renders three planes of the three channels but leaves blue as stored.
      {"RGB with green named twice",
       {{"R", "G", "B"}, -1},
       {{0, 1, 1}, -1},
       false,
       false,
       {{0.0625f, 0.125f, 0.25f},
        {0.125f, 0.375f, 0.75f},
        {0.03125f, 0.0625f, 0.1875f},
        {0.5f, 0.25f, 0.125f}},
       {{1.0f, 0.0625f, 0.125f, 0.125f},
        {1.0f, 0.125f, 0.375f, 0.375f},
        {1.0f, 0.03125f, 0.0625f, 0.0625f},
        {1.0f, 0.5f, 0.25f, 0.25f}},
       {{1.0f, 0.25f, 0.5f, 0.5f},
        {1.0f, 0.625f, 0.5f, 0.5f},
        {1.0f, 0.5f, 0.75f, 0.75f},
        {1.0f, 0.5f, 0.25f, 0.25f}},
       {{0.25f, 0.5f, 0.25f}, {0.625f, 0.5f, 0.75f}, {0.5f, 0.75f, 0.1875f}, {0.5f, 0.25f, 0.125f}},
       false},
      // Depth is not rendered: it stays, and so must the buffer that holds it.
      {"RGBA and Z, associated",
       {{"R", "G", "B", "A", "Z"}, 3},
       rgba_channels,
       true,
       false,
       {{0.0625f, 0.125f, 0.25f, 0.5f, 7.5f},
        {0.125f, 0.375f, 0.75f, 0.0f, 1000.0f},
        {0.03125f, 0.0625f, 0.1875f, 0.25f, -2.0f},
        {0.5f, 0.25f, 0.125f, 1.0f, 0.1f}},
       RGBA_INPUT,
       RENDERED,
       {{0.125f, 0.25f, 0.5f, 0.5f, 7.5f},
        {0.625f, 0.5f, 0.25f, 0.0f, 1000.0f},
        {0.125f, 0.1875f, 0.375f, 0.25f, -2.0f},
        {0.375f, 0.1875f, 0.75f, 0.75f, 0.1f}},
       false},
  };
  return cases;
}

void CheckRoundTrip(const PartCase& c, const WorldLayout& world_layout,
                    const test::ScratchFolder& folder) {
  ImagePart part = c.from_file ? PartFromFile(c.layout, c.stored, folder / "part.exr")
                               : PartInMemory(c.layout, c.stored);
  ASSERT_EQ(PartSamples(part), c.stored) << "the part as made";
  ASSERT_TRUE(RendersInPlace(part));
  const unsigned char* read_into = part.memory.get();
  ASSERT_EQ(read_into != nullptr, c.from_file);

  PartPixels pixels(part, c.channels, c.associated);
  const inprocess::WorldShape shape = pixels.Shape();
  EXPECT_EQ(shape.depth, PixelDepth::BITS_32);
  EXPECT_EQ(shape.width, WIDTH);
  EXPECT_EQ(shape.height, HEIGHT);

  HostWorld input(PixelDepth::BITS_32, WIDTH, HEIGHT, world_layout.row_padding, world_layout.order);
  SetWorldPixels(input, std::vector<HostSamples>(c.input.size(), UNWRITTEN));
  inprocess::Ledger ledger;
  inprocess::HandleStore memory(ledger, inprocess::HostPolicy::PRODUCTION);
  pixels.FillInput(input, memory);
  EXPECT_EQ(WorldPixels(input), c.input);
  EXPECT_TRUE(input.PaddingIntact());
  EXPECT_EQ(part.pixels.initialized(), !c.released);
  if (c.released) {
    EXPECT_EQ(part.memory, nullptr) << "the block read into is kept through the render";
    EXPECT_EQ(memory.IdleBytes(), c.from_file ? part.spec.image_bytes() : 0u)
        << "the block read into is lent to the host";
  } else {
    EXPECT_EQ(PartSamples(part), c.stored) << "the part while the module renders";
    EXPECT_EQ(part.memory.get(), read_into);
  }

  HostWorld output(PixelDepth::BITS_32, WIDTH, HEIGHT, world_layout.row_padding,
                   world_layout.order);
  SetWorldPixels(output, c.rendered);
  pixels.StoreOutput(input, output, memory);
  EXPECT_EQ(PartSamples(part), c.stored_after);
  EXPECT_TRUE(output.PaddingIntact());
  const OIIO::ImageSpec& held = part.pixels.spec();
  EXPECT_EQ(held.nchannels, static_cast<int>(c.layout.names.size()));
  EXPECT_EQ(held.format, c.layout.format);
  EXPECT_EQ(held.x, c.layout.x);
  EXPECT_EQ(held.y, c.layout.y);
  if (c.released) {
    // Made again in a block of its own, as the reader makes it: the one lent, when there was one.
    ASSERT_NE(part.memory, nullptr);
    EXPECT_EQ(part.pixels.localpixels(), part.memory.get());
    if (c.from_file) {
      EXPECT_EQ(part.memory.get(), read_into);
    }
    EXPECT_EQ(memory.IdleBytes(), 0u);
  }
}

TEST(PartPixels, RenderedChannelsRoundTripThroughEveryWorldLayout) {
  const test::ScratchFolder folder;
  for (const PartCase& c : PartCases()) {
    for (const WorldLayout& world_layout : WORLD_LAYOUTS) {
      SCOPED_TRACE(std::string(c.what) + " in a " + world_layout.what + " world");
      CheckRoundTrip(c, world_layout, folder);
    }
  }
}

TEST(PartPixels, HalfValuesComeBackBitForBit) {
  // Half's own corners: its smallest subnormal, largest finite value and a negative zero.
  const PartLayout layout{{"R", "G", "B", "A"}, 3, OIIO::TypeDesc::HALF};
  const std::vector<Samples> stored = {
      {0x1p-24f, 65504.0f, -0.0f, 0.5f},
      {-0.5f, 0x1p-14f, 2048.0f, 0.5f},
      {1.0f, 2.0f, 3.0f, 1.0f},
      {0.0f, 0.0f, 0.0f, 0.0f},
  };
  ImagePart part = PartInMemory(layout, stored);
  PartPixels pixels(part, {{0, 1, 2}, 3}, true);
  EXPECT_EQ(pixels.Samples(), FileSamples::HALF);
  HostWorld input(PixelDepth::BITS_32, WIDTH, HEIGHT);
  inprocess::Ledger ledger;
  inprocess::HandleStore memory(ledger);
  pixels.FillInput(input, memory);
  HostWorld output = input.Clone();
  pixels.StoreOutput(input, output, memory);

  std::vector<unsigned short> before(16);
  std::vector<unsigned short> after(16);
  ImagePart again = PartInMemory(layout, stored);
  ASSERT_TRUE(again.pixels.get_pixels(again.pixels.roi(), OIIO::TypeDesc::HALF, before.data()));
  ASSERT_TRUE(part.pixels.get_pixels(part.pixels.roi(), OIIO::TypeDesc::HALF, after.data()));
  EXPECT_EQ(after, before);
  EXPECT_EQ(before[2], 0x8000) << "negative zero as stored";
}

// Float buffers move in one pass of their own; half buffers go through OpenImageIO's unpremult
// and repremult. With alphas whose quotients and products round, both must give OpenImageIO's bits.
TEST(PartPixels, FloatBuffersDivideAndMultiplyAsOpenImageIODoes) {
  // Each value holds in half's 11 significant bits, so the half part keeps it exactly.
  const std::vector<Samples> stored = {
      {205.0f / 1024, 1229.0f / 4096, 1229.0f / 8192, 717.0f / 1024},
      {1.0f, 0.5f, -1229.0f / 4096, 3.0f},
      {717.0f / 1024, 205.0f / 1024, 0.25f, -205.0f / 1024},
      {1229.0f / 8192, 2.75f, 3.0f / 4096, 1229.0f / 4096},
  };
  const std::vector<HostSamples> rendered = {
      {717.0f / 1024, 0.1f, 0.7f, 1.0f / 3},
      {3.0f, 0.3f, 2.2f, -0.9f},
      {-205.0f / 1024, 5.0f / 7, 1.3f, 0.01f},
      {1229.0f / 4096, 0.6f, 1.0f / 9, 0.45f},
  };
  // The fixture tells a division from a multiplication by the reciprocal.
  int reciprocal_differs = 0;
  for (const Samples& pixel : stored) {
    for (std::size_t channel = 0; channel < 3; ++channel) {
      reciprocal_differs += pixel[channel] / pixel[3] != pixel[channel] * (1.0f / pixel[3]);
    }
  }
  ASSERT_GT(reciprocal_differs, 0);

  const ColourChannels channels{{0, 1, 2}, 3};
  ImagePart half_part = PartInMemory({{"R", "G", "B", "A"}, 3, OIIO::TypeDesc::HALF}, stored);
  ImagePart float_part = PartInMemory({{"R", "G", "B", "A"}, 3}, stored);
  PartPixels half_pixels(half_part, channels, true);
  PartPixels float_pixels(float_part, channels, true);
  inprocess::Ledger ledger;
  inprocess::HandleStore memory(ledger);
  HostWorld half_input(PixelDepth::BITS_32, WIDTH, HEIGHT);
  HostWorld float_input(PixelDepth::BITS_32, WIDTH, HEIGHT);
  half_pixels.FillInput(half_input, memory);
  float_pixels.FillInput(float_input, memory);
  EXPECT_EQ(WorldPixels(float_input), WorldPixels(half_input));

  HostWorld output(PixelDepth::BITS_32, WIDTH, HEIGHT);
  SetWorldPixels(output, rendered);
  float_pixels.StoreOutput(float_input, output, memory);
  ImagePart expected;
  expected.pixels.reset(SpecOf({{"R", "G", "B", "A"}, 3}, WIDTH, HEIGHT));
  for (std::size_t index = 0; index < rendered.size(); ++index) {
    const HostSamples& pixel = rendered[index];
    const float samples[] = {pixel[1], pixel[2], pixel[3], pixel[0]};
    expected.pixels.setpixel(int(index) % WIDTH, int(index) / WIDTH, samples);
  }
  ASSERT_TRUE(OIIO::ImageBufAlgo::repremult(expected.pixels, expected.pixels))
      << expected.pixels.geterror();
  EXPECT_EQ(PartSamples(float_part), PartSamples(expected));
}

TEST(PartPixels, SamplesAreHalfOnlyWhenEveryRenderedChannelIs) {
  using OIIO::TypeDesc;
  struct Case {
    const char* what;
    std::vector<TypeDesc> formats;  // R, G, B, A, Z
    FileSamples samples;
  };
  const Case cases[] = {
      {"all half",
       {TypeDesc::HALF, TypeDesc::HALF, TypeDesc::HALF, TypeDesc::HALF, TypeDesc::HALF},
       FileSamples::HALF},
      {"all float",
       {TypeDesc::FLOAT, TypeDesc::FLOAT, TypeDesc::FLOAT, TypeDesc::FLOAT, TypeDesc::FLOAT},
       FileSamples::FLOAT},
      {"float alpha",
       {TypeDesc::HALF, TypeDesc::HALF, TypeDesc::HALF, TypeDesc::FLOAT, TypeDesc::HALF},
       FileSamples::FLOAT},
      {"float blue",
       {TypeDesc::HALF, TypeDesc::HALF, TypeDesc::FLOAT, TypeDesc::HALF, TypeDesc::HALF},
       FileSamples::FLOAT},
      {"float depth, which is not rendered",
       {TypeDesc::HALF, TypeDesc::HALF, TypeDesc::HALF, TypeDesc::HALF, TypeDesc::FLOAT},
       FileSamples::HALF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ImagePart part;
    part.spec = SpecOf({{"R", "G", "B", "A", "Z"}, 3}, WIDTH, HEIGHT);
    part.spec.channelformats = c.formats;
    OIIO::ImageSpec held = part.spec;
    held.set_format(BufferTypeOf(part.spec));
    held.channelformats.clear();
    part.pixels.reset(held);
    EXPECT_EQ(PartPixels(part, {{0, 1, 2}, 3}, true).Samples(), c.samples);
  }
}

TEST(PartPixels, OnlyHalfAndFloatBuffersRenderInPlace) {
  using OIIO::TypeDesc;
  struct Case {
    TypeDesc buffer;
    bool in_place;
  };
  const Case cases[] = {
      {TypeDesc::FLOAT, true},   {TypeDesc::HALF, true},    {TypeDesc::UINT8, false},
      {TypeDesc::UINT16, false}, {TypeDesc::DOUBLE, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.buffer.c_str());
    ImagePart part;
    part.spec = SpecOf({{"R", "G", "B", "A"}, 3, c.buffer}, WIDTH, HEIGHT);
    part.pixels.reset(part.spec);
    EXPECT_EQ(RendersInPlace(part), c.in_place);
  }
}

// Large enough for OpenImageIO to share the rows among threads: each share must find its own
// rows in the world although the data window starts elsewhere and the world runs bottom-up.
TEST(PartPixels, RowsSharedAmongThreadsLandInTheirOwnRows) {
  constexpr int SIZE = 256;
  PartLayout layout{{"R", "G", "B", "A"}, 3};
  ImagePart part;
  part.spec = SpecOf(layout, SIZE, SIZE);
  part.spec.x = 3;
  part.spec.y = 5;
  part.pixels.reset(part.spec);
  for (int y = 0; y < SIZE; ++y) {
    for (int x = 0; x < SIZE; ++x) {
      const float pixel[] = {float(x), float(y), float(x + SIZE * y), 1.0f};
      part.pixels.setpixel(x + 3, y + 5, pixel);
    }
  }
  PartPixels pixels(part, {{0, 1, 2}, 3}, true);
  HostWorld input(PixelDepth::BITS_32, SIZE, SIZE, 16, RowOrder::BOTTOM_UP);
  inprocess::Ledger ledger;
  inprocess::HandleStore memory(ledger);
  pixels.FillInput(input, memory);
  HostWorld output(PixelDepth::BITS_32, SIZE, SIZE, 16, RowOrder::BOTTOM_UP);
  int misplaced = 0;
  for (A_long y = 0; y < SIZE; ++y) {
    for (A_long x = 0; x < SIZE; ++x) {
      const HostSamples expected{1.0f, float(x), float(y), float(x + SIZE * y)};
      misplaced += WorldPixel(input, x, y) != expected;
      // Back with red and green swapped, at a quarter alpha.
      SetWorldPixel(output, x, y, {0.25f, float(y), float(x), 4.0f});
    }
  }
  EXPECT_EQ(misplaced, 0);
  EXPECT_TRUE(input.PaddingIntact());
  pixels.StoreOutput(input, output, memory);
  for (int y = 0; y < SIZE; ++y) {
    for (int x = 0; x < SIZE; ++x) {
      float pixel[4];
      part.pixels.getpixel(x + 3, y + 5, pixel);
      misplaced += !(pixel[0] == 0.25f * float(y) && pixel[1] == 0.25f * float(x) &&
                     pixel[2] == 1.0f && pixel[3] == 0.25f);
    }
  }
  EXPECT_EQ(misplaced, 0);
  EXPECT_TRUE(output.PaddingIntact());
}

}  // namespace
}  // namespace tavik::renderer
