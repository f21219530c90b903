#include <cstring>

#include "pipeline/ParamIndices.h"
#include "pipeline/RenderHandlers.h"
#include "pipeline/SuiteScope.h"
#include "pipeline/UnionRect.h"

namespace tavik {

PF_Err PreRender(PF_InData* in_data, PF_OutData*, PF_PreRenderExtra* extra) {
  // The blur of any output pixel can reach across the whole layer, so the whole layer is asked
  // for whatever part of the output the host wants.
  PF_RenderRequest request = extra->input->output_request;
  const PF_LRect layer{0, 0, in_data->width, in_data->height};
  UnionRect(layer, request.rect);

  RequireBasicSuite(in_data);
  PF_CheckoutResult layer_result;
  std::memset(&layer_result, 0, sizeof(layer_result));
  // Smart render fetches the pixels under the same id 0.
  const PF_Err err =
      extra->cb->checkout_layer(in_data->effect_ref, BLUR_INPUT, 0, &request, in_data->current_time,
                                in_data->time_step, in_data->time_scale, &layer_result);

  PF_PreRenderOutput& output = *extra->output;
  output.flags = PF_RenderOutputFlag_RETURNS_EXTRA_PIXELS;
  UnionRect(layer_result.result_rect, output.result_rect);
  UnionRect(layer_result.max_result_rect, output.max_result_rect);
  return err;
}

}  // namespace tavik
