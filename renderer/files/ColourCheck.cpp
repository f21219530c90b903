/*
 * Looks through the colour of a part's opaque pixels for NaN and infinite samples, and for
 * translucent pixels brighter than their alpha. CheckColour picks the CheckTyped instance for the
 * buffer's sample type, and PartColour gives that instance access to the samples in place. Rows
 * are scanned in parallel and the non-finite samples collected; only after that are they replaced,
 * if a fix was asked for. ColourWarnings turns the counts into messages. The comparison with alpha
 * needs colour as stored, so the check has to come before any division by alpha.
 */
#include "renderer/files/ColourCheck.h"

#include <Imath/half.h>
#include <OpenImageIO/imagebufalgo_util.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <mutex>
#include <type_traits>
#include <vector>

#include "renderer/RendererError.h"

namespace tavik::renderer {
namespace {

// As the module decides it: +0, -0 and NaN alpha are transparent, every other alpha opaque.
bool Opaque(float alpha) { return alpha < 0.0f || alpha > 0.0f; }

// The part's samples read in place, as the buffer's type T; comparisons need no common scale.
template <typename T>
class PartColour {
 public:
  PartColour(OIIO::ImageBuf& pixels, const ColourChannels& channels)
      : pixels_(pixels), alpha_(channels.alpha) {
    // A channel --ch names twice is looked at once.
    for (const int channel : channels.colour) {
      // colours_ holds count_ distinct channels. Without this, one NaN in a grey image would be
      // counted three times.
      if (std::find(colours_.begin(), colours_.begin() + count_, channel) ==
          colours_.begin() + count_) {
        colours_[count_++] = channel;
      }
    }
  }

  T* At(int x, int y) const { return static_cast<T*>(pixels_.pixeladdr(x, y)); }
  // Counted in samples, not bytes, because the scan steps a T pointer.
  int Stride() const { return pixels_.nchannels(); }
  // Without an alpha channel each pixel counts as fully opaque.
  float Alpha(const T* pixel) const {
    return alpha_ >= 0 ? static_cast<float>(pixel[alpha_]) : 1.0f;
  }
  // The window test must come first: Box3 asks about neighbours beyond the image's edge, whose
  // address must not be read.
  bool OpaqueAt(int x, int y) const {
    const OIIO::ROI window = pixels_.roi();
    return x >= window.xbegin && x < window.xend && y >= window.ybegin && y < window.yend &&
           Opaque(Alpha(At(x, y)));
  }
  const int* ColoursBegin() const { return colours_.data(); }
  const int* ColoursEnd() const { return colours_.data() + count_; }

  // The mean of the finite samples of `channel` among the opaque pixels around (x, y).
  float Box3(int x, int y, int channel) const {
    // Neighbours of 0.2 and 0.4 with the rest transparent or non-finite give 0.3. The sample being
    // replaced drops out by itself, as it is not finite. With no usable neighbour the answer is 0,
    // which also avoids dividing by zero.
    double sum = 0.0;
    int count = 0;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if (!OpaqueAt(x + dx, y + dy)) continue;
        const auto value = static_cast<double>(At(x + dx, y + dy)[channel]);
        if (std::isfinite(value)) {
          sum += value;
          ++count;
        }
      }
    }
    return count == 0 ? 0.0f : static_cast<float>(sum / count);
  }

 private:
  OIIO::ImageBuf& pixels_;
  int alpha_;
  std::array<int, 3> colours_{};
  std::ptrdiff_t count_ = 0;
};

