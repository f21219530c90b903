// The pre-render callback checkout_layer and the smart render callbacks checkout_layer_pixels,
// checkin_layer_pixels and checkout_output.
#include <algorithm>
#include <optional>
#include <string>

#include "inprocess_host/CallGuard.h"
#include "inprocess_host/HostCallbacks.h"
#include "inprocess_host/TrapSlots.h"

namespace tavik::inprocess {

namespace {

// Right and bottom are exclusive, so rectangles that merely touch have no overlap. A 64x48 layer
// cut with {64, 0, 80, 48} has left and right both 64 and becomes all zeros, so callers never see
// an inverted rectangle.
PF_LRect Intersect(const PF_LRect& a, const PF_LRect& b) {
  const PF_LRect cut{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                     std::min(a.bottom, b.bottom)};
  const bool empty = cut.left >= cut.right || cut.top >= cut.bottom;
  return empty ? PF_LRect{0, 0, 0, 0} : cut;
}

// What every callback here answers before it looks at its own arguments: a refusal without a
// host, the injected fault, or a refusal for another instance's effect ref or during a command
// other than the callback's own (a violation). Empty when the call goes on.
std::optional<PF_Err> EarlyAnswer(CallGuard& call, PF_ProgPtr effect_ref, PF_Cmd cmd,
                                  const char* cmd_name) {
  // The callbacks dereference call.Host() as soon as this function lets them go on, so this check
  // has to stay ahead of everything else.
  if (call.Host() == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
  // A fault is answered before the ref and command checks, so a call that fails this way never
  // reaches the misuse report below.
  if (call.Fails()) return call.Answer(call.FaultCode());
  if (!call.RefMatches(effect_ref)) return call.Answer(PF_Err_BAD_CALLBACK_PARAM);
  // Between commands CurrentCommand() is empty, which compares unequal to any selector, so such
  // calls are refused as well.
  if (call.Host()->CurrentCommand() != cmd) {
    call.Misuse(std::string("callable only during ") + cmd_name);
    return call.Answer(PF_Err_BAD_CALLBACK_PARAM);
  }
  return std::nullopt;
}

// Answers only the available area, in coordinates whose origin is the input world's top left
// corner. The pixels follow in CheckoutLayerPixels, which accepts just the ids recorded here.
PF_Err CheckoutLayer(PF_ProgPtr effect_ref, PF_ParamIndex index, A_long checkout_id,
                     const PF_RenderRequest* request, A_long what_time, A_long time_step,
                     A_u_long time_scale, PF_CheckoutResult* result) {
  // The text is built before any argument is checked, which is why a null request needs its own
  // wording here.
  CallGuard call(
      "checkout_layer",
      "index=" + std::to_string(index) + " id=" + std::to_string(checkout_id) +
          " rect=" + (request == nullptr ? std::string("null") : RectText(request->rect)) +
          " time=" + std::to_string(what_time) + " step=" + std::to_string(time_step) +
          " scale=" + std::to_string(time_scale));
  if (const auto early =
          EarlyAnswer(call, effect_ref, PF_Cmd_SMART_PRE_RENDER, "PF_Cmd_SMART_PRE_RENDER")) {
    return *early;
  }
  InProcessHost& host = *call.Host();
  // Only index 0, the input layer that ParamStore supplies, can be checked out as a layer.
  if (index != 0 || request == nullptr || result == nullptr) {
    call.Misuse("parameter " + std::to_string(index) +
                " is not a layer, or null request or result");
    return call.Answer(PF_Err_BAD_CALLBACK_PARAM);
  }
  std::vector<A_long>& ids = host.LayerCheckouts();
  if (std::find(ids.begin(), ids.end(), checkout_id) != ids.end()) {
    call.Misuse("check-out id " + std::to_string(checkout_id) + " used twice");
    return call.Answer(PF_Err_BAD_CALLBACK_PARAM);
  }
  // Without a frame or an input world the layer counts as empty: the call still succeeds, with an
  // all-zero rectangle.
  const HostWorld* input = host.CurrentFrame() == nullptr ? nullptr : host.CurrentFrame()->input;
  const PF_LRect layer =
      input == nullptr ? PF_LRect{0, 0, 0, 0} : PF_LRect{0, 0, input->Width(), input->Height()};
  *result = PF_CheckoutResult{};
  // A 64x48 layer and a request of {16, 8, 80, 40} give {16, 8, 64, 40}. The maximum is set to the
  // same clipped area, so the module is not told of layer pixels beyond its request.
  result->result_rect = Intersect(layer, request->rect);
  result->max_result_rect = result->result_rect;
  // Recorded only once all checks have passed, so a refused check-out leaves no id that smart
  // render would accept.
  ids.push_back(checkout_id);
  call.Note(RectText(result->result_rect));
  return call.Answer(PF_Err_NONE);
}

PF_Err CheckoutLayerPixels(PF_ProgPtr effect_ref, A_long checkout_id, PF_EffectWorld** pixels) {
  CallGuard call("checkout_layer_pixels", "id=" + std::to_string(checkout_id));
  if (const auto early =
          EarlyAnswer(call, effect_ref, PF_Cmd_SMART_RENDER, "PF_Cmd_SMART_RENDER")) {
    return *early;
  }
  InProcessHost& host = *call.Host();
  const std::vector<A_long>& ids = host.LayerCheckouts();
  if (pixels == nullptr || std::find(ids.begin(), ids.end(), checkout_id) == ids.end()) {
    call.Misuse("check-out id " + std::to_string(checkout_id) +
                " was not checked out in pre-render, or null address for the world");
    return call.Answer(PF_Err_BAD_CALLBACK_PARAM);
  }
  const HostWorld* input = host.CurrentFrame() == nullptr ? nullptr : host.CurrentFrame()->input;
  // A null world comes with PF_Err_NONE, so the module has to test the pointer as well as the
  // error code.
  if (call.HandsBackNull() || input == nullptr) {
    *pixels = nullptr;
    call.Note("null");
    return call.Answer(PF_Err_NONE);
  }
  // The host has one input record for all ids: check-outs of ids 1 and 2 receive the same address,
  // and each call fills the record afresh, undoing edits the module made to it.
  host.InputRecord() = input->Layer();
  *pixels = &host.InputRecord();
  return call.Answer(PF_Err_NONE);
}

PF_Err CheckinLayerPixels(PF_ProgPtr effect_ref, A_long checkout_id) {
  CallGuard call("checkin_layer_pixels", "id=" + std::to_string(checkout_id));
  if (const auto early =
          EarlyAnswer(call, effect_ref, PF_Cmd_SMART_RENDER, "PF_Cmd_SMART_RENDER")) {
    return *early;
  }
  // Only membership is checked and the id stays in the list, so its pixels can be checked out
  // again later in the command.
  const std::vector<A_long>& ids = call.Host()->LayerCheckouts();
  if (std::find(ids.begin(), ids.end(), checkout_id) == ids.end()) {
    call.Misuse("check-out id " + std::to_string(checkout_id) + " was not checked out");
    return call.Answer(PF_Err_BAD_CALLBACK_PARAM);
  }
  return call.Answer(PF_Err_NONE);
}

// Needs no id and no preceding check-out, since a frame has a single output world.
PF_Err CheckoutOutput(PF_ProgPtr effect_ref, PF_EffectWorld** output) {
  CallGuard call("checkout_output", "");
  if (const auto early =
          EarlyAnswer(call, effect_ref, PF_Cmd_SMART_RENDER, "PF_Cmd_SMART_RENDER")) {
    return *early;
  }
  InProcessHost& host = *call.Host();
  if (output == nullptr) {
    call.Misuse("null address for the world");
    return call.Answer(PF_Err_BAD_CALLBACK_PARAM);
  }
  HostWorld* world = host.CurrentFrame() == nullptr ? nullptr : host.CurrentFrame()->output;
  if (call.HandsBackNull() || world == nullptr) {
    *output = nullptr;
    call.Note("null");
    return call.Answer(PF_Err_NONE);
  }
  // Copies the world's record, so a module that changes a field such as the width changes the
  // host's copy alone; the next check-out restores it.
  host.OutputRecord() = *world->Layer();
  *output = &host.OutputRecord();
  return call.Answer(PF_Err_NONE);
}

}  // namespace

PF_PreRenderCallbacks PreRenderCallbacksTable() {
  PF_PreRenderCallbacks table{};
  // Has to run before the assignment below, so that the real checkout_layer has the last word on
  // its slot.
  FillTraps(table);
  table.checkout_layer = CheckoutLayer;
  return table;
}

PF_SmartRenderCallbacks SmartRenderCallbacksTable() {
  // The functions are matched to the table's fields by position, so their order must follow the
  // struct's declaration.
  return PF_SmartRenderCallbacks{CheckoutLayerPixels, CheckinLayerPixels, CheckoutOutput};
}

}  // namespace tavik::inprocess
