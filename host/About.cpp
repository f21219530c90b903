/*
 * Writes the effect's name, version and description into return_msg with the host's own sprintf.
 * An exception from obtaining the suite is not caught here; entryPointFunc turns it into an error
 * code.
 */
#include "host/CommandHandlers.h"
#include "host/StringTable.h"
#include "pipeline/SuiteScope.h"
#include "resources/EffectIdentity.h"

namespace tavik {

PF_Err About(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* /*params*/[],
             PF_LayerDef* /*output*/) {
  SuiteScope suites(in_data->pica_basicP);
  // EffectIdentity.h guarantees that the text fits return_msg.
  suites.Ansi().sprintf(out_data->return_msg, "%s v%d.%d.%d\r%s", GetTableString(STR_NAME),
                        identity::VERSION_MAJOR, identity::VERSION_MINOR, identity::VERSION_FIX,
                        GetTableString(STR_DESCRIPTION));
  return PF_Err_NONE;
}

}  // namespace tavik
