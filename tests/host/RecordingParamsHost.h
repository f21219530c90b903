// A bare host for parameter setup that keeps each definition exactly as the module passed it, so
// that tests can check every byte, pointers included. The in-process host copies definitions and
// their strings, which hides both.
#pragma once

#include <cstddef>
#include <cstring>
#include <functional>
#include <vector>

#include "TavikHostApi.h"

namespace tavik::testing {

class RecordingParamsHost {
 public:
  struct Added {
    PF_ProgPtr effect_ref;
    PF_ParamIndex index;
    PF_ParamDef def;
  };

  RecordingParamsHost() {
    std::memset(&in_data_, 0, sizeof in_data_);
    utils_.ansi.strcpy = &Strcpy;
    in_data_.utils = &utils_;
    in_data_.inter.add_param = &AddParam;
    // The instance reference is opaque to the module: it leads the callbacks back to this host.
    in_data_.effect_ref = reinterpret_cast<PF_ProgPtr>(this);
    strcpy_calls = 0;
  }
  RecordingParamsHost(const RecordingParamsHost&) = delete;
  RecordingParamsHost& operator=(const RecordingParamsHost&) = delete;

  PF_InData* InData() { return &in_data_; }
  const std::vector<Added>& AddedParams() const { return added_; }

  // Answers the n-th add_param (0-based); records the definition first, whatever it answers.
  std::function<PF_Err(std::size_t call)> answer = [](std::size_t) { return PF_Err_NONE; };

  // strcpy carries no instance reference, so its calls are counted for the whole test.
  static inline int strcpy_calls = 0;

 private:
  static PF_Err AddParam(PF_ProgPtr effect_ref, PF_ParamIndex index, PF_ParamDefPtr def) {
    auto* self = reinterpret_cast<RecordingParamsHost*>(effect_ref);
    self->added_.push_back({effect_ref, index, *def});
    return self->answer(self->added_.size() - 1);
  }

  static A_char* Strcpy(A_char* dest, const A_char* src) {
    ++strcpy_calls;
    return std::strcpy(dest, src);
  }

  PF_UtilCallbacks utils_{};
  PF_InData in_data_;
  std::vector<Added> added_;
};

}  // namespace tavik::testing
