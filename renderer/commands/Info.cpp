/*
 * Asks a fresh module instance for its about text and a parameter UI update, then prints its
 * version, flags and parameters. Both commands run and are checked before the first output, so a
 * failure leaves no half report on the stream. The UI update has to precede the parameter loop,
 * which reads the hidden flags the module may have set by then. The helpers ahead of RunInfo turn
 * packed numbers and parameter definitions into text.
 */
#include "renderer/commands/Info.h"

#include <cstdio>
#include <string>

#include "renderer/RendererError.h"
#include "renderer/module/RunnerNames.h"

namespace tavik::renderer {
namespace {

struct FlagName {
  A_long bit;
  const char* name;
};

constexpr FlagName OUT_FLAGS[] = {
    {PF_OutFlag_USE_OUTPUT_EXTENT, "PF_OutFlag_USE_OUTPUT_EXTENT"},
    {PF_OutFlag_DEEP_COLOR_AWARE, "PF_OutFlag_DEEP_COLOR_AWARE"},
    {PF_OutFlag_SEND_UPDATE_PARAMS_UI, "PF_OutFlag_SEND_UPDATE_PARAMS_UI"},
};

constexpr FlagName OUT_FLAGS2[] = {
    {PF_OutFlag2_SUPPORTS_SMART_RENDER, "PF_OutFlag2_SUPPORTS_SMART_RENDER"},
    {PF_OutFlag2_FLOAT_COLOR_AWARE, "PF_OutFlag2_FLOAT_COLOR_AWARE"},
};

// Zero-padded to eight digits, so 0x400 reads 0x00000400.
std::string Hex(A_u_long value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", value);
  return text;
}

// Starts with all bits counted as unnamed and clears each one the table knows, so a flag missing
// from the table still shows. With flags 0x6 and a table naming only 0x2, the text is 0x00000006,
// that name, then other bits 0x00000004. The table's length is deduced, so a new entry needs no
// change here.
template <std::size_t N>
std::string DescribeFlags(A_long flags, const FlagName (&names)[N]) {
  std::string text = Hex(static_cast<A_u_long>(flags));
  A_long unnamed = flags;
  for (const FlagName& flag : names) {
    if ((flags & flag.bit) != 0) {
      text += std::string("  ") + flag.name;
      unnamed &= ~flag.bit;
    }
  }
  if (unnamed != 0) {
    text += "  other bits " + Hex(static_cast<A_u_long>(unnamed));
  }
  return text;
}

// Unpacks the fields from the top down: 3 bits of version, 4 of subversion, 4 of fix, 2 of stage
// and 9 of build. For example 0x90601 is 1.2.0, stage release, build 1, since 0x80000 is version
// 1, 0x10000 subversion 2 and 0x600 stage 3.
std::string DescribeVersion(A_u_long packed) {
  static const char* const stages[] = {"develop", "alpha", "beta", "release"};
  const A_u_long version = (packed >> 19) & 0x7u;
  const A_u_long subversion = (packed >> 15) & 0xFu;
  const A_u_long fix = (packed >> 11) & 0xFu;
  const A_u_long stage = (packed >> 9) & 0x3u;
  const A_u_long build = packed & 0x1FFu;
  // The stage was masked to two bits, so it cannot index past the four names.
  return std::to_string(version) + "." + std::to_string(subversion) + "." + std::to_string(fix) +
         " (my_version " + Hex(packed) + ", stage " + stages[stage] + ", build " +
         std::to_string(build) + ")";
}

// The about box's text, its carriage returns as line breaks.
std::string AboutText(inprocess::InProcessHost& host) {
  std::string about;
  const PF_Err err = host.About(&about);
  if (err != PF_Err_NONE) {
    throw RendererError("the module's about command failed with " + DescribeError(err));
  }
  for (char& c : about) {
    if (c == '\r') {
      c = '\n';
    }
  }
  return about;
}

void PrintParameter(std::ostream& out, const EffectParamInfo& info, const PF_ParamDef& def,
                    PF_ParamIndex index, bool hidden) {
  out << "  " << index << "  " << def.name << " (" << ParamTypeName(def.param_type) << ", id "
      << def.uu.id << ")" << (hidden ? ", hidden" : "") << "\n"
      << "       valid " << DescribeValidRange(def);
  // `def.u` is a union, so a member may be read only once param_type says it is the one in use;
  // the checkbox test below follows the same rule.
  if (def.param_type == PF_Param_FLOAT_SLIDER) {
    out << ", slider " << FormatNumber(static_cast<double>(def.u.fs_d.slider_min)) << " to "
        << FormatNumber(static_cast<double>(def.u.fs_d.slider_max));
  } else if (def.param_type == PF_Param_FIX_SLIDER) {
    out << (def.u.fd.display_flags & PF_ValueDisplayFlag_PERCENT ? " percent" : "");
  }
  out << ", default " << DescribeDefault(def);
  if (def.param_type == PF_Param_CHECKBOX &&
      (def.flags & PF_ParamFlag_USE_VALUE_FOR_OLD_PROJECTS)) {
    // Only the low byte is tested for the on or off state; the higher bits are masked away.
    out << " (" << ((def.u.bd.value & 0xFF) != 0 ? "on" : "off")
        << " for projects saved before it existed)";
  }
  out << "\n       set with "
      << "--" << info.key << "\n";
}

}  // namespace

void RunInfo(std::ostream& out) {
  EffectInstance instance;
  inprocess::InProcessHost& host = instance.Host();
  const std::string about = AboutText(host);
  // The host sends this after setup; it is how the module hides parameters.
  const PF_Err ui = host.UpdateParamsUI();
  if (ui != PF_Err_NONE) {
    throw RendererError("the module's parameter UI update failed with " + DescribeError(ui));
  }
  // One check after both commands catches a resource left held by either of them.
  if (!host.HostLedger().Clean()) {
    throw RendererError("the module left host resources held after about and UI update");
  }

  const PF_OutData& global = instance.GlobalSetupOut();
  out << about << "\n\n"
      << "version     " << DescribeVersion(global.my_version) << "\n"
      << "out_flags   " << DescribeFlags(global.out_flags, OUT_FLAGS) << "\n"
      << "out_flags2  " << DescribeFlags(global.out_flags2, OUT_FLAGS2) << "\n\n"
      << "parameters (" << host.NumParams() << " with the input layer at index 0):\n";
  // Parameters are listed in the order of EFFECT_PARAMS, while the number printed is the module's
  // own index from the catalog; the two orders need not agree.
  for (const EffectParamInfo& info : EFFECT_PARAMS) {
    const PF_ParamIndex index = instance.Catalog().Index(info.which);
    // Whether a parameter is hidden is read from the host's stream flags, not from its definition.
    const bool hidden = (host.Aegp().Flags(index) & AEGP_DynStreamFlag_HIDDEN) != 0;
    PrintParameter(out, info, instance.Catalog().Definition(info.which), index, hidden);
  }
}

}  // namespace tavik::renderer
