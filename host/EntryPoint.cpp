// The module's one export: routes each host command to its handler.
#include "host/EntryPoint.h"

#include <array>
#include <cstdint>

#include "TavikHostApi.h"
#include "host/CommandHandlers.h"
#include "pipeline/RenderHandlers.h"

namespace tavik {
namespace {

using Handler = PF_Err (*)(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[],
                           PF_LayerDef* output, void* extra);

struct Route {
  PF_Cmd cmd;
  Handler handler;
};

// Every command the effect acts on; the host gets PF_Err_NONE for all others.
constexpr Route ROUTES[] = {
    {PF_Cmd_ABOUT,
     [](PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output,
        void*) { return About(in_data, out_data, params, output); }},
    {PF_Cmd_GLOBAL_SETUP, [](PF_InData*, PF_OutData* out_data, PF_ParamDef*[], PF_LayerDef*,
                             void*) { return GlobalSetup(out_data); }},
    {PF_Cmd_PARAMS_SETUP,
     [](PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output,
        void*) { return ParamsSetup(in_data, out_data, params, output); }},
    {PF_Cmd_RENDER,
     [](PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output,
        void*) { return Render(in_data, out_data, params, output); }},
    {PF_Cmd_UPDATE_PARAMS_UI,
     [](PF_InData* in_data, PF_OutData* out_data, PF_ParamDef*[], PF_LayerDef*, void*) {
       return UpdateParamsUI(in_data, out_data);
     }},
    {PF_Cmd_SMART_PRE_RENDER,
     [](PF_InData* in_data, PF_OutData* out_data, PF_ParamDef*[], PF_LayerDef*, void* extra) {
       return PreRender(in_data, out_data, static_cast<PF_PreRenderExtra*>(extra));
     }},
    {PF_Cmd_SMART_RENDER,
     [](PF_InData* in_data, PF_OutData* out_data, PF_ParamDef*[], PF_LayerDef*, void* extra) {
       return SmartRender(in_data, out_data, static_cast<PF_SmartRenderExtra*>(extra));
     }},
};

constexpr std::uint32_t LAST_ROUTED = PF_Cmd_SMART_RENDER;

// Indexed by selector, so a command costs one bounds check and one load.
constexpr std::array<Handler, LAST_ROUTED + 1> MakeHandlerTable() {
  std::array<Handler, LAST_ROUTED + 1> table{};
  for (const Route& route : ROUTES) {
    table[static_cast<std::uint32_t>(route.cmd)] = route.handler;
  }
  return table;
}

constexpr std::array<Handler, LAST_ROUTED + 1> HANDLERS = MakeHandlerTable();

}  // namespace
}  // namespace tavik

TAVIK_EXPORT PF_Err entryPointFunc(PF_Cmd cmd, PF_InData* in_data, PF_OutData* out_data,
                                   PF_ParamDef* params[], PF_LayerDef* output, void* extra) {
  // Nothing may cross into the host: whatever a handler throws, the host gets an error code.
  try {
    // As unsigned, negative selectors are out of range like any unknown one.
    const auto selector = static_cast<std::uint32_t>(cmd);
    if (selector > tavik::LAST_ROUTED || tavik::HANDLERS[selector] == nullptr) {
      return PF_Err_NONE;
    }
    return tavik::HANDLERS[selector](in_data, out_data, params, output, extra);
  } catch (...) {
    return PF_Err_INTERNAL_STRUCT_DAMAGED;
  }
}
