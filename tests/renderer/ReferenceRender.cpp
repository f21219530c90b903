#include "renderer/ReferenceRender.h"

#include <Imath/half.h>

#include <cstdint>

#include "host/EntryPoint.h"
#include "inprocess_host/InProcessHost.h"
#include "pipeline/ParamIndices.h"
#include "renderer/module/RunnerNames.h"

namespace tavik::renderer::test {
namespace {

using inprocess::HostWorld;
using inprocess::PixelDepth;
using inprocess::PixelValue;

PixelDepth DepthOf(OIIO::TypeDesc format) {
  if (format == OIIO::TypeDesc::UINT8) return PixelDepth::BITS_8;
  if (format == OIIO::TypeDesc::UINT16) return PixelDepth::BITS_16;
  return PixelDepth::BITS_32;
}

double ToHostScale(double file_value, PixelDepth depth) {
  return depth == PixelDepth::BITS_16 ? ToHost16(static_cast<std::uint16_t>(file_value))
                                      : file_value;
}

}  // namespace

HostWorld HostWorldOf(const FileImage& image) {
  const PixelDepth depth = DepthOf(image.format);
  HostWorld world(depth, image.width, image.height);
  const double opaque = depth == PixelDepth::BITS_8    ? 255
                        : depth == PixelDepth::BITS_16 ? 32768
                                                       : 1;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      world.Set(
          x, y,
          PixelValue{image.channels == 4 ? ToHostScale(image.At(x, y, 3), depth) : opaque,
                     ToHostScale(image.At(x, y, 0), depth), ToHostScale(image.At(x, y, 1), depth),
                     ToHostScale(image.At(x, y, 2), depth)});
    }
  }
  return world;
}

HostWorld ReferenceRender(const FileImage& input, const Settings& settings) {
  inprocess::InProcessHost host(entryPointFunc);
  EXPECT_EQ(host.GlobalSetup(), PF_Err_NONE);
  EXPECT_EQ(host.ParamsSetup(), PF_Err_NONE);
  host.Params().SetFloat(BLUR_AMOUNT, settings.amount);
  host.Params().SetFixed(BLUR_SMOOTHNESS, settings.smoothness);
  host.Params().SetSlider(BLUR_REPEAT, settings.repeat);
  host.Params().SetPopup(BLUR_BIAS, settings.bias);
  host.Params().SetCheckbox(BLUR_LEGACY, settings.legacy);

  HostWorld in = HostWorldOf(input);
  HostWorld out(in.Depth(), in.Width(), in.Height());
  inprocess::FrameSetup frame;
  frame.input = &in;
  frame.output = &out;
  frame.downsample_x = settings.downsample;
  frame.downsample_y = settings.downsample;
  EXPECT_EQ(settings.classic ? host.Render(frame) : host.SmartFrame(frame), PF_Err_NONE);
  EXPECT_TRUE(host.HostLedger().Clean()) << host.HostLedger().Report();
  return out;
}

void RoundToHalf(HostWorld& world) {
  auto round = [](double value) {
    return static_cast<double>(static_cast<float>(half(static_cast<float>(value))));
  };
  for (A_long y = 0; y < world.Height(); ++y) {
    for (A_long x = 0; x < world.Width(); ++x) {
      const PixelValue v = world.Get(x, y);
      world.Set(x, y, PixelValue{round(v.alpha), round(v.red), round(v.green), round(v.blue)});
    }
  }
}

::testing::AssertionResult MatchesHostWorld(const FileImage& output, const HostWorld& expected) {
  if (output.width != expected.Width() || output.height != expected.Height()) {
    return ::testing::AssertionFailure()
           << "size " << output.width << "x" << output.height << ", expected " << expected.Width()
           << "x" << expected.Height();
  }
  const HostWorld actual = HostWorldOf(output);
  for (int y = 0; y < output.height; ++y) {
    for (int x = 0; x < output.width; ++x) {
      const PixelValue e = expected.Get(x, y);
      const PixelValue a = actual.Get(x, y);
      const bool alpha_differs = output.channels == 4 && e.alpha != a.alpha;
      if (alpha_differs || e.red != a.red || e.green != a.green || e.blue != a.blue) {
        return ::testing::AssertionFailure()
               << "first difference at (" << x << ", " << y << "): expected argb " << e.alpha << " "
               << e.red << " " << e.green << " " << e.blue << ", got " << a.alpha << " " << a.red
               << " " << a.green << " " << a.blue;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace tavik::renderer::test
