/*
 * Holds the functions the module reaches through the host's tables, and the builders that put them
 * there. A callback first calls RawHost::Enter, which logs the slot and yields the host whose
 * command is running, then checks its arguments and works on that host. Except for the string
 * copy, the callbacks refuse a call when no command is running or the effect reference is
 * another's. Pre-render and smart render share the host's list of layer check-outs: CheckoutLayer
 * must list an id before its pixels can be fetched.
 */
#include "rawhost/Callbacks.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "rawhost/PublishedOffsets.h"
#include "rawhost/RawHost.h"
#include "rawhost/RawWorlds.h"
#include "rawhost/TrapSlots.h"

namespace tavik::rawhost {
namespace {

// ---- PF_InteractCallbacks ----
std::int32_t OnCheckoutParam(void* effect_ref, std::int32_t index, std::int32_t time,
                             std::int32_t step, std::uint32_t scale, void* param) {
  RawHost* host = RawHost::Enter("PF_InteractCallbacks+0");
  if (host == nullptr || effect_ref != host->EffectRef() || param == nullptr) {
    return ERR_BAD_CALLBACK_PARAM;
  }
  return host->CheckoutParam(index, time, step, scale, static_cast<unsigned char*>(param));
}

// A null record needs no check here: CheckinParam only compares the pointer with the records
// checked out, never reads through it, and reports one it does not find.
std::int32_t OnCheckinParam(void* effect_ref, void* param) {
  RawHost* host = RawHost::Enter("PF_InteractCallbacks+8");
  if (host == nullptr || effect_ref != host->EffectRef()) return ERR_BAD_CALLBACK_PARAM;
  return host->CheckinParam(static_cast<const unsigned char*>(param));
}

std::int32_t OnAddParam(void* effect_ref, std::int32_t index, void* def) {
  RawHost* host = RawHost::Enter("PF_InteractCallbacks+16");
  if (host == nullptr || effect_ref != host->EffectRef() || def == nullptr) {
    return ERR_BAD_CALLBACK_PARAM;
  }
  return host->AddParam(index, static_cast<const unsigned char*>(def));
}

// ---- PF_UtilCallbacks ----
std::int32_t WorldCopy(void* effect_ref, void* src, void* dst, void* src_r, void* dst_r) {
  RawHost* host = RawHost::Enter("PF_UtilCallbacks+64");
  if (host == nullptr || effect_ref != host->EffectRef() || src == nullptr || dst == nullptr) {
    return ERR_BAD_CALLBACK_PARAM;
  }
  CopyWorld(src, dst, src_r, dst_r, host->PixelSize());
  return ERR_NONE;
}

// No effect reference is passed, so Enter serves only to log the call. The slot is 336 because the
// ANSI block starts at 208 and strcpy lies 128 bytes into it.
char* AnsiStrcpy(char* dest, const char* src) {
  RawHost::Enter("PF_UtilCallbacks+336");
  return std::strcpy(dest, src);
}

// ---- PF_PreRenderCallbacks ----
std::int32_t CheckoutLayer(void* effect_ref, std::int32_t index, std::int32_t checkout_id,
                           const void* request, std::int32_t, std::int32_t, std::uint32_t,
                           void* result) {
  RawHost* host = RawHost::Enter("PF_PreRenderCallbacks+0");
  if (host == nullptr || effect_ref != host->EffectRef() || index != INPUT_LAYER_INDEX ||
      request == nullptr || result == nullptr) {
    return ERR_BAD_CALLBACK_PARAM;
  }
  const std::int32_t width = Get<std::int32_t>(host->InData().data(), published::IN_WIDTH);
  const std::int32_t height = Get<std::int32_t>(host->InData().data(), published::IN_HEIGHT);
  const Rect asked = GetRect(request, published::REQUEST_RECT);
  // Clips the request to the frame: on a 100 by 80 frame, {-10, -5, 120, 60} becomes {0, 0, 100,
  // 60}.
  const Rect rect{std::max(asked.left, 0), std::max(asked.top, 0), std::min(asked.right, width),
                  std::min(asked.bottom, height)};
  // The whole published record is the host's to write.
  std::memset(result, 0, published::CHECKOUT_RESULT_SIZE);
  PutRect(result, published::CHECKOUT_RESULT_RECT, rect);
  PutRect(result, published::CHECKOUT_MAX_RESULT_RECT, rect);
  PutRational(result, published::CHECKOUT_PAR, 1, 1);
  Put(result, published::CHECKOUT_REF_WIDTH, width);
  Put(result, published::CHECKOUT_REF_HEIGHT, height);
  // CheckoutLayerPixels and CheckinLayerPixels accept only ids found in this list.
  host->LayerCheckouts().push_back(checkout_id);
  return ERR_NONE;
}

// ---- PF_SmartRenderCallbacks ----
bool CheckedOut(RawHost* host, std::int32_t checkout_id) {
  const std::vector<std::int32_t>& ids = host->LayerCheckouts();
  return std::find(ids.begin(), ids.end(), checkout_id) != ids.end();
}

// Lends the address of the host's own input record; no pixels are copied and ownership stays with
// the host.
std::int32_t CheckoutLayerPixels(void* effect_ref, std::int32_t checkout_id, void** pixels) {
  RawHost* host = RawHost::Enter("PF_SmartRenderCallbacks+0");
  if (host == nullptr || effect_ref != host->EffectRef() || pixels == nullptr ||
      !CheckedOut(host, checkout_id)) {
    return ERR_BAD_CALLBACK_PARAM;
  }
  *pixels = host->Input()->record.data();
  return ERR_NONE;
}

// Only validates the id and leaves it listed, so the id stays valid for further calls.
std::int32_t CheckinLayerPixels(void* effect_ref, std::int32_t checkout_id) {
  RawHost* host = RawHost::Enter("PF_SmartRenderCallbacks+8");
  return host != nullptr && effect_ref == host->EffectRef() && CheckedOut(host, checkout_id)
             ? ERR_NONE
             : ERR_BAD_CALLBACK_PARAM;
}

std::int32_t CheckoutOutput(void* effect_ref, void** output) {
  RawHost* host = RawHost::Enter("PF_SmartRenderCallbacks+16");
  if (host == nullptr || effect_ref != host->EffectRef() || output == nullptr) {
    return ERR_BAD_CALLBACK_PARAM;
  }
  *output = host->Output()->record.data();
  return ERR_NONE;
}

}  // namespace

// The function area ends at byte 72, which makes nine 8-byte slots. Three are replaced here and
// the other six keep their traps, so the trapping has to come first.
Bytes InDataWithCallbacks() {
  Bytes in_data = TrappedTable("PF_InteractCallbacks", published::IN_DATA_SIZE,
                               published::IN_INTER_FUNCTIONS_END);
  PutFunction(in_data, published::IN_CHECKOUT_PARAM, &OnCheckoutParam);
  PutFunction(in_data, published::IN_CHECKIN_PARAM, &OnCheckinParam);
  PutFunction(in_data, published::IN_ADD_PARAM, &OnAddParam);
  return in_data;
}

// The offsets in braces, 24 and 208 + 152 = 360, lie among the function slots but hold data, so
// they are passed as exceptions to the trapping.
Bytes UtilCallbacks() {
  Bytes utils =
      TrappedTable("PF_UtilCallbacks", published::UTIL_SIZE, published::UTIL_FUNCTIONS_END,
                   {published::UTIL_BATCH_FUNC_DATA, published::UTIL_ANSI_UNUSED_DATA});
  PutFunction(utils, published::UTIL_COPY, &WorldCopy);
  PutFunction(utils, published::UTIL_ANSI_STRCPY, &AnsiStrcpy);
  return utils;
}

// The 16 bytes hold two slots; the second keeps its trap.
Bytes PreRenderCallbacks() {
  Bytes callbacks = TrappedTable("PF_PreRenderCallbacks", published::PRE_RENDER_CALLBACKS_SIZE,
                                 published::PRE_RENDER_CALLBACKS_SIZE);
  PutFunction(callbacks, published::CHECKOUT_LAYER, &CheckoutLayer);
  return callbacks;
}

Bytes SmartRenderCallbacks() {
  Bytes callbacks = TrappedTable("PF_SmartRenderCallbacks", published::SMART_RENDER_CALLBACKS_SIZE,
                                 published::SMART_RENDER_CALLBACKS_SIZE);
  PutFunction(callbacks, published::CHECKOUT_LAYER_PIXELS, &CheckoutLayerPixels);
  PutFunction(callbacks, published::CHECKIN_LAYER_PIXELS, &CheckinLayerPixels);
  PutFunction(callbacks, published::CHECKOUT_OUTPUT, &CheckoutOutput);
  return callbacks;
}

}  // namespace tavik::rawhost
