/*
 * Runs the module through a complete host session for one frame case and condenses the outcome
 * into output bytes and a problem text. RenderFrame builds a new host, needs both set-up commands
 * to succeed before it sets parameters, and compares the input after the render with a copy made
 * before it. InputWorld spreads the packed case pixels over the world's own row layout, and
 * PixelBytes packs the output rows again, so that padding never enters the result.
 */
#include "windows/frame_render/FrameRender.h"

#include <cstddef>
#include <cstring>

#include "inprocess_host/InProcessHost.h"

namespace tavik::crosscheck {
namespace {

using inprocess::HostWorld;

std::string Failed(const char* command, PF_Err err) {
  return std::string(command) + " answered " + std::to_string(err);
}

// Maps the case's plain depth onto the host's own enum. BITS_32 breaks out to the final return, so
// that every path returns a value.
inprocess::PixelDepth DepthOf(const FrameCase& frame) {
  switch (frame.depth) {
    case FrameDepth::BITS_8:
      return inprocess::PixelDepth::BITS_8;
    case FrameDepth::BITS_16:
      return inprocess::PixelDepth::BITS_16;
    case FrameDepth::BITS_32:
      break;
  }
  return inprocess::PixelDepth::BITS_32;
}

// The case's input as the in-process host's world, with the case's row padding and row order.
HostWorld InputWorld(const FrameCase& frame) {
  const inprocess::RowOrder order = frame.order == RowOrder::BOTTOM_UP
                                        ? inprocess::RowOrder::BOTTOM_UP
                                        : inprocess::RowOrder::TOP_DOWN;
  HostWorld world(
      inprocess::WorldShape{DepthOf(frame), frame.width, frame.height, frame.row_padding, order});
  const std::vector<unsigned char> pixels = InputPixels(frame);
  const std::size_t row_bytes =
      inprocess::PixelSize(world.Depth()) * static_cast<std::size_t>(frame.width);
  // Rows are copied singly because the world's rows may be padded or run bottom-up, while the
  // packed bytes are neither. For an 8-bit frame 131 pixels wide, row_bytes is 524 and row 2
  // starts at packed byte 1048.
  for (A_long y = 0; y < frame.height; ++y) {
    std::memcpy(world.Row(y), pixels.data() + row_bytes * static_cast<std::size_t>(y), row_bytes);
  }
  return world;
}

// The pixel bytes of a world, row 0 first, without row padding.
std::vector<unsigned char> PixelBytes(const HostWorld& world) {
  const std::size_t row_bytes =
      inprocess::PixelSize(world.Depth()) * static_cast<std::size_t>(world.Width());
  std::vector<unsigned char> bytes;
  bytes.reserve(row_bytes * static_cast<std::size_t>(world.Height()));
  for (A_long y = 0; y < world.Height(); ++y) {
    const unsigned char* row = world.Row(y);
    bytes.insert(bytes.end(), row, row + row_bytes);
  }
  return bytes;
}

}  // namespace

FrameResult RenderFrame(PF_EntryPointFunc entry, const FrameCase& frame) {
  FrameResult result;
  inprocess::InProcessHost host(entry);
  if (const PF_Err err = host.GlobalSetup(); err != PF_Err_NONE) {
    result.problem = Failed("global setup", err);
    return result;
  }
  if (const PF_Err err = host.ParamsSetup(); err != PF_Err_NONE) {
    result.problem = Failed("parameter setup", err);
    return result;
  }
  host.Params().SetFloat(PARAM_AMOUNT, frame.amount);
  host.Params().SetFixed(PARAM_SMOOTHNESS, frame.smoothness);
  host.Params().SetSlider(PARAM_REPEAT, frame.repeat);
  host.Params().SetPopup(PARAM_BIAS, frame.bias);
  host.Params().SetCheckbox(PARAM_LEGACY, frame.legacy ? 1 : 0);

  HostWorld input = InputWorld(frame);
  // The copy has to be made before the render command, as it is the reference for the input check
  // below.
  const HostWorld untouched_input = input.Clone();
  // One pixel of padding after each output row catches a write past the row's end.
  HostWorld output(inprocess::WorldShape{input.Depth(), frame.width, frame.height,
                                         static_cast<A_long>(inprocess::PixelSize(input.Depth())),
                                         inprocess::RowOrder::TOP_DOWN});
  inprocess::FrameSetup setup;
  setup.input = &input;
  setup.output = &output;
  const PF_RationalScale downsample{frame.downsample.num, frame.downsample.den};
  setup.downsample_x = downsample;
  setup.downsample_y = downsample;

  const bool smart = frame.command == RenderCommand::SMART;
  const PF_Err err = smart ? host.SmartFrame(setup) : host.Render(setup);
  // The first failing check alone sets the problem: a command error hides an unclean ledger, and
  // that hides stray writes.
  if (err != PF_Err_NONE) {
    result.problem = Failed(smart ? "smart render" : "classic render", err);
  } else if (!host.HostLedger().Clean()) {
    result.problem = "the host is not clean after the frame: " + host.HostLedger().Report();
  } else if (!input.SamePixels(untouched_input) || !input.PaddingIntact()) {
    result.problem = "the module wrote into the input world";
  } else if (!output.PaddingIntact()) {
    result.problem = "the module wrote outside the output's pixels";
  }
  // The pixels are filled in even when a problem was found, so callers must look at problem first.
  // After a failed set-up they stay empty.
  result.pixels = PixelBytes(output);
  return result;
}

}  // namespace tavik::crosscheck
