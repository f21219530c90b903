/*
 * Turns the text of --downsample into a PF_RationalScale: it splits at the first slash, reads each
 * half with ParseCount, and answers a missing slash, a bad half or NUM above DEN with the same
 * UsageError.
 */
#include "renderer/cli/DownsampleFactor.h"

#include <cerrno>
#include <cstdlib>
#include <optional>

#include "renderer/RendererError.h"

namespace tavik::renderer {
namespace {

// Only digits get as far as strtol, which would otherwise accept signs and leading spaces. The
// lower bound of 1 also keeps zero out of the denominator.
std::optional<long> ParseCount(const std::string& text) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  errno = 0;
  const long value = std::strtol(text.c_str(), nullptr, 10);
  if (errno == ERANGE || value < 1 || value > 1000000) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

PF_RationalScale ParseDownsample(const std::string& text) {
  const std::size_t slash = text.find('/');
  const std::optional<long> num =
      slash == std::string::npos ? std::nullopt : ParseCount(text.substr(0, slash));
  // With "1/2/3" this half is "2/3", which ParseCount refuses because of the second slash.
  const std::optional<long> den =
      slash == std::string::npos ? std::nullopt : ParseCount(text.substr(slash + 1));
  if (!num || !den || *num > *den) {
    throw UsageError("--downsample: '" + text +
                     "' is not a downsample factor; write NUM/DEN with whole numbers "
                     "1 <= NUM <= DEN, e.g. 1/2 for half resolution");
  }
  return PF_RationalScale{static_cast<A_long>(*num), static_cast<A_u_long>(*den)};
}

}  // namespace tavik::renderer
