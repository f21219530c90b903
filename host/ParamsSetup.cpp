/*
 * Registers the effect's parameters with the host from a table that pairs each name and type with
 * a persistent id and a function filling in its ranges and defaults. ParamsSetup walks the table
 * in order, and that order fixes the parameter indices, while the ids stay independent of it. The
 * parameter count is reported only after every add has succeeded.
 */
#include <iterator>

#include "host/CommandHandlers.h"
#include "host/StringTable.h"
#include "pipeline/ParamIndices.h"

namespace tavik {
namespace {

// Projects store parameter values under these ids: they never change.
enum PersistentId : A_long {
  AMOUNT_ID = 5,
  SMOOTHNESS_ID = 6,
  REPEAT_ID = 3,
  BIAS_ID = 4,
  LEGACY_ID = 7,
};

// 16.16 fixed point: 100 becomes 100 * 65536 = 6553600.
constexpr PF_Fixed FixedFromInt(A_long value) { return value * 0x10000; }

void DefineAmount(PF_ParamDef& def) {
  PF_FloatSliderDef& slider = def.u.fs_d;
  slider.value = 5.0;
  slider.dephault = 5.0f;
  slider.valid_min = 1.0f;
  // The valid range is wider than the slider's: values up to 1000 are accepted though the slider
  // stops at 50.
  slider.valid_max = 1000.0f;
  slider.slider_min = 1.0f;
  slider.slider_max = 50.0f;
  slider.precision = 2;
  slider.display_flags = PF_ValueDisplayFlag_NONE;
  slider.curve_tolerance = 0.05f;
}

void DefineSmoothness(PF_ParamDef& def) {
  PF_FixedSliderDef& slider = def.u.fd;
  slider.value = FixedFromInt(100);
  slider.dephault = FixedFromInt(100);
  slider.valid_min = FixedFromInt(1);
  slider.valid_max = FixedFromInt(100);
  slider.slider_min = FixedFromInt(1);
  slider.slider_max = FixedFromInt(100);
  slider.precision = 1;
  slider.display_flags = PF_ValueDisplayFlag_PERCENT;
}

void DefineRepeat(PF_ParamDef& def) {
  PF_SliderDef& slider = def.u.sd;
  slider.value = 2;
  slider.dephault = 2;
  slider.valid_min = 1;
  slider.valid_max = 10;
  slider.slider_min = 1;
  slider.slider_max = 10;
}

void DefineBias(PF_ParamDef& def) {
  PF_PopupDef& popup = def.u.pd;
  // Must match the number of entries separated by "|" in STR_BIAS_CHOICES.
  popup.num_choices = 2;
  popup.dephault = 1;  // "Vertical"
  popup.value = 1;
  popup.u.namesptr = GetTableString(STR_BIAS_CHOICES);
}

// Instances from projects saved before "Legacy" existed get value (on) and keep their old look;
// new instances get dephault (off).
void DefineLegacy(PF_ParamDef& def) {
  def.flags = PF_ParamFlag_USE_VALUE_FOR_OLD_PROJECTS;
  PF_CheckBoxDef& box = def.u.bd;
  box.value = 1;
  box.dephault = 0;
  box.u.nameptr = GetTableString(STR_LEGACY);
}

struct ParamRow {
  StringId name;
  PF_ParamType type;
  A_long persistent_id;
  void (*define)(PF_ParamDef& def);
};

// In index order: BLUR_AMOUNT to BLUR_LEGACY.
constexpr ParamRow PARAM_ROWS[] = {
    {STR_BLUR_AMOUNT, PF_Param_FLOAT_SLIDER, AMOUNT_ID, DefineAmount},
    {STR_BLUR_SMOOTHNESS, PF_Param_FIX_SLIDER, SMOOTHNESS_ID, DefineSmoothness},
    {STR_REPEAT, PF_Param_SLIDER, REPEAT_ID, DefineRepeat},
    {STR_BIAS_DIRECTION, PF_Param_POPUP, BIAS_ID, DefineBias},
    {STR_LEGACY, PF_Param_CHECKBOX, LEGACY_ID, DefineLegacy},
};
// BLUR_NUM_PARAMS counts one parameter more than the table adds, hence the minus 1.
static_assert(std::size(PARAM_ROWS) == BLUR_NUM_PARAMS - 1, "one row per added parameter");

constexpr PF_ParamIndex APPEND = -1;

}  // namespace

PF_Err ParamsSetup(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* /*params*/[],
                   PF_LayerDef* /*output*/) {
  for (const ParamRow& row : PARAM_ROWS) {
    // A fresh zeroed definition for each row keeps flags and union fields of the previous
    // parameter from leaking into the next, such as the flag DefineLegacy sets.
    PF_ParamDef def{};
    def.param_type = row.type;
    in_data->utils->ansi.strcpy(def.name, GetTableString(row.name));
    // The row's function fills the union member that belongs to the row's type, so the two must be
    // changed together.
    row.define(def);
    def.uu.id = row.persistent_id;
    const PF_Err err = in_data->inter.add_param(in_data->effect_ref, APPEND, &def);
    if (err != PF_Err_NONE) {
      return err;
    }
  }
  out_data->num_params = BLUR_NUM_PARAMS;
  return PF_Err_NONE;
}

}  // namespace tavik
