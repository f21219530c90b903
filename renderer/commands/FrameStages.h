// One frame's file work, split so that reading the next frame and writing the previous one can
// run on other threads while the module renders: read (with the colour planes taken out) and
// write (with the rendered planes put back).
#pragma once

#include <string>
#include <vector>

#include "renderer/commands/RenderJob.h"
#include "renderer/files/Channels.h"
#include "renderer/files/Image.h"
#include "renderer/files/ImageFile.h"
#include "renderer/files/RenderChoice.h"
#include "renderer/sequences/FramePlan.h"

namespace tavik::renderer {

struct LoadedFrame {
  ImageFile file;
  RenderChoice choice;  // the part, channels and association rendered
  // A half or float part renders straight from its own buffer (RendersInPlace); any other has
  // the module's channels taken out into `planes`, rendered in place.
  bool in_place = false;
  Image planes;
  std::vector<std::string> warnings;  // about the colour as read
  double read_ms = 0.0;
};

struct WrittenFrame {
  std::string description;  // "1920x1080 half R,G,B,A of 7 channels, premultiplied"
  std::vector<std::string> warnings;
  double write_ms = 0.0;
};

// Every check a render of `file` into `files.output` makes before it renders, a dry run's as
// well as a real one's: the output format holds the file, the part, view and channels to render
// exist, and --classic has a frame depth for them. `file` may hold only the parts' descriptions.
// Answers what renders.
RenderChoice CheckFrame(const ImageFile& file, const FrameFiles& files,
                        const RenderOptions& options);

// Reads `files.input` and takes out the planes the module renders. Throws RendererError for a
// file that cannot be read, or cannot be written to `files.output` without loss.
LoadedFrame ReadFrame(const FrameFiles& files, const RenderOptions& options);

// Renders the frame through `instance`, as RenderImage does; `name` names it in messages.
FrameTimes RenderLoadedFrame(EffectInstance& instance, LoadedFrame& frame,
                             const FrameRequest& request, const std::string& name);

// Puts the rendered planes back and writes the file to `output`. Throws RendererError naming
// `output`; no partial file is left.
WrittenFrame WriteFrame(LoadedFrame& frame, const std::string& output,
                        const OutputRequest& request);

}  // namespace tavik::renderer
