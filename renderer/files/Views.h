// The views of a stereo or multi-view OpenEXR file: views in one part (the "multiView" list, the
// first view's channels unprefixed or under its name, every other's under its name, "right.R"),
// or one part per view (each part's "view"). tavikblur renders one view of a file, so a file of
// several views needs the user to pick one: never one eye blurred and the other passed on
// silently.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "renderer/files/Channels.h"
#include "renderer/files/ImageFile.h"

namespace tavik::renderer {

// The view names in the file's order; empty for a file without views.
std::vector<std::string> ViewsOf(const ImageFile& file);

// Where one view renders: the part and the channel request that reach it.
struct ViewTarget {
  std::optional<int> subimage;
  ChannelRequest channels;
};

// `view` of `file` as --view picks it, on top of what the user asked; throws UsageError for a
// view the file does not hold. Without `view`, a file of several views is refused (exit status 2)
// unless --ch or --subimage already pick its channels.
ViewTarget TargetView(const ImageFile& file, const std::optional<std::string>& view,
                      const ChannelRequest& request, const std::optional<int>& subimage,
                      const std::string& path);

}  // namespace tavik::renderer
