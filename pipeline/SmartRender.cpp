#include "pipeline/CheckoutBlurParams.h"
#include "pipeline/RenderHandlers.h"
#include "pipeline/RunBlurFrame.h"
#include "pipeline/SuiteScope.h"

namespace tavik {
namespace {

template <typename Pixel>
PF_Err RenderAtDepth(PF_InData* in_data, std::int32_t depth, PF_Err checkout_err,
                     PF_EffectWorld* input, PF_EffectWorld* output) {
  // Only what the parameters cannot supply matters here: a successful check-out overwrites the
  // rest, and a failed one ends the render before any schedule runs.
  BlurSettings settings{depth, 5.0f, 100.0f, 1, 0, false};
  if (checkout_err != PF_Err_NONE) return checkout_err;
  const PF_Err err = CheckoutBlurParams(in_data, settings);
  if (err != PF_Err_NONE) return err;
  return RunBlurFrame<Pixel>(in_data, input, output, settings);
}

}  // namespace

PF_Err SmartRender(PF_InData* in_data, PF_OutData*, PF_SmartRenderExtra* extra) {
  const std::int32_t depth = extra->input->bitdepth;
  PF_EffectWorld* input = nullptr;
  PF_EffectWorld* output = nullptr;
  // The layer was requested under check-out id 0 at pre-render.
  PF_Err err = extra->cb->checkout_layer_pixels(in_data->effect_ref, 0, &input);
  if (err == PF_Err_NONE) err = extra->cb->checkout_output(in_data->effect_ref, &output);

  RequireBasicSuite(in_data);
  switch (depth) {
    case 8:
      return RenderAtDepth<PF_Pixel8>(in_data, depth, err, input, output);
    case 16:
      return RenderAtDepth<PF_Pixel16>(in_data, depth, err, input, output);
    case 32:
      return RenderAtDepth<PF_PixelFloat>(in_data, depth, err, input, output);
    default:
      // Not an error: the output stays as the host supplied it.
      return err;
  }
}

}  // namespace tavik
