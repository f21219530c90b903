// The AEGP side of the in-process host: effect and stream references the module obtains and must
// dispose, and the dynamic stream flags of each parameter's stream.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "TavikHostApi.h"
#include "inprocess_host/Ledger.h"

namespace tavik::inprocess {

class AegpObjects {
 public:
  explicit AegpObjects(Ledger& ledger) : ledger_(ledger) {}
  AegpObjects(const AegpObjects&) = delete;
  AegpObjects& operator=(const AegpObjects&) = delete;
  ~AegpObjects();

  AEGP_EffectRefH NewEffect();
  // False (and a violation) for a reference not handed out or already disposed.
  bool DisposeEffect(AEGP_EffectRefH effect);
  bool IsEffect(AEGP_EffectRefH effect) const;

  AEGP_StreamRefH NewStream(PF_ParamIndex index);
  bool DisposeStream(AEGP_StreamRefH stream);
  // The parameter of a live stream reference.
  std::optional<PF_ParamIndex> StreamParam(AEGP_StreamRefH stream) const;

  // The dynamic stream flags word of a parameter's stream (0 until set).
  AEGP_DynStreamFlags Flags(PF_ParamIndex index) const;
  void SetFlags(PF_ParamIndex index, AEGP_DynStreamFlags flags) { flags_[index] = flags; }

 private:
  struct Ref {
    A_long id = 0;
    PF_ParamIndex param = 0;  // streams only
  };
  std::string StreamKey(const Ref& ref) const;

  Ledger& ledger_;
  std::map<const void*, std::unique_ptr<Ref>> effects_;
  std::map<const void*, std::unique_ptr<Ref>> streams_;
  std::map<PF_ParamIndex, AEGP_DynStreamFlags> flags_;
  A_long next_id_ = 1;
};

}  // namespace tavik::inprocess
