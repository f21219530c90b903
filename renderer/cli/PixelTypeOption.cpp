/*
 * Folds the repeated -d values into one ChannelTypeRequest, going through them in order so that
 * later values replace earlier ones, and has CheckType refuse unknown types.
 */
#include "renderer/cli/PixelTypeOption.h"

#include <algorithm>

#include "renderer/RendererError.h"

namespace tavik::renderer {
namespace {

void CheckType(const std::string& type, const std::string& value) {
  if (!IsPixelType(type)) {
    throw UsageError("-d " + value + ": '" + type + "' is not a pixel type; use " +
                     PIXEL_TYPES_LISTED + " (or CHANNEL=TYPE for one channel)");
  }
}

}  // namespace

ChannelTypeRequest ParsePixelTypes(const std::vector<std::string>& values) {
  ChannelTypeRequest request;
  for (const std::string& value : values) {
    // Splitting at the last '=' lets a channel name contain one: "a=b=half" is channel "a=b" with
    // type "half".
    const std::size_t equals = value.rfind('=');
    if (equals == std::string::npos) {
      CheckType(value, value);
      request.every = value;
      continue;
    }
    const std::string channel = value.substr(0, equals);
    const std::string type = value.substr(equals + 1);
    if (channel.empty()) {
      throw UsageError("-d " + value + ": name the channel before '=', e.g. -d id=float");
    }
    CheckType(type, value);
    auto& named = request.named;
    // An earlier entry for the channel is removed first, so each name occurs once: "id=half" then
    // "id=float" leaves only float.
    named.erase(std::remove_if(named.begin(), named.end(),
                               [&](const auto& entry) { return entry.first == channel; }),
                named.end());
    named.emplace_back(channel, type);
  }
  return request;
}

}  // namespace tavik::renderer
