/*
 * Reports the effect's version and capability flags to the host, taken unchanged from its identity
 * constants.
 */
#include "host/CommandHandlers.h"
#include "resources/EffectIdentity.h"

namespace tavik {

PF_Err GlobalSetup(PF_OutData* out_data) {
  out_data->my_version = identity::VERSION;
  out_data->out_flags = identity::OUT_FLAGS;
  out_data->out_flags2 = identity::OUT_FLAGS2;
  return PF_Err_NONE;
}

}  // namespace tavik
