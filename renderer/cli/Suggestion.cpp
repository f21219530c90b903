/*
 * Finds the candidate nearest to a mistyped name by edit distance, and gives none when even the
 * nearest is too far off.
 */
#include "renderer/cli/Suggestion.h"

#include <algorithm>
#include <numeric>

namespace tavik::renderer {
namespace {

// Levenshtein distance kept in a single row. Before row[j] is overwritten it holds the value for
// one character less of `a`, which `diagonal` carries on to the next column.
std::size_t EditDistance(const std::string& a, const std::string& b) {
  std::vector<std::size_t> row(b.size() + 1);
  std::iota(row.begin(), row.end(), 0);
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

std::optional<std::string> ClosestName(const std::string& given,
                                       const std::vector<std::string>& candidates) {
  std::optional<std::string> best;
  // One above the largest distance accepted, as the test is strict: "rendr" allows max(1, 5 / 3) =
  // 1 edit, enough for "render". On a tie the earlier candidate stays.
  std::size_t best_distance = std::max<std::size_t>(1, given.size() / 3) + 1;
  for (const std::string& candidate : candidates) {
    const std::size_t distance = EditDistance(given, candidate);
    if (distance < best_distance) {
      best_distance = distance;
      best = candidate;
    }
  }
  return best;
}

}  // namespace tavik::renderer
