#include "host/StringTable.h"

#include <string_view>

#include "resources/EffectIdentity.h"

namespace tavik {
namespace {

// The table is built at compile time so that name and description come from the effect's
// identity rather than from a second copy of the text.
constexpr TableString Record(StringId id, std::string_view text) {
  if (text.size() >= TABLE_STRING_LEN) {
    throw "table string does not fit its record";  // a compile error in a constant expression
  }
  TableString record{};
  record.id = id;
  for (std::size_t i = 0; i < text.size(); ++i) {
    record.text[i] = text[i];
  }
  return record;
}

}  // namespace

constexpr TableString STRING_TABLE[STR_COUNT] = {
    Record(STR_NONE, ""),
    Record(STR_NAME, identity::NAME),
    Record(STR_DESCRIPTION, identity::DESCRIPTION),
    Record(STR_RADIUS, "Radius"),
    Record(STR_SIGMA, "Sigma"),
    Record(STR_REPEAT, "Number of Repeat"),
    Record(STR_BIAS_DIRECTION, "Bias Direction"),
    Record(STR_BIAS_CHOICES, "Vertical|Horizontal"),
    Record(STR_BLUR_AMOUNT, "Blur Amount"),
    Record(STR_BLUR_SMOOTHNESS, "Blur Smoothness"),
    Record(STR_LEGACY, "Legacy"),
};

const A_char* GetTableString(A_u_long id) { return STRING_TABLE[id].text; }

}  // namespace tavik
