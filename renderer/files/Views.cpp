/*
 * Finds the views a file holds and narrows a request to one of them. Views stored one per part
 * take precedence over a list kept in the first part. Choosing a view then either selects its part
 * or rewrites the channel request to the view's layer, and the caller goes on with that result.
 */
#include "renderer/files/Views.h"

#include <OpenImageIO/strutil.h>
#include <OpenImageIO/ustring.h>

#include <algorithm>

#include "renderer/RendererError.h"

namespace tavik::renderer {
namespace {

// The part of each view, when the file keeps one part per view; empty otherwise.
std::vector<std::pair<std::string, int>> PartViews(const ImageFile& file) {
  std::vector<std::pair<std::string, int>> views;
  for (std::size_t index = 0; index < file.parts.size(); ++index) {
    const std::string view = file.parts[index].spec.get_string_attribute("view");
    // Several parts may carry the same view, and the first one stands for it: with "left",
    // "right", "left" in parts 0 to 2, "left" maps to 0.
    const bool known = std::any_of(views.begin(), views.end(),
                                   [&](const auto& found) { return found.first == view; });
    if (!view.empty() && !known) views.emplace_back(view, static_cast<int>(index));
  }
  return views;
}

std::vector<std::string> PartViewsOf(const OIIO::ImageSpec& spec) {
  std::vector<std::string> views;
  const OIIO::ParamValue* list = spec.find_attribute("multiView");
  if (list == nullptr || list->type().basetype != OIIO::TypeDesc::STRING) return views;
  const auto* names = static_cast<const OIIO::ustring*>(list->data());
  // The names may come as one array or as several values; multiplying gives 2 for one array of two
  // strings and for two single strings alike.
  const std::size_t count = std::size_t(list->nvalues()) * list->type().numelements();
  for (std::size_t index = 0; index < count; ++index) views.push_back(names[index].string());
  return views;
}

std::string Listed(const std::vector<std::string>& views) {
  return OIIO::Strutil::join(views, ", ");
}

}  // namespace

std::vector<std::string> ViewsOf(const ImageFile& file) {
  std::vector<std::string> views;
  for (const auto& [view, part] : PartViews(file)) views.push_back(view);
  // The file must have at least one part, since the first is read here.
  return views.empty() ? PartViewsOf(file.parts.front().spec) : views;
}

ViewTarget TargetView(const ImageFile& file, const std::optional<std::string>& view,
                      const ChannelRequest& request, const std::optional<int>& subimage,
                      const std::string& path) {
  ViewTarget target{subimage, request};
  const std::vector<std::string> views = ViewsOf(file);
  if (!view) {
    // A file with a single view needs no choice, and an explicit channel or part request already
    // settles it.
    if (views.size() > 1 && !request.colour && !subimage) {
      throw RendererError("'" + path + "' holds the views " + Listed(views) +
                              ", and tavikblur renders one view of a file; pick it with --view "
                              "NAME (e.g. --view " +
                              views.front() + "), the others are copied unchanged",
                          2);
    }
    return target;
  }
  if (std::find(views.begin(), views.end(), *view) == views.end()) {
    throw UsageError("--view: '" + path + "' " +
                     (views.empty()
                          ? std::string("holds no views; leave out --view")
                          : "has no view '" + *view + "'; its views are " + Listed(views)));
  }
  for (const auto& [name, part] : PartViews(file)) {
    if (name == *view) {
      // The view's part replaces a part the caller passed in.
      target.subimage = part;
      return target;
    }
  }
  // Views in one part: the view's own layer, or the unprefixed channels of the first view.
  if (request.colour) return target;  // --ch names the channels itself
  const OIIO::ImageSpec& spec = file.parts.front().spec;
  const std::string layer = *view + ".";
  // For "right" this looks for "right.R" and then requests "right.R,right.G,right.B"; a layer with
  // just "right.Y" is rendered as grey. The first view may have neither, and then the request
  // stays as it was, which reaches the unprefixed channels.
  if (spec.channelindex(layer + "R") >= 0) {
    target.channels.colour = layer + "R," + layer + "G," + layer + "B";
  } else if (spec.channelindex(layer + "Y") >= 0) {
    target.channels.colour = layer + "Y";
  } else if (*view != views.front()) {
    throw RendererError("--view " + *view + ": '" + path + "' has no colour channels for it (" +
                        layer + "R,G,B or " + layer + "Y)");
  }
  return target;
}

}  // namespace tavik::renderer
