/*
 * Allocates the pixel memory of a frame and describes it in the record a module receives. The
 * constructor checks the shape, takes one block, points `layer_` at row 0 and fills the padding
 * with a sentinel. Pixel access goes through Row, which follows the sign of `rowbytes`, so
 * accessors, comparison and cloning need no case of their own for bottom-up worlds. PaddingIntact
 * instead walks the block in memory order. `shape_`, `layer_` and `block_bytes_` must keep
 * describing the same block.
 */
#include "inprocess_host/HostWorld.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>

namespace tavik::inprocess {

namespace {

// Even a world without pixels gets a block of its own, so its data pointer is unique.
constexpr std::size_t MINIMUM_BLOCK = 16;

// Distance between row starts in bytes, without the sign a bottom-up world adds. Three 16-bit
// pixels with 2 bytes of padding give 3 * 8 + 2 = 26.
std::size_t RowStride(const WorldShape& shape) {
  return static_cast<std::size_t>(shape.width) * PixelSize(shape.depth) +
         static_cast<std::size_t>(shape.row_padding);
}

// Runs before any size is computed from the shape. Negative values go first because the casts to
// unsigned types below would turn them into huge numbers.
void Validate(const WorldShape& shape) {
  if (shape.width < 0 || shape.height < 0 || shape.row_padding < 0) {
    throw std::invalid_argument("HostWorld: negative width, height or padding");
  }
  if (static_cast<std::size_t>(shape.row_padding) % ChannelSize(shape.depth) != 0) {
    throw std::invalid_argument("HostWorld: row padding must keep channels aligned");
  }
  // Computed in 64 bits, where the largest 32-bit width times 16 bytes plus padding cannot
  // overflow.
  const std::uint64_t stride = static_cast<std::uint64_t>(shape.width) * PixelSize(shape.depth) +
                               static_cast<std::uint64_t>(shape.row_padding);
  if (stride > static_cast<std::uint64_t>(std::numeric_limits<A_long>::max())) {
    throw std::invalid_argument("HostWorld: a row does not fit a 32-bit rowbytes");
  }
  // The division tests whether stride * height fits without doing the multiplication that could
  // wrap. The height test also keeps zero out of the divisor.
  if (shape.height > 0 &&
      stride > std::numeric_limits<std::size_t>::max() / static_cast<std::uint64_t>(shape.height)) {
    throw std::invalid_argument("HostWorld: too large");
  }
}

}  // namespace

std::size_t PixelSize(PixelDepth depth) { return 4 * ChannelSize(depth); }

std::size_t ChannelSize(PixelDepth depth) {
  switch (depth) {
    case PixelDepth::BITS_8:
      return 1;
    case PixelDepth::BITS_16:
      return 2;
    case PixelDepth::BITS_32:
      return 4;
  }
  // Reached only by a value cast from outside the enumerators. Validate calls this function, so
  // such a depth stops construction.
  throw std::invalid_argument("unknown pixel depth");
}

HostWorld::HostWorld(PixelDepth depth, A_long width, A_long height, A_long row_padding,
                     RowOrder order)
    : HostWorld(WorldShape{depth, width, height, row_padding, order}) {}

// The arithmetic below relies on Validate having passed: no product wraps and the stride fits in
// `rowbytes`.
HostWorld::HostWorld(const WorldShape& shape, PixelStart start) : shape_(shape) {
  Validate(shape_);
  const std::size_t stride = RowStride(shape_);
  const std::size_t pixels = static_cast<std::size_t>(shape_.width) * PixelSize(shape_.depth);
  block_bytes_ = std::max(stride * static_cast<std::size_t>(shape_.height), MINIMUM_BLOCK);
  // Left uninitialised here: every byte is written below or, unfilled, by the caller.
  block_ = AllocateBlock(block_bytes_, BlockUse::FRAME);
  if (!block_) throw std::bad_alloc();

  // An empty world counts as top-down, since height - 1 would wrap once converted to an unsigned
  // size.
  const bool bottom_up = shape_.order == RowOrder::BOTTOM_UP && shape_.height > 0;
  // A bottom-up 8-bit world of 4 x 3 without padding has a stride of 16: row 0 starts at byte 32,
  // `rowbytes` is -16 and row 2 lands on byte 0.
  const std::size_t first_row =
      bottom_up ? stride * static_cast<std::size_t>(shape_.height - 1) : 0;
  layer_.data = reinterpret_cast<PF_PixelPtr>(block_.get() + first_row);
  layer_.rowbytes = static_cast<A_long>(stride) * (bottom_up ? -1 : 1);
  layer_.width = shape_.width;
  layer_.height = shape_.height;
  layer_.world_flags = shape_.depth == PixelDepth::BITS_16 ? PF_WorldFlag_DEEP : 0;
  layer_.extent_hint = PF_LRect{0, 0, shape_.width, shape_.height};
  layer_.pix_aspect_ratio = PF_RationalScale{1, 1};  // square pixels

  // The sentinel goes over the whole block first and the pixels are then zeroed on top, which
  // leaves it in the padding and in any tail after the last row.
  if (start == PixelStart::ZEROED) {
    std::memset(block_.get(), PADDING_SENTINEL, block_bytes_);
    for (A_long y = 0; y < shape_.height; ++y) std::memset(Row(y), 0, pixels);
    return;
  }
  // On this path the pixels get no defined value, so only the bytes outside them are written with
  // the sentinel.
  CommitPages(block_.get(), block_bytes_);
  for (A_long y = 0; y < shape_.height; ++y) {
    std::memset(Row(y) + pixels, PADDING_SENTINEL, static_cast<std::size_t>(shape_.row_padding));
  }
  // A tail exists only when the minimum block size exceeds the rows. A 1 x 1 8-bit world uses 4 of
  // its 16 bytes, and the other 12 are marked so PaddingIntact can check them too.
  const std::size_t rows_bytes = stride * static_cast<std::size_t>(shape_.height);
  std::memset(block_.get() + rows_bytes, PADDING_SENTINEL, block_bytes_ - rows_bytes);
}

// `layer_.data` is carried over as a plain address, so it stays right only as long as the block
// keeps its place when its ownership moves.
HostWorld::HostWorld(HostWorld&&) noexcept = default;
HostWorld& HostWorld::operator=(HostWorld&&) noexcept = default;
HostWorld::~HostWorld() = default;

// The one checked path to a pixel, shared by the typed accessors. Depth is compared first, because
// the offset is computed with the caller's depth.
const unsigned char* HostWorld::PixelAddress(A_long x, A_long y, PixelDepth depth) const {
  if (depth != shape_.depth) throw std::logic_error("HostWorld: pixel accessor of another depth");
  if (x < 0 || y < 0 || x >= shape_.width || y >= shape_.height) {
    throw std::out_of_range("HostWorld: pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                            ") outside the world");
  }
  return Row(y) + static_cast<std::size_t>(x) * PixelSize(depth);
}

// The row number is not checked here. Widening `rowbytes` before the multiplication keeps offsets
// beyond 2 GB from overflowing, and its sign makes a bottom-up world step backwards.
unsigned char* HostWorld::Row(A_long y) {
  return reinterpret_cast<unsigned char*>(layer_.data) +
         static_cast<std::ptrdiff_t>(layer_.rowbytes) * y;
}

const unsigned char* HostWorld::Row(A_long y) const {
  return reinterpret_cast<const unsigned char*>(layer_.data) +
         static_cast<std::ptrdiff_t>(layer_.rowbytes) * y;
}

// Casting const away is allowed because this overload runs on a non-const world.
PF_Pixel8& HostWorld::At8(A_long x, A_long y) {
  return *reinterpret_cast<PF_Pixel8*>(
      const_cast<unsigned char*>(PixelAddress(x, y, PixelDepth::BITS_8)));
}
const PF_Pixel8& HostWorld::At8(A_long x, A_long y) const {
  return *reinterpret_cast<const PF_Pixel8*>(PixelAddress(x, y, PixelDepth::BITS_8));
}
PF_Pixel16& HostWorld::At16(A_long x, A_long y) {
  return *reinterpret_cast<PF_Pixel16*>(
      const_cast<unsigned char*>(PixelAddress(x, y, PixelDepth::BITS_16)));
}
const PF_Pixel16& HostWorld::At16(A_long x, A_long y) const {
  return *reinterpret_cast<const PF_Pixel16*>(PixelAddress(x, y, PixelDepth::BITS_16));
}
PF_PixelFloat& HostWorld::AtFloat(A_long x, A_long y) {
  return *reinterpret_cast<PF_PixelFloat*>(
      const_cast<unsigned char*>(PixelAddress(x, y, PixelDepth::BITS_32)));
}
const PF_PixelFloat& HostWorld::AtFloat(A_long x, A_long y) const {
  return *reinterpret_cast<const PF_PixelFloat*>(PixelAddress(x, y, PixelDepth::BITS_32));
}

// Channels are widened without rescaling, so a full 8-bit channel comes back as 255.0, not 1.0.
PixelValue HostWorld::Get(A_long x, A_long y) const {
  switch (shape_.depth) {
    case PixelDepth::BITS_8: {
      const PF_Pixel8& p = At8(x, y);
      return {static_cast<double>(p.alpha), static_cast<double>(p.red),
              static_cast<double>(p.green), static_cast<double>(p.blue)};
    }
    case PixelDepth::BITS_16: {
      const PF_Pixel16& p = At16(x, y);
      return {static_cast<double>(p.alpha), static_cast<double>(p.red),
              static_cast<double>(p.green), static_cast<double>(p.blue)};
    }
    case PixelDepth::BITS_32: {
      const PF_PixelFloat& p = AtFloat(x, y);
      return {static_cast<double>(p.alpha), static_cast<double>(p.red),
              static_cast<double>(p.green), static_cast<double>(p.blue)};
    }
  }
  return {};
}

// The integer casts drop the fraction: 254.9 is stored as 254. A value outside the channel type's
// range has no defined result.
void HostWorld::Set(A_long x, A_long y, const PixelValue& v) {
  switch (shape_.depth) {
    case PixelDepth::BITS_8:
      At8(x, y) = {static_cast<A_u_char>(v.alpha), static_cast<A_u_char>(v.red),
                   static_cast<A_u_char>(v.green), static_cast<A_u_char>(v.blue)};
      return;
    case PixelDepth::BITS_16:
      At16(x, y) = {static_cast<A_u_short>(v.alpha), static_cast<A_u_short>(v.red),
                    static_cast<A_u_short>(v.green), static_cast<A_u_short>(v.blue)};
      return;
    case PixelDepth::BITS_32:
      AtFloat(x, y) = {static_cast<float>(v.alpha), static_cast<float>(v.red),
                       static_cast<float>(v.green), static_cast<float>(v.blue)};
      return;
  }
}

bool HostWorld::PaddingIntact() const {
  const std::size_t pixels = static_cast<std::size_t>(shape_.width) * PixelSize(shape_.depth);
  const std::size_t stride = RowStride(shape_);
  const std::size_t rows = static_cast<std::size_t>(shape_.height);
  for (std::size_t at = 0; at < block_bytes_; ++at) {
    // The first test covers the tail and also protects the remainder: with a stride of 0 it is
    // false, so `at % stride` is not evaluated. With a stride of 12 and 8 pixel bytes, byte 7 is a
    // pixel and byte 8 is padding.
    const bool in_pixels = at < stride * rows && at % stride < pixels;
    if (!in_pixels && block_[at] != PADDING_SENTINEL) return false;
  }
  return true;
}

// Row order and padding may differ, since rows are matched by number. The comparison is by bytes,
// so float 0.0 and -0.0 count as different.
bool HostWorld::SamePixels(const HostWorld& other) const {
  if (shape_.depth != other.shape_.depth || shape_.width != other.shape_.width ||
      shape_.height != other.shape_.height) {
    return false;
  }
  const std::size_t pixels = static_cast<std::size_t>(shape_.width) * PixelSize(shape_.depth);
  for (A_long y = 0; y < shape_.height; ++y) {
    if (std::memcmp(Row(y), other.Row(y), pixels) != 0) return false;
  }
  return true;
}

// Only pixels are copied. The new world writes its own sentinels, so damaged padding in the source
// does not carry over.
HostWorld HostWorld::Clone() const {
  HostWorld copy(shape_);
  const std::size_t pixels = static_cast<std::size_t>(shape_.width) * PixelSize(shape_.depth);
  for (A_long y = 0; y < shape_.height; ++y) std::memcpy(copy.Row(y), Row(y), pixels);
  return copy;
}

}  // namespace tavik::inprocess