template <typename T>
ColourFindings CheckTyped(OIIO::ImageBuf& pixels, const ColourChannels& channels, bool above,
                          FixNan fix) {
  const PartColour<T> colour(pixels, channels);
  // Alpha 1 in the buffer's own scale: 255 and 65535 for 8-bit and 16-bit samples.
  const float full = std::is_integral_v<T> ? float(std::numeric_limits<T>::max()) : 1.0f;
  std::atomic<std::size_t> non_finite{0};
  std::atomic<std::size_t> above_alpha{0};
  // Replaced once every sample is looked at, so that box3 averages the samples as stored.
  std::vector<std::array<int, 3>> found;
  std::mutex found_mutex;
  OIIO::ImageBufAlgo::parallel_image(pixels.roi(), [&](OIIO::ROI rows) {
    std::size_t rows_non_finite = 0;
    std::size_t rows_above = 0;
    std::vector<std::array<int, 3>> rows_found;
    for (int y = rows.ybegin; y < rows.yend; ++y) {
      const T* pixel = colour.At(rows.xbegin, y);
      for (int x = rows.xbegin; x < rows.xend; ++x, pixel += colour.Stride()) {
        const float alpha = colour.Alpha(pixel);
        // Colour under transparent alpha is neither counted nor replaced.
        if (!Opaque(alpha)) continue;
        bool brighter = false;
        for (const int* at = colour.ColoursBegin(); at != colour.ColoursEnd(); ++at) {
          const int channel = *at;
          const auto value = static_cast<float>(pixel[channel]);
          if (!std::isfinite(value)) {
            ++rows_non_finite;
            if (fix != FixNan::NONE) rows_found.push_back({x, y, channel});
          }
          // A comparison with NaN is false, so NaN does not make a pixel brighter; positive
          // infinity does.
          brighter |= value > alpha;
        }
        // Counts pixels, not samples, and only those with alpha strictly between 0 and full. In 8
        // bits, colour 200 over alpha 128 counts, while alpha 255 does not.
        rows_above += above && brighter && alpha > 0.0f && alpha < full ? 1 : 0;
      }
    }
    // Each block of rows keeps its own totals and list and merges them once, so threads do not
    // contend for every sample. The order of `found` depends on the threads, but the result does
    // not.
    non_finite += rows_non_finite;
    above_alpha += rows_above;
    const std::lock_guard<std::mutex> lock(found_mutex);
    found.insert(found.end(), rows_found.begin(), rows_found.end());
  });
  std::vector<float> replacements;
  replacements.reserve(found.size());
  // All replacements are computed before the first is stored. Otherwise, of two NaN samples side
  // by side, the second would average in the first one's new value.
  for (const auto& [x, y, channel] : found) {
    replacements.push_back(fix == FixNan::BOX3 ? colour.Box3(x, y, channel) : 0.0f);
  }
  for (std::size_t index = 0; index < found.size(); ++index) {
    const auto& [x, y, channel] = found[index];
    colour.At(x, y)[channel] = static_cast<T>(replacements[index]);
  }
  return ColourFindings{non_finite, above_alpha};
}

}  // namespace

FixNan ParseFixNan(const std::string& text) {
  if (text == "none") return FixNan::NONE;
  if (text == "black") return FixNan::BLACK;
  if (text == "box3") return FixNan::BOX3;
  throw UsageError("--fixnan: '" + text + "' is not allowed; use none, black or box3");
}

ColourFindings CheckColour(ImagePart& part, const ColourChannels& channels, bool associated,
                           FixNan fix) {
  // Colour above alpha means something only where colour is stored multiplied by an alpha that
  // exists.
  const bool above = associated && channels.alpha >= 0;
  switch (part.pixels.spec().format.basetype) {
    case OIIO::TypeDesc::FLOAT:
      return CheckTyped<float>(part.pixels, channels, above, fix);
    case OIIO::TypeDesc::HALF:
      return CheckTyped<Imath::half>(part.pixels, channels, above, fix);
    case OIIO::TypeDesc::DOUBLE:
      return CheckTyped<double>(part.pixels, channels, above, fix);
    case OIIO::TypeDesc::UINT8:
      // Integers cannot hold NaN or infinity, so there is nothing to fix, and the scan is worth
      // running only for the comparison with alpha.
      return above ? CheckTyped<std::uint8_t>(part.pixels, channels, true, FixNan::NONE)
                   : ColourFindings{};
    case OIIO::TypeDesc::UINT16:
      return above ? CheckTyped<std::uint16_t>(part.pixels, channels, true, FixNan::NONE)
                   : ColourFindings{};
    default:
      // Other sample types are not looked at and report zero findings.
      return ColourFindings{};
  }
}

std::vector<std::string> ColourWarnings(const ColourFindings& findings, const std::string& path,
                                        FixNan fix) {
  std::vector<std::string> warnings;
  // non_finite counts the samples found even when they were replaced, so the warning depends on
  // the fix as well as on the count.
  if (findings.non_finite > 0 && fix == FixNan::NONE) {
    warnings.push_back("warning: '" + path + "': " + std::to_string(findings.non_finite) +
                       " NaN or infinite colour samples in the regions blurred, which the blur "
                       "spreads over their regions; --fixnan black or --fixnan box3 replaces "
                       "them first");
  }
  if (findings.above_alpha > 0) {
    warnings.push_back("warning: '" + path + "': " + std::to_string(findings.above_alpha) +
                       " translucent pixels hold colour above their alpha although it is stored "
                       "premultiplied (as glows and additive passes do), and dividing by alpha "
                       "brightens them; if the colour is straight, render with --alpha-mode "
                       "straight");
  }
  return warnings;
}

}  // namespace tavik::renderer
