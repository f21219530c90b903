/*
 * Lists the members in which two host records differ, by running one bytewise comparison per named
 * member and collecting the names that fail. Each public function makes a Comparison, feeds it
 * through the macro and moves the list out at the end. The macro relies on variables called
 * comparison, a and b being in scope, which is why the helpers share those parameter names. The
 * order of the macro lines is the order of the result, and a member without a line is never
 * reported.
 */
#include "inprocess_host/DifferingMembers.h"

#include <cstring>
#include <type_traits>

namespace tavik::inprocess {

namespace {

// Collects names for a single pair of records; a new one is needed for each pair.
class Comparison {
 public:
  // T is deduced as the member's full type, so an array is compared over its whole length: two
  // strings that are equal up to the terminator still differ if the bytes after it do.
  template <typename T>
  void Member(const char* name, const T& a, const T& b) {
    // Whatever has no padding compares as its bytes; a record with padding must be taken apart.
    static_assert(std::has_unique_object_representations_v<T> || std::is_floating_point_v<T>,
                  "a member with padding is compared member by member");
    // Bytes on purpose: a float differs by its bits (-0 from +0, a NaN's payload), a pointer by
    // the address it holds.
    // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison,bugprone-sizeof-expression)
    if (std::memcmp(&a, &b, sizeof(T)) != 0) differing_.emplace_back(name);
  }

  // Callable only on an rvalue, so a caller has to write std::move and shows that the comparison
  // is finished; the list is moved out rather than copied.
  std::vector<std::string> Differing() && { return std::move(differing_); }

