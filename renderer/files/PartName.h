// --subimage as oiiotool takes it: a part's number, or its name (an OpenEXR part's "name").
#pragma once

#include <optional>
#include <string>

#include "renderer/files/ImageFile.h"

namespace tavik::renderer {

// The number of the part `subimage` picks in `file`. Digits are a number, as oiiotool reads
// them, even where a part has that name. Throws UsageError for a number outside the file or a
// name no part has, listing the file's part names.
std::optional<int> PartIndexOf(const ImageFile& file, const std::optional<std::string>& subimage,
                               const std::string& path);

}  // namespace tavik::renderer
