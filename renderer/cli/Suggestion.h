// The valid name closest to a mistyped one, for "did you mean" in messages.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tavik::renderer {

// The candidate with the fewest single-character edits from `given`, when close enough to be a
// likely typo (at most a third of its length, and at least one edit allowed).
std::optional<std::string> ClosestName(const std::string& given,
                                       const std::vector<std::string>& candidates);

}  // namespace tavik::renderer
