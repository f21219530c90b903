/*
 * Takes one frame from its input file through the module to its output file, with LoadedFrame
 * carrying everything between the stages. ReadFrame settles through CheckFrame what is to be
 * rendered, and the later stages follow that choice and the in_place flag instead of deciding
 * again. A part rendered in place is changed in its own buffer; any other goes through separate
 * planes. WriteFrame must follow RenderLoadedFrame, since it stores whatever the planes hold at
 * that moment.
 */
#include "renderer/commands/FrameStages.h"

#include <chrono>

#include "renderer/files/AlphaAssociation.h"
#include "renderer/files/ChannelTypes.h"
#include "renderer/files/ColourCheck.h"
#include "renderer/files/ColourPlanes.h"
#include "renderer/files/LossyLevels.h"
#include "renderer/files/RenderChoice.h"
#include "renderer/module/PartPixels.h"

namespace tavik::renderer {
namespace {

using Clock = std::chrono::steady_clock;

// The clock is steady, so a change of the system time during a run cannot bend a figure.
double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

RenderChoice CheckFrame(const ImageFile& file, const FrameFiles& files,
                        const RenderOptions& options) {
  // -d's own refusals (a channel the file lacks, types the format cannot mix) name what was
  // asked, so they come before the conversion's.
  CheckChannelTypes(file, files.output, options.output_request.types);
  CheckOutputCanHold(file, files.output, options.output_request);
  RenderChoice choice = ChooseRender(file, options.channels, options.subimage, options.view,
                                     ParseAlphaMode(options.alpha_mode), files.input);
  if (options.classic) {
    // The test takes the sample type that the chosen channels and association render as, which is
    // why it has to wait for the choice.
    CheckClassicTakes(RenderedSamples(file.parts[std::size_t(choice.part_index)].spec,
                                      choice.channels, choice.associated),
                      files.input);
  }
  return choice;
}

LoadedFrame ReadFrame(const FrameFiles& files, const RenderOptions& options) {
  const Clock::time_point start = Clock::now();
  LoadedFrame frame;
  frame.file = ReadImageFile(files.input);
  frame.choice = CheckFrame(frame.file, files, options);
  ImagePart& part = frame.file.parts[std::size_t(frame.choice.part_index)];
  const FixNan fix = ParseFixNan(options.fixnan);
  // The colour check is handed the part itself before any planes are taken out, so whatever it
  // changes there under `fix` reaches the planes too.
  frame.warnings = ColourWarnings(
      CheckColour(part, frame.choice.channels, frame.choice.associated, fix), files.input, fix);
  frame.in_place = RendersInPlace(part);
  if (!frame.in_place) {
    frame.planes = ExtractColourPlanes(part, frame.choice.channels, frame.choice.associated);
  }
  // The time covers the checks and the taking out of planes as well as the reading.
  frame.read_ms = MillisecondsSince(start);
  return frame;
}

FrameTimes RenderLoadedFrame(EffectInstance& instance, LoadedFrame& frame,
                             const FrameRequest& request, const std::string& name) {
  if (!frame.in_place) {
    return RenderImage(instance, frame.planes, request, name);
  }
  // The wrapper lives for this call only and refers to the part inside `frame`, so the rendered
  // pixels are already where WriteFrame needs them.
  PartPixels pixels(frame.file.parts[std::size_t(frame.choice.part_index)], frame.choice.channels,
                    frame.choice.associated);
  return RenderImage(instance, pixels, request, name);
}

WrittenFrame WriteFrame(LoadedFrame& frame, const std::string& output,
                        const OutputRequest& request) {
  const Clock::time_point start = Clock::now();
  if (!frame.in_place) {
    StoreColourPlanes(frame.planes, frame.choice.channels, frame.choice.associated,
                      frame.file.parts[std::size_t(frame.choice.part_index)]);
  }
  WrittenFrame written{DescribeChoice(frame.file, frame.choice), {}, 0.0};
  // Warnings keep the order of the work: the colour as read, then the writing, then the
  // re-encoding. They travel back with the result because this may run on another thread, where
  // nothing is printed.
  written.warnings = frame.warnings;
  for (std::string& warning : WriteImageFile(frame.file, output, request)) {
    written.warnings.push_back(std::move(warning));
  }
  if (auto warning = ReencodedWarning(frame.file, frame.choice, output, request.compression)) {
    written.warnings.push_back(std::move(*warning));
  }
  written.write_ms = MillisecondsSince(start);
  return written;
}

}  // namespace tavik::renderer
