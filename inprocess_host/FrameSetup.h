// What a frame command needs from the caller: the worlds, the time, the downsample factor and,
// optionally, the host's request and the records as the host would hand them over.
#pragma once

#include <optional>

#include "TavikHostApi.h"
#include "inprocess_host/HostWorld.h"

namespace tavik::inprocess {

struct FrameTime {
  A_long current_time = 0;
  A_long time_step = 1;
  A_u_long time_scale = 30;
};

struct FrameSetup {
  // The input layer's pixels (checkout_layer_pixels, params[0].u.ld of the classic render) and the
  // output world (checkout_output, the classic render's output). Not owned. A null input is a
  // layer without pixels: pre-render checks out an empty rectangle and checkout_layer_pixels hands
  // back null.
  HostWorld* input = nullptr;
  HostWorld* output = nullptr;

  FrameTime time;
  PF_RationalScale downsample_x{1, 1};
  PF_RationalScale downsample_y{1, 1};

  // Smart render bit depth; by default the input's depth (else the output's, else 8).
  std::optional<A_short> bitdepth;
  // The output request; by default the whole input layer, all channels.
  std::optional<PF_LRect> request;
  // PF_InData width/height; by default the input's size.
  std::optional<A_long> layer_width;
  std::optional<A_long> layer_height;
  // The pre-render output record as the host hands it over (empty rectangles by default).
  PF_PreRenderOutput pre_render_output{};
};

}  // namespace tavik::inprocess