 private:
  std::vector<std::string> differing_;
};

// The member's path is its name.
#define TAVIK_COMPARE(member) comparison.Member(#member, a.member, b.member)

// Also serves every parameter type without a case of its own. The extent_hint is compared whole,
// so a change in one or in all of its edges gives the single name u.ld.extent_hint.
void CompareLayer(Comparison& comparison, const PF_ParamDef& a, const PF_ParamDef& b) {
  TAVIK_COMPARE(u.ld.reserved0);
  TAVIK_COMPARE(u.ld.reserved1);
  TAVIK_COMPARE(u.ld.world_flags);
  TAVIK_COMPARE(u.ld.data);
  TAVIK_COMPARE(u.ld.rowbytes);
  TAVIK_COMPARE(u.ld.width);
  TAVIK_COMPARE(u.ld.height);
  TAVIK_COMPARE(u.ld.extent_hint);
  TAVIK_COMPARE(u.ld.platform_ref);
  TAVIK_COMPARE(u.ld.reserved_long1);
  TAVIK_COMPARE(u.ld.reserved_long4);
  TAVIK_COMPARE(u.ld.pix_aspect_ratio);
  TAVIK_COMPARE(u.ld.reserved_long2);
  TAVIK_COMPARE(u.ld.origin_x);
  TAVIK_COMPARE(u.ld.origin_y);
  TAVIK_COMPARE(u.ld.reserved_long3);
  TAVIK_COMPARE(u.ld.dephault);
}

// Limits, default and texts are compared along with the value, so two sliders at the same value
// can still differ.
void CompareSlider(Comparison& comparison, const PF_ParamDef& a, const PF_ParamDef& b) {
  TAVIK_COMPARE(u.sd.value);
  TAVIK_COMPARE(u.sd.value_str);
  TAVIK_COMPARE(u.sd.value_desc);
  TAVIK_COMPARE(u.sd.valid_min);
  TAVIK_COMPARE(u.sd.valid_max);
  TAVIK_COMPARE(u.sd.slider_min);
  TAVIK_COMPARE(u.sd.slider_max);
  TAVIK_COMPARE(u.sd.dephault);
}

void CompareFixedSlider(Comparison& comparison, const PF_ParamDef& a, const PF_ParamDef& b) {
  TAVIK_COMPARE(u.fd.value);
  TAVIK_COMPARE(u.fd.value_str);
  TAVIK_COMPARE(u.fd.value_desc);
  TAVIK_COMPARE(u.fd.valid_min);
  TAVIK_COMPARE(u.fd.valid_max);
  TAVIK_COMPARE(u.fd.slider_min);
  TAVIK_COMPARE(u.fd.slider_max);
  TAVIK_COMPARE(u.fd.dephault);
  TAVIK_COMPARE(u.fd.precision);
  TAVIK_COMPARE(u.fd.display_flags);
}

// The label is compared as the pointer it is: equal texts at two addresses count as a difference,
// and a text changed in place does not.
void CompareCheckBox(Comparison& comparison, const PF_ParamDef& a, const PF_ParamDef& b) {
  TAVIK_COMPARE(u.bd.value);
  TAVIK_COMPARE(u.bd.dephault);
  TAVIK_COMPARE(u.bd.reserved);
  TAVIK_COMPARE(u.bd.reserved1);
  TAVIK_COMPARE(u.bd.u.nameptr);
}

// As with the checkbox label, the choices are compared by address and not by their text.
void ComparePopup(Comparison& comparison, const PF_ParamDef& a, const PF_ParamDef& b) {
  TAVIK_COMPARE(u.pd.value);
  TAVIK_COMPARE(u.pd.num_choices);
  TAVIK_COMPARE(u.pd.dephault);
  TAVIK_COMPARE(u.pd.u.namesptr);
}

// The floating-point members take the other branch of the assertion in Member, since a floating
// type need not have unique object representations.
void CompareFloatSlider(Comparison& comparison, const PF_ParamDef& a, const PF_ParamDef& b) {
  TAVIK_COMPARE(u.fs_d.value);
  TAVIK_COMPARE(u.fs_d.phase);
  TAVIK_COMPARE(u.fs_d.value_desc);
  TAVIK_COMPARE(u.fs_d.valid_min);
  TAVIK_COMPARE(u.fs_d.valid_max);
  TAVIK_COMPARE(u.fs_d.slider_min);
  TAVIK_COMPARE(u.fs_d.slider_max);
  TAVIK_COMPARE(u.fs_d.dephault);
  TAVIK_COMPARE(u.fs_d.precision);
  TAVIK_COMPARE(u.fs_d.display_flags);
  TAVIK_COMPARE(u.fs_d.fs_flags);
  TAVIK_COMPARE(u.fs_d.curve_tolerance);
  TAVIK_COMPARE(u.fs_d.useExponent);
  TAVIK_COMPARE(u.fs_d.exponent);
}

}  // namespace

// The sound record is spelled out down to its leaves, which keeps any padding inside it out of the
// comparison. The origin is compared as one member and is reported once, whichever coordinate
// moved.
std::vector<std::string> DifferingMembers(const PF_OutData& a, const PF_OutData& b) {
  Comparison comparison;
  TAVIK_COMPARE(my_version);
  TAVIK_COMPARE(name);
  TAVIK_COMPARE(global_data);
  TAVIK_COMPARE(num_params);
  TAVIK_COMPARE(sequence_data);
  TAVIK_COMPARE(flat_sdata_size);
  TAVIK_COMPARE(frame_data);
  TAVIK_COMPARE(width);
  TAVIK_COMPARE(height);
  TAVIK_COMPARE(origin);
  TAVIK_COMPARE(out_flags);
  TAVIK_COMPARE(return_msg);
  TAVIK_COMPARE(start_sampL);
  TAVIK_COMPARE(dur_sampL);
  TAVIK_COMPARE(dest_snd.fi.rateF);
  TAVIK_COMPARE(dest_snd.fi.num_channels);
  TAVIK_COMPARE(dest_snd.fi.format);
  TAVIK_COMPARE(dest_snd.fi.sample_size);
  TAVIK_COMPARE(dest_snd.num_samples);
  TAVIK_COMPARE(dest_snd.dataP);
  TAVIK_COMPARE(out_flags2);
  return std::move(comparison).Differing();
}

std::vector<std::string> DifferingMembers(const PF_ParamDef& a, const PF_ParamDef& b) {
  Comparison comparison;
  TAVIK_COMPARE(uu.id);
  TAVIK_COMPARE(ui_flags);
  TAVIK_COMPARE(ui_width);
  TAVIK_COMPARE(ui_height);
  TAVIK_COMPARE(param_type);
  TAVIK_COMPARE(name);
  TAVIK_COMPARE(flags);
  TAVIK_COMPARE(unused);
  // Only a's type picks the union member, and b's union is read the same way. If a is a slider and
  // b a checkbox, the result holds param_type and then whichever u.sd members happen to differ in
  // b's bytes, so swapping the arguments can change the list.
  switch (a.param_type) {
    case PF_Param_SLIDER:
      CompareSlider(comparison, a, b);
      break;
    case PF_Param_FIX_SLIDER:
      CompareFixedSlider(comparison, a, b);
      break;
    case PF_Param_CHECKBOX:
      CompareCheckBox(comparison, a, b);
      break;
    case PF_Param_POPUP:
      ComparePopup(comparison, a, b);
      break;
    case PF_Param_FLOAT_SLIDER:
      CompareFloatSlider(comparison, a, b);
      break;
    default:
      CompareLayer(comparison, a, b);
      break;
  }
  return std::move(comparison).Differing();
}

#undef TAVIK_COMPARE

}  // namespace tavik::inprocess
