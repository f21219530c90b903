/*
 * Cuts a popup's name string at its bars, stopping at the declared count or at the end of the
 * string, whichever comes first.
 */
#include "runner/PopupChoices.h"

namespace tavik::runner {

std::vector<std::string> PopupChoices(const PF_ParamDef& def) {
  std::vector<std::string> choices;
  if (def.u.pd.u.namesptr == nullptr) {
    return choices;
  }
  const std::string names = def.u.pd.u.namesptr;
  std::size_t start = 0;
  while (choices.size() < static_cast<std::size_t>(def.u.pd.num_choices)) {
    const std::size_t bar = names.find('|', start);
    // Without a further bar, npos - start still exceeds what is left, so substr takes the rest.
    choices.push_back(names.substr(start, bar - start));
    if (bar == std::string::npos) {
      break;
    }
    start = bar + 1;
  }
  return choices;
}

}  // namespace tavik::runner
