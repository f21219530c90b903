#include "blur/PassSet.h"

#include "blur/MaskedPass.h"

namespace tavik {

PassSet SelectPasses() {
  return PassSet{CurrentRowPass, CurrentColumnPass, LegacyRowPass, LegacyColumnPass};
}

}  // namespace tavik
