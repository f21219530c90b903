// Worlds the in-process host owns and hands to the module: pixel memory with the host's layout
// (alpha, red, green, blue per pixel; rows `rowbytes` apart, which may exceed the pixels' width or
// be negative), plus accessors for tests and tools.
#pragma once

#include <cstddef>
#include <memory>

#include "TavikHostApi.h"
#include "inprocess_host/LargeBlock.h"

namespace tavik::inprocess {

// Bits per channel, with the values the smart render input's `bitdepth` uses.
enum class PixelDepth : A_short { BITS_8 = 8, BITS_16 = 16, BITS_32 = 32 };

// Bytes of one pixel: 4, 8 or 16.
std::size_t PixelSize(PixelDepth depth);

// Bytes of one channel: 1, 2 or 4.
std::size_t ChannelSize(PixelDepth depth);

// BOTTOM_UP stores the last row first: `data` points at row 0 near the end of the block and
// `rowbytes` is negative, as some hosts hand out frames.
enum class RowOrder { TOP_DOWN, BOTTOM_UP };

struct WorldShape {
  PixelDepth depth = PixelDepth::BITS_8;
  A_long width = 0;
  A_long height = 0;
  // Bytes after each row's pixels; must be a multiple of the channel size so pixels stay aligned.
  A_long row_padding = 0;
  RowOrder order = RowOrder::TOP_DOWN;
};

// Padding bytes are set to this value so that a write outside the pixels can be detected.
constexpr unsigned char PADDING_SENTINEL = 0xA7;

// One pixel of any depth, channel values as doubles in the depth's own scale.
struct PixelValue {
  double alpha = 0.0;
  double red = 0.0;
  double green = 0.0;
  double blue = 0.0;
};

// Whether a new world's pixels start zeroed, or hold whatever its memory held with every page
// already resident, as a host's frame buffers are before it hands them to an effect, for a caller
// that writes every pixel before anything reads them. Padding always holds PADDING_SENTINEL.
enum class PixelStart { ZEROED, COMMITTED };

// A world of pixels owned by the host. Pixels start zeroed, padding holds PADDING_SENTINEL.
// Move-only: a copy would silently duplicate frames. 0 x 0 worlds are allowed and still have a
// non-null, unique `data` pointer. Throws std::invalid_argument on a negative size, a misaligned
// padding or a byte size that does not fit the host's 32-bit rowbytes.
class HostWorld {
 public:
  explicit HostWorld(const WorldShape& shape, PixelStart start = PixelStart::ZEROED);
  HostWorld(PixelDepth depth, A_long width, A_long height, A_long row_padding = 0,
            RowOrder order = RowOrder::TOP_DOWN);
  HostWorld(HostWorld&&) noexcept;
  HostWorld& operator=(HostWorld&&) noexcept;
  HostWorld(const HostWorld&) = delete;
  HostWorld& operator=(const HostWorld&) = delete;
  ~HostWorld();

  // The host's record of this world; PF_WorldFlag_DEEP is set for 16-bit worlds.
  PF_EffectWorld* Layer() { return &layer_; }
  const PF_EffectWorld& Layer() const { return layer_; }

  const WorldShape& Shape() const { return shape_; }
  PixelDepth Depth() const { return shape_.depth; }
  A_long Width() const { return shape_.width; }
  A_long Height() const { return shape_.height; }
  A_long RowBytes() const { return layer_.rowbytes; }

  // Typed pixel access; the depth must match (checked, throws std::logic_error) and x, y must
  // lie inside the world (checked, throws std::out_of_range).
  PF_Pixel8& At8(A_long x, A_long y);
  const PF_Pixel8& At8(A_long x, A_long y) const;
  PF_Pixel16& At16(A_long x, A_long y);
  const PF_Pixel16& At16(A_long x, A_long y) const;
  PF_PixelFloat& AtFloat(A_long x, A_long y);
  const PF_PixelFloat& AtFloat(A_long x, A_long y) const;

  // Depth-independent access. Set converts each channel to the world's channel type (integers
  // truncated; the caller passes values in range).
  PixelValue Get(A_long x, A_long y) const;
  void Set(A_long x, A_long y, const PixelValue& value);

  // Raw bytes of row y's pixels (PixelSize * width bytes).
  unsigned char* Row(A_long y);
  const unsigned char* Row(A_long y) const;

  // True when every padding byte still holds PADDING_SENTINEL.
  bool PaddingIntact() const;

  // Same depth, size and pixel bytes (padding ignored).
  bool SamePixels(const HostWorld& other) const;

  // A world with the same shape and pixels.
  HostWorld Clone() const;

 private:
  const unsigned char* PixelAddress(A_long x, A_long y, PixelDepth depth) const;

  WorldShape shape_;
  BlockBytes block_;
  std::size_t block_bytes_ = 0;
  PF_EffectWorld layer_{};
};

}  // namespace tavik::inprocess
