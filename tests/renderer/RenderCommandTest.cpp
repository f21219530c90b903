// `tavikblur render` against the module driven directly on the in-process host: every depth
// through both render commands, the parameter options, and what must survive the files exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "renderer/ReferenceRender.h"
#include "renderer/RendererFixture.h"

namespace tavik::renderer::test {
namespace {

constexpr int WIDTH = 21;
constexpr int HEIGHT = 13;

// The rest of the line of `text` that starts with `key`, or "".
std::string LineValue(const std::string& text, const std::string& key) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // Searching from position 0 can only match at the start of a line. For "render_ms=4.125" the
    // key "render_ms=" gives "4.125". A missing key and a key with nothing after it both give "",
    // so callers test for an empty value.
    if (line.rfind(key, 0) == 0) {
      return line.substr(key.size());
    }
  }
  return "";
}

// One run of the command and the file it should leave: `format` is the depth the input is written
// in, `written` the depth expected when the output is read back. ExactChannels takes only the
// names and `format` from it, fixing four channels itself and running without --classic.
struct DepthCase {
  const char* input;
  const char* output;
  OIIO::TypeDesc format;
  int channels;
  bool classic;
  OIIO::TypeDesc written;  // what the output holds
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DepthCase; otherwise a failing case would be shown as raw bytes.
void PrintTo(const DepthCase& c, std::ostream* os) {
  *os << c.input << " (" << c.format.c_str() << ", " << c.channels << " channels) -> " << c.output
      << " (" << c.written.c_str() << ")" << (c.classic ? ", classic render" : "");
}

class RenderDepths : public RendererTest, public ::testing::WithParamInterface<DepthCase> {};

TEST_P(RenderDepths, FileMatchesTheModulesOwnRenderAndKeepsItsLayout) {
  const DepthCase& c = GetParam();
  Write(c.input, PatternImage(WIDTH, HEIGHT, c.channels, c.format));
  const std::string input_bytes = Bytes(c.input);
  // The reference render starts from the pixels read back, not from the generated pattern, so both
  // sides work on what the file really holds.
  const FileImage input = Read(c.input);

  // Straight colour here: premultiplied files are held against the module apart.
  std::vector<std::string> args{"render", c.input, c.output, "--alpha-mode", "straight"};
  if (c.classic) args.push_back("--classic");
  const RunResult result = Run(args);
  ASSERT_TRUE(Succeeded(result));

  const FileImage output = Read(c.output);
  EXPECT_EQ(output.channels, c.channels);
  EXPECT_EQ(output.format, c.written);
  Settings settings;
  settings.classic = c.classic;
  inprocess::HostWorld expected = ReferenceRender(input, settings);
  // Half has fewer significant bits than float, so the reference has to be rounded too before the
  // comparison: 0.1 becomes 0.0999755859375. The other depths are compared as ReferenceRender
  // returns them.
  if (c.written == OIIO::TypeDesc::HALF) {
    RoundToHalf(expected);  // the module's float results, stored in the input's half channels
  }
  EXPECT_TRUE(MatchesHostWorld(output, expected));
  // The match above would also hold if command and reference both handed the input back unchanged;
  // this rules that out.
  EXPECT_NE(output.values, input.values) << "nothing was blurred";
  EXPECT_EQ(Bytes(c.input), input_bytes) << "the input changed";
}

// In every row `written` equals `format`: a render must not change the depth. Test names are built
// from format, channels, extension and command, so a new row has to differ from the others in at
// least one of these.
const DepthCase DEPTH_CASES[] = {
    {"in.png", "out.png", OIIO::TypeDesc::UINT8, 4, false, OIIO::TypeDesc::UINT8},
    {"in.png", "out.png", OIIO::TypeDesc::UINT8, 4, true, OIIO::TypeDesc::UINT8},
    {"in.tif", "out.tif", OIIO::TypeDesc::UINT16, 4, false, OIIO::TypeDesc::UINT16},
    {"in.png", "out.png", OIIO::TypeDesc::UINT16, 4, true, OIIO::TypeDesc::UINT16},
    {"in.exr", "out.exr", OIIO::TypeDesc::HALF, 4, false, OIIO::TypeDesc::HALF},
    {"in.exr", "out.exr", OIIO::TypeDesc::FLOAT, 4, false, OIIO::TypeDesc::FLOAT},
    {"in.tif", "out.tif", OIIO::TypeDesc::FLOAT, 4, false, OIIO::TypeDesc::FLOAT},
    {"in.png", "out.png", OIIO::TypeDesc::UINT8, 3, false, OIIO::TypeDesc::UINT8},
    {"in.tif", "out.tif", OIIO::TypeDesc::UINT16, 3, true, OIIO::TypeDesc::UINT16},
    {"in.exr", "out.exr", OIIO::TypeDesc::FLOAT, 3, false, OIIO::TypeDesc::FLOAT},
};

INSTANTIATE_TEST_SUITE_P(EachDepthAndCommand, RenderDepths, ::testing::ValuesIn(DEPTH_CASES),
                         [](const ::testing::TestParamInfo<DepthCase>& param_info) {
                           const DepthCase& c = param_info.param;
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names. substr(3) drops "in." from the input name, so inputs must keep
                           // that stem; the first row gives "uint8_rgba_png_smart".
                           return std::string(c.format.c_str()) + "_" +
                                  (c.channels == 4 ? "rgba" : "rgb") + "_" +
                                  std::string(c.input).substr(3) + "_" +
                                  (c.classic ? "classic" : "smart");
                         });

class ParamOptions : public RendererTest {
 protected:
  void SetUp() override {
    Write("in.png", PatternImage(WIDTH, HEIGHT, 4, OIIO::TypeDesc::UINT8));
    input_ = Read("in.png");
  }
  FileImage input_;
};

TEST_F(ParamOptions, EachOptionReachesTheModuleAsTheHostWouldHandIt) {
  struct Case {
    std::vector<std::string> options;
    Settings settings;
  };
  // Each Settings states in the module's own values what its options spell on the command line:
  // bias 2 stands for "Horizontal" here. Fields left alone keep the defaults, which the first case
  // checks by passing no options.
  Settings fine;
  fine.amount = 2.5;
  fine.repeat = 3;
  fine.bias = 2;
  Settings legacy;
  legacy.legacy = 1;
  legacy.smoothness = 0x258000;  // 37.5 in 16.16
  legacy.amount = 3;
  Settings downsampled;
  downsampled.downsample = {1, 2};
  Settings classic_legacy;
  classic_legacy.classic = true;
  classic_legacy.legacy = 1;
  const Case cases[] = {
      {{}, Settings{}},
      {{"--amount", "2.5", "--repeat", "3", "--bias", "Horizontal"}, fine},
      {{"--legacy", "--smoothness", "37.5", "--amount", "3"}, legacy},
      {{"--downsample", "1/2"}, downsampled},
      {{"--classic", "--legacy"}, classic_legacy},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"render", "in.png", "out.png"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const RunResult result = Run(args);
    // Succeeded() would not do here: the case with --classic and --legacy prints a note on stderr
    // although it ends with status 0.
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(MatchesHostWorld(Read("out.png"), ReferenceRender(input_, c.settings)))
        << ::testing::PrintToString(c.options);
  }
}

TEST_F(ParamOptions, ClassicWithLegacyNotesThatTheCurrentModeRenders) {
  const RunResult result = Run({"render", "in.png", "out.png", "--classic", "--legacy"});
  EXPECT_EQ(result.status, 0);
  EXPECT_NE(result.err.find("always renders the current mode"), std::string::npos) << result.err;
}

TEST_F(ParamOptions, SmoothnessRendersByItsWholePercent) {
  const std::vector<std::string> base{"render", "in.png", "", "--legacy", "--smoothness"};
  auto render = [&](const std::string& output, const std::string& smoothness) {
    std::vector<std::string> args = base;
    args[2] = output;
    args.push_back(smoothness);
    // EXPECT rather than ASSERT: a fatal assertion returns without a value, which a lambda that
    // returns pixels does not allow.
    EXPECT_EQ(Run(args).status, 0);
    return Read(output).values;
  };
  const auto whole = render("37.png", "37");
  // 37.5 has to give the pixels of 37, while 38 must differ from them; without the second check an
  // option that did nothing would pass too.
  EXPECT_EQ(render("37.5.png", "37.5"), whole);
  EXPECT_NE(render("38.png", "38"), whole);
}

TEST_F(ParamOptions, StatsReportTheRenderTimeAndInstructionSet) {
  const RunResult result = Run({"render", "in.png", "out.png", "--stats"});
  ASSERT_TRUE(Succeeded(result));
  const std::string render_ms = LineValue(result.out, "render_ms=");
  EXPECT_TRUE(!render_ms.empty() &&
              render_ms.find_first_not_of("0123456789.") == std::string::npos &&
              std::count(render_ms.begin(), render_ms.end(), '.') == 1)
      << result.out;
  for (const char* key : {"read_ms=", "setup_ms=", "render_copy_ms=", "render_buffers_ms=",
                          "store_ms=", "write_ms=", "peak_memory_mb="}) {
    const std::string value = LineValue(result.out, key);
    EXPECT_TRUE(!value.empty() && value.find_first_not_of("0123456789.") == std::string::npos)
        << key << " in " << result.out;
  }
  // The host's copy and the module's work on its buffers are parts of the render command.
  const double parts = std::stod(LineValue(result.out, "render_copy_ms=")) +
                       std::stod(LineValue(result.out, "render_buffers_ms="));
  // The times are printed separately, so rounding can lift the sum of the parts slightly above the
  // whole. With render_ms at 5.000, parts adding up to 5.001 pass and 5.003 fails.
  EXPECT_LE(parts, std::stod(render_ms) + 0.002) << result.out;
  const std::string instruction_set = LineValue(result.out, "instruction_set=");
  EXPECT_TRUE(instruction_set == "plain" || instruction_set == "avx2" ||
              instruction_set == "avx512")
      << result.out;
}

// Colour under zero alpha and translucent colour reach the module as the file holds them and come
// back the same; a reader or writer that premultiplies would change them.
class ExactChannels : public RendererTest, public ::testing::WithParamInterface<DepthCase> {};

TEST_P(ExactChannels, AlphaAndColourUnderZeroAlphaSurviveBitForBit) {
  const DepthCase& c = GetParam();
  FileImage image = PatternImage(WIDTH, HEIGHT, 4, c.format);
  const double max = FileMax(c.format);
  // Alpha levels that the host's 16-bit range cannot hold exactly.
  image.At(3, 2, 3) = max > 255 ? 12345 : 77;
  // The smallest alpha above zero loses the most colour when premultiplied: in 8 bits, colour 200
  // becomes 200 * 1 / 255 = 0.78, stored as 1, and dividing back gives 255.
  image.At(4, 2, 3) = 1;
  Write(c.input, image);
  const FileImage input = Read(c.input);

  ASSERT_TRUE(Succeeded(Run({"render", c.input, c.output})));
  const FileImage output = Read(c.output);
  ASSERT_EQ(output.values.size(), input.values.size());
  for (int y = 0; y < HEIGHT; ++y) {
    for (int x = 0; x < WIDTH; ++x) {
      ASSERT_EQ(output.At(x, y, 3), input.At(x, y, 3)) << "alpha at " << x << ", " << y;
      // Alpha must match at every pixel, but colour is compared only where alpha is 0: elsewhere
      // the blur may change it, and the reference render at the end covers those pixels.
      if (input.At(x, y, 3) == 0) {
        for (int channel = 0; channel < 3; ++channel) {
          ASSERT_EQ(output.At(x, y, channel), input.At(x, y, channel))
              << "colour under zero alpha at " << x << ", " << y;
        }
      }
    }
  }
  // The translucent pixel's colour went in unpremultiplied: the module's render says so.
  EXPECT_TRUE(MatchesHostWorld(output, ReferenceRender(input, Settings{})));
}

const DepthCase EXACT_CASES[] = {
    {"in.png", "out.png", OIIO::TypeDesc::UINT8, 4, false, OIIO::TypeDesc::UINT8},
    {"in.png", "out.png", OIIO::TypeDesc::UINT16, 4, false, OIIO::TypeDesc::UINT16},
    {"in.tif", "out.tif", OIIO::TypeDesc::UINT16, 4, false, OIIO::TypeDesc::UINT16},
    {"in.png", "out.tif", OIIO::TypeDesc::UINT8, 4, false, OIIO::TypeDesc::UINT8},
};

INSTANTIATE_TEST_SUITE_P(Files, ExactChannels, ::testing::ValuesIn(EXACT_CASES),
                         [](const ::testing::TestParamInfo<DepthCase>& param_info) {
                           const DepthCase& c = param_info.param;
                           // The output name is needed because the first and last rows differ only
                           // there. With the dots replaced, which GoogleTest does not allow in
                           // names, they become "uint8_in_png_to_out_png" and
                           // "uint8_in_png_to_out_tif".
                           std::string name =
                               std::string(c.format.c_str()) + "_" + c.input + "_to_" + c.output;
                           for (char& ch : name) {
                             if (ch == '.') ch = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace tavik::renderer::test
