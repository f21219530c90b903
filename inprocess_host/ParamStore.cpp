/*
 * Holds three parallel vectors indexed by parameter: the definitions as added, the current values
 * and optional functions of time. Add extends all three together, and Clear and ResetValues
 * rebuild them to matching lengths, so one Has check covers each lookup. A read copies the current
 * value and lets the function, if there is one, rewrite that copy.
 */
#include "inprocess_host/ParamStore.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace tavik::inprocess {

namespace {

PF_ParamDef InputLayerDef() {
  PF_ParamDef layer{};
  layer.param_type = PF_Param_LAYER;
  return layer;
}

}  // namespace

// With `dephault` 30 and `value` 50, a new instance gets 30; an old project gets 50 if the flag is
// set and 30 otherwise. Types outside the switch, such as the input layer, keep what the
// definition holds.
void ApplyOriginValue(PF_ParamDef& param, InstanceOrigin origin) {
  const bool keep_value = origin == InstanceOrigin::OLD_PROJECT &&
                          (param.flags & PF_ParamFlag_USE_VALUE_FOR_OLD_PROJECTS) != 0;
  if (keep_value) return;
  switch (param.param_type) {
    case PF_Param_SLIDER:
      param.u.sd.value = param.u.sd.dephault;
      break;
    case PF_Param_FIX_SLIDER:
      param.u.fd.value = param.u.fd.dephault;
      break;
    case PF_Param_FLOAT_SLIDER:
      param.u.fs_d.value = static_cast<double>(param.u.fs_d.dephault);
      break;
    case PF_Param_POPUP:
      param.u.pd.value = param.u.pd.dephault;
      break;
    case PF_Param_CHECKBOX:
      // A PF_Boolean default is 0 or 1; any other byte is passed on as the module wrote it.
      param.u.bd.value = param.u.bd.dephault;  // NOLINT(bugprone-signed-char-misuse)
      break;
    default:
      break;
  }
}

ParamStore::ParamStore() { Clear(); }

void ParamStore::Clear() {
  defs_.assign(1, InputLayerDef());
  values_ = defs_;
  functions_.assign(1, ValueAtTime{});
  strings_.clear();
}

PF_Err ParamStore::Add(PF_ParamIndex index, const PF_ParamDef& def, InstanceOrigin origin) {
  // Count() is the next free index: with only the input layer present, 1 and -1 are accepted and 2
  // is refused before anything changes.
  if (index != -1 && index != Count()) return PF_Err_BAD_CALLBACK_PARAM;
  PF_ParamDef copy = def;
  copy.name[PF_MAX_EFFECT_PARAM_NAME_LEN] = '\0';
  // The module's strings may live in a library that is unloaded before the host lets go of the
  // definitions, so the host keeps its own copies.
  if (copy.param_type == PF_Param_POPUP && copy.u.pd.u.namesptr != nullptr) {
    // A deque leaves its elements where they are when it grows at the end, so earlier c_str()
    // pointers stay valid. A vector could move short strings and leave those pointers dangling.
    copy.u.pd.u.namesptr = strings_.emplace_back(copy.u.pd.u.namesptr).c_str();
  }
  if (copy.param_type == PF_Param_CHECKBOX && copy.u.bd.u.nameptr != nullptr) {
    copy.u.bd.u.nameptr = strings_.emplace_back(copy.u.bd.u.nameptr).c_str();
  }
  // Stored before the origin's rule overwrites `value`, because ResetValues needs the module's own
  // `value` for a later switch to OLD_PROJECT.
  defs_.push_back(copy);
  ApplyOriginValue(copy, origin);
  values_.push_back(copy);
  functions_.emplace_back();
  return PF_Err_NONE;
}

const PF_ParamDef& ParamStore::Definition(PF_ParamIndex index) const {
  if (!Has(index)) throw std::out_of_range("no parameter " + std::to_string(index));
  return defs_[static_cast<std::size_t>(index)];
}

PF_ParamDef ParamStore::ValueAt(PF_ParamIndex index, const ParamTime& at) const {
  if (!Has(index)) throw std::out_of_range("no parameter " + std::to_string(index));
  PF_ParamDef param = values_[static_cast<std::size_t>(index)];
  const ValueAtTime& function = functions_[static_cast<std::size_t>(index)];
  // The function changes only the local copy, so calls for different times do not build on each
  // other. A setter does not remove the function; it changes the value the function starts from.
  if (function) function(param, at);
  return param;
}

void ParamStore::ResetValues(InstanceOrigin origin) {
  values_ = defs_;
  for (PF_ParamDef& value : values_) ApplyOriginValue(value, origin);
  functions_.assign(defs_.size(), ValueAtTime{});
}

// The type check keeps a setter from writing to a member of the union `u` that the parameter does
// not use.
PF_ParamDef& ParamStore::Current(PF_ParamIndex index, PF_ParamType type) {
  if (!Has(index)) throw std::out_of_range("no parameter " + std::to_string(index));
  PF_ParamDef& value = values_[static_cast<std::size_t>(index)];
  if (value.param_type != type) {
    throw std::logic_error("parameter " + std::to_string(index) + " has type " +
                           std::to_string(value.param_type) + ", not " + std::to_string(type));
  }
  return value;
}

void ParamStore::SetFloat(PF_ParamIndex index, double value) {
  Current(index, PF_Param_FLOAT_SLIDER).u.fs_d.value = value;
}
void ParamStore::SetFixed(PF_ParamIndex index, PF_Fixed value) {
  Current(index, PF_Param_FIX_SLIDER).u.fd.value = value;
}
void ParamStore::SetSlider(PF_ParamIndex index, A_long value) {
  Current(index, PF_Param_SLIDER).u.sd.value = value;
}
void ParamStore::SetPopup(PF_ParamIndex index, A_long value) {
  Current(index, PF_Param_POPUP).u.pd.value = value;
}
void ParamStore::SetCheckbox(PF_ParamIndex index, A_long value) {
  Current(index, PF_Param_CHECKBOX).u.bd.value = value;
}

void ParamStore::SetValueAtTime(PF_ParamIndex index, ValueAtTime value) {
  if (!Has(index)) throw std::out_of_range("no parameter " + std::to_string(index));
  functions_[static_cast<std::size_t>(index)] = std::move(value);
}

}  // namespace tavik::inprocess
