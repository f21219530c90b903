/*
 * Hands out effect and stream references as addresses of small heap records owned by two maps, so
 * a reference is live exactly while its address is a key. Each new reference takes a ledger
 * holding under a text key, and disposing of it gives back the same key. Both kinds draw ids from
 * one rising counter, which keeps the keys distinct even when the allocator reuses an address.
 */
#include "inprocess_host/AegpObjects.h"

#include <string>

namespace tavik::inprocess {

AegpObjects::~AegpObjects() = default;

std::string AegpObjects::StreamKey(const Ref& ref) const {
  return "stream#" + std::to_string(ref.id) + " (param " + std::to_string(ref.param) + ")";
}

AEGP_EffectRefH AegpObjects::NewEffect() {
  auto ref = std::make_unique<Ref>(Ref{next_id_++, 0});
  auto* effect = reinterpret_cast<AEGP_EffectRefH>(ref.get());
  ledger_.Take(Holding::EFFECT_REF, "effect#" + std::to_string(ref->id));
  // std::move only casts here, so ref.get() still yields the address whichever argument is
  // evaluated first.
  effects_.emplace(ref.get(), std::move(ref));
  return effect;
}

bool AegpObjects::IsEffect(AEGP_EffectRefH effect) const { return effects_.count(effect) != 0; }

bool AegpObjects::DisposeEffect(AEGP_EffectRefH effect) {
  auto it = effects_.find(effect);
  if (it == effects_.end()) {
    ledger_.Violation("AEGP_DisposeEffect of an effect reference not handed out or disposed");
    return false;
  }
  // The key is built from the record, so this must come before erase frees it.
  ledger_.Give(Holding::EFFECT_REF, "effect#" + std::to_string(it->second->id));
  effects_.erase(it);
  return true;
}

AEGP_StreamRefH AegpObjects::NewStream(PF_ParamIndex index) {
  auto ref = std::make_unique<Ref>(Ref{next_id_++, index});
  auto* stream = reinterpret_cast<AEGP_StreamRefH>(ref.get());
  ledger_.Take(Holding::STREAM_REF, StreamKey(*ref));
  streams_.emplace(ref.get(), std::move(ref));
  return stream;
}

bool AegpObjects::DisposeStream(AEGP_StreamRefH stream) {
  auto it = streams_.find(stream);
  if (it == streams_.end()) {
    ledger_.Violation("AEGP_DisposeStream of a stream reference not handed out or disposed");
    return false;
  }
  ledger_.Give(Holding::STREAM_REF, StreamKey(*it->second));
  streams_.erase(it);
  return true;
}

std::optional<PF_ParamIndex> AegpObjects::StreamParam(AEGP_StreamRefH stream) const {
  auto it = streams_.find(stream);
  if (it == streams_.end()) return std::nullopt;
  return it->second->param;
}

AEGP_DynStreamFlags AegpObjects::Flags(PF_ParamIndex index) const {
  auto it = flags_.find(index);
  return it == flags_.end() ? 0 : it->second;
}

}  // namespace tavik::inprocess
