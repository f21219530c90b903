/*
 * Renders a frame case in a new in-process host and reports either the first thing that went wrong
 * or nothing, together with the output bytes. The case's depth and downsample factor go into the
 * host's records unconverted, and MakeInput supplies the input world. Set-up has to succeed before
 * parameters are set, and the checks on ledger, input and output padding follow the render
 * command.
 */
#include "windows/frames/FrameRender.h"

#include <cstddef>

#include "inprocess_host/InProcessHost.h"
#include "pipeline/ParamIndices.h"

namespace tavik::crosscheck {
namespace {

using inprocess::HostWorld;

std::string Failed(const char* command, PF_Err err) {
  return std::string(command) + " answered " + std::to_string(err);
}

}  // namespace

std::vector<unsigned char> PixelBytes(const inprocess::HostWorld& world) {
  const std::size_t row_bytes =
      inprocess::PixelSize(world.Depth()) * static_cast<std::size_t>(world.Width());
  // Reserving the full size first means that the row-wise appends below never reallocate.
  std::vector<unsigned char> bytes;
  bytes.reserve(row_bytes * static_cast<std::size_t>(world.Height()));
  for (A_long y = 0; y < world.Height(); ++y) {
    // Each row is looked up through Row, since padding may lie between rows and one copy of the
    // whole block would take it along.
    const unsigned char* row = world.Row(y);
    bytes.insert(bytes.end(), row, row + row_bytes);
  }
  return bytes;
}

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
  host.Params().SetFloat(BLUR_AMOUNT, frame.amount);
  host.Params().SetFixed(BLUR_SMOOTHNESS, frame.smoothness);
  host.Params().SetSlider(BLUR_REPEAT, frame.repeat);
  host.Params().SetPopup(BLUR_BIAS, frame.bias);
  host.Params().SetCheckbox(BLUR_LEGACY, frame.legacy ? 1 : 0);

  HostWorld input = MakeInput(frame);
  // Compared after the render to detect writes into the input; a copy made later would already
  // contain them.
  const HostWorld untouched_input = input.Clone();
  // One pixel of padding after each output row catches a write past the row's end.
  HostWorld output(inprocess::WorldShape{frame.depth, frame.width, frame.height,
                                         static_cast<A_long>(inprocess::PixelSize(frame.depth)),
                                         inprocess::RowOrder::TOP_DOWN});
  inprocess::FrameSetup setup;
  setup.input = &input;
  setup.output = &output;
  setup.downsample_x = frame.downsample;
  setup.downsample_y = frame.downsample;

  const bool smart = frame.command == RenderCommand::SMART;
  const PF_Err err = smart ? host.SmartFrame(setup) : host.Render(setup);
  // The checks run from the most to the least direct cause, and only the first hit is reported, so
  // a failed command is not masked by leftovers it may have caused.
  if (err != PF_Err_NONE) {
    result.problem = Failed(smart ? "smart render" : "classic render", err);
  } else if (!host.HostLedger().Clean()) {
    result.problem = "the host is not clean after the frame: " + host.HostLedger().Report();
  } else if (!input.SamePixels(untouched_input) || !input.PaddingIntact()) {
    result.problem = "the module wrote into the input world";
  } else if (!output.PaddingIntact()) {
    result.problem = "the module wrote outside the output's pixels";
  }
  // Reached with or without a problem, so the bytes alone do not show success.
  result.pixels = PixelBytes(output);
  return result;
}

}  // namespace tavik::crosscheck
