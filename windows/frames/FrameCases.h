// The frames that the Windows module and the Linux build both render, so that their results can be
// compared byte for byte: one table of cases and a deterministic input for each.
//
// Everything here is integer arithmetic or single IEEE operations, so both builds make the same
// input bytes without sharing any file. The cases are described in plain types alone: the host
// written from the published layout (rawhost/) renders them too, and it sees none of our host
// declarations; each host turns a case into its own records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tavik::crosscheck {

// Bits per channel. A pixel is four channels, alpha, red, green, blue, in the host's layout of
// 8-bit, 16-bit and float pixels.
enum class FrameDepth { BITS_8 = 8, BITS_16 = 16, BITS_32 = 32 };

// Bytes of one channel: 1, 2 or 4.
std::size_t BytesPerChannel(FrameDepth depth);

// BOTTOM_UP hands the module the input world with its last row first (a negative row stride).
enum class RowOrder { TOP_DOWN, BOTTOM_UP };

// The host command that renders the frame.
enum class RenderCommand { SMART, CLASSIC };

// The downsample factor num / den, in both directions.
struct Downsample {
  std::int32_t num;
  std::uint32_t den;
};

// The effect's parameters by their position in the host's parameter list, as the module adds them
// (0 is the input layer). Both hosts give a case's values at these positions.
enum FrameParam : std::int32_t {
  PARAM_AMOUNT = 1,
  PARAM_SMOOTHNESS = 2,
  PARAM_REPEAT = 3,
  PARAM_BIAS = 4,
  PARAM_LEGACY = 5,
};

struct FrameCase {
  std::string name;  // also the name of the file that holds its result
  FrameDepth depth;
  RenderCommand command;
  std::int32_t width;
  std::int32_t height;
  std::int32_t row_padding;  // bytes after each row of the input world
  RowOrder order;
  Downsample downsample;
  // Parameter values: "Blur Amount", "Blur Smoothness" (16.16 fixed point), "Number of Repeat",
  // "Bias Direction" (1-based) and "Legacy".
  double amount;
  std::int32_t smoothness;
  std::int32_t repeat;
  std::int32_t bias;
  bool legacy;
};

// Every depth in the current and the legacy mode through the smart render, and 8 and 16 bits
// through the classic render (which always runs the current mode, "Legacy" or not).
const std::vector<FrameCase>& FrameCases();

// The input's pixel bytes, row 0 first, without row padding: colour from a hash of the position,
// alpha zero along diagonal lines, in a rectangular hole and at scattered pixels, so that runs end
// inside every band and pass.
std::vector<unsigned char> InputPixels(const FrameCase& frame);

}  // namespace tavik::crosscheck
