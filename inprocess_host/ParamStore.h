// The host's side of an effect instance's parameters: the definitions the module added, in order,
// and the instance's current values (or a value function of time).
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "TavikHostApi.h"

namespace tavik::inprocess {

// How the instance came to be. An instance loaded from a project saved before a parameter existed
// gives that parameter its definition's `value` when the definition carries
// PF_ParamFlag_USE_VALUE_FOR_OLD_PROJECTS; every other parameter, and every parameter of a new
// instance, starts at the definition's `dephault`.
enum class InstanceOrigin { NEW, OLD_PROJECT };

struct ParamTime {
  A_long time = 0;
  A_long time_step = 0;
  A_u_long time_scale = 1;
};

// Rewrites the value fields of `param` (already holding the current value) for the given time.
using ValueAtTime = std::function<void(PF_ParamDef& param, const ParamTime& at)>;

// Index 0 is always the input layer (PF_Param_LAYER), which the host supplies; added parameters
// follow from index 1. The setters throw std::out_of_range for an unknown index and
// std::logic_error for a parameter of another type.
class ParamStore {
 public:
  ParamStore();

  // add_param: index -1 appends, as does the index the parameter would get anyway; any other index
  // answers PF_Err_BAD_CALLBACK_PARAM. The definition is copied, names of choices and labels
  // included, and the value is set by the origin's rule.
  PF_Err Add(PF_ParamIndex index, const PF_ParamDef& def, InstanceOrigin origin);
  // Number of parameters, the input layer included.
  PF_ParamIndex Count() const { return static_cast<PF_ParamIndex>(defs_.size()); }
  bool Has(PF_ParamIndex index) const { return index >= 0 && index < Count(); }
  // The definition as added.
  const PF_ParamDef& Definition(PF_ParamIndex index) const;
  // The definition carrying the value at `at` (the value function applied, if any).
  PF_ParamDef ValueAt(PF_ParamIndex index, const ParamTime& at) const;
  // Back to only the input layer.
  void Clear();
  // Every value from its definition by the origin's rule; value functions are dropped.
  void ResetValues(InstanceOrigin origin);

  void SetFloat(PF_ParamIndex index, double value);     // PF_Param_FLOAT_SLIDER
  void SetFixed(PF_ParamIndex index, PF_Fixed value);   // PF_Param_FIX_SLIDER
  void SetSlider(PF_ParamIndex index, A_long value);    // PF_Param_SLIDER
  void SetPopup(PF_ParamIndex index, A_long value);     // PF_Param_POPUP, 1-based
  void SetCheckbox(PF_ParamIndex index, A_long value);  // PF_Param_CHECKBOX
  void SetValueAtTime(PF_ParamIndex index, ValueAtTime value);

 private:
  PF_ParamDef& Current(PF_ParamIndex index, PF_ParamType type);

  std::vector<PF_ParamDef> defs_;
  std::vector<PF_ParamDef> values_;
  std::vector<ValueAtTime> functions_;
  std::deque<std::string> strings_;  // owned copies of choice names and labels
};

// The value a definition gives an instance of the given origin.
void ApplyOriginValue(PF_ParamDef& param, InstanceOrigin origin);

}  // namespace tavik::inprocess
