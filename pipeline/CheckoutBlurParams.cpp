/*
 * Reads the effect's five parameters from the host into a BlurSettings, with one check-out, store
 * and check-in step per parameter and a single error code shared by all the steps.
 */
#include "pipeline/CheckoutBlurParams.h"

#include <cstring>

#include "pipeline/ParamIndices.h"
#include "pipeline/ParamValues.h"
#include "pipeline/SuiteScope.h"

namespace tavik {

PF_Err CheckoutBlurParams(PF_InData* in_data, BlurSettings& settings) {
  RequireBasicSuite(in_data);
  PF_Err err = PF_Err_NONE;
  // Each parameter is checked in, even after a failure, so no check-out is left open.
  const auto visit = [&](PF_ParamIndex index, auto&& store) {
    PF_ParamDef param;
    // Zeroed because, after a failure, the check-out is skipped while the store and the check-in
    // below still use this definition.
    std::memset(&param, 0, sizeof(param));
    if (err == PF_Err_NONE) {
      err = in_data->inter.checkout_param(in_data->effect_ref, index, in_data->current_time,
                                          in_data->time_step, in_data->time_scale, &param);
    }
    store(param);
    const PF_Err checkin_err = in_data->inter.checkin_param(in_data->effect_ref, &param);
    // The first error wins: a failing check-in is reported only if nothing failed before it, and
    // it too stops the later check-outs.
    if (err == PF_Err_NONE) err = checkin_err;
  };
  visit(BLUR_AMOUNT, [&](const PF_ParamDef& p) { settings.amount = AmountValue(p); });
  visit(BLUR_SMOOTHNESS, [&](const PF_ParamDef& p) { settings.smoothness = SmoothnessValue(p); });
  visit(BLUR_REPEAT, [&](const PF_ParamDef& p) { settings.repeat_count = RepeatValue(p); });
  visit(BLUR_BIAS, [&](const PF_ParamDef& p) { settings.bias_direction = BiasValue(p); });
  visit(BLUR_LEGACY, [&](const PF_ParamDef& p) { settings.legacy = LegacyValue(p); });
  return err;
}

}  // namespace tavik
