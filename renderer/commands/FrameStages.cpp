#include "renderer/commands/FrameStages.h"

#include <chrono>

#include "renderer/files/AlphaAssociation.h"
#include "renderer/files/ColourPlanes.h"
#include "renderer/module/PartPixels.h"

namespace tavik::renderer {
namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::string Describe(const LoadedFrame& frame) {
  const ImagePart& part = frame.file.parts[std::size_t(frame.part_index)];
  const ColourChannels& channels = frame.channels;
  const int rendered = (channels.Grey() ? 1 : 3) + (channels.alpha >= 0 ? 1 : 0);
  std::string text = std::to_string(part.spec.width) + "x" + std::to_string(part.spec.height) +
                     " " + part.spec.channelformat(channels.colour[0]).c_str() + " " +
                     DescribeColourChannels(part.spec, channels);
  if (part.spec.nchannels > rendered) {
    text += " of " + std::to_string(part.spec.nchannels) + " channels";
  }
  if (frame.file.parts.size() > 1) {
    text += ", part " + std::to_string(frame.part_index) + " of " +
            std::to_string(frame.file.parts.size());
  }
  if (channels.alpha >= 0) {
    text += frame.associated ? ", premultiplied" : ", straight alpha";
  }
  return text;
}

}  // namespace

LoadedFrame ReadFrame(const FrameFiles& files, const RenderOptions& options) {
  const Clock::time_point start = Clock::now();
  LoadedFrame frame;
  frame.file = ReadImageFile(files.input);
  CheckOutputCanHold(frame.file, files.output);
  frame.part_index = ChooseColourPart(frame.file, options.channels, options.subimage, files.input);
  const ImagePart& part = frame.file.parts[std::size_t(frame.part_index)];
  frame.channels = *FindColourChannels(part.spec, options.channels, files.input);
  frame.associated =
      IsAssociated(ParseAlphaMode(options.alpha_mode), frame.file.format_name, part.spec);
  frame.in_place = RendersInPlace(part);
  if (!frame.in_place) {
    frame.planes = ExtractColourPlanes(part, frame.channels, frame.associated);
  }
  frame.read_ms = MillisecondsSince(start);
  return frame;
}

FrameTimes RenderLoadedFrame(EffectInstance& instance, LoadedFrame& frame,
                             const FrameRequest& request, const std::string& name) {
  if (!frame.in_place) {
    return RenderImage(instance, frame.planes, request, name);
  }
  PartPixels pixels(frame.file.parts[std::size_t(frame.part_index)], frame.channels,
                    frame.associated);
  return RenderImage(instance, pixels, request, name);
}

WrittenFrame WriteFrame(LoadedFrame& frame, const std::string& output,
                        const OutputRequest& request) {
  const Clock::time_point start = Clock::now();
  if (!frame.in_place) {
    StoreColourPlanes(frame.planes, frame.channels, frame.associated,
                      frame.file.parts[std::size_t(frame.part_index)]);
  }
  WrittenFrame written{Describe(frame), {}, 0.0};
  written.warnings = WriteImageFile(frame.file, output, request);
  written.write_ms = MillisecondsSince(start);
  return written;
}

}  // namespace tavik::renderer
