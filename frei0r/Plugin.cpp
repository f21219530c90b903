// The frei0r entry points of tavikblur.so. Nothing thrown may cross into the host (a C program),
// so every entry point answers failure in frei0r's own way: a null instance, an unchanged frame.
// The header declares the entry points without C linkage of its own.
extern "C" {
#include <frei0r.h>
}

#include <cstdio>
#include <exception>
#include <memory>
#include <new>

#include "frei0r/Frei0rInstance.h"
#include "frei0r/Frei0rParams.h"
#include "runner/FrameRunner.h"

namespace {

using tavik::frei0r::Frei0rInstance;
using tavik::frei0r::Frei0rParams;

// The parameters as the module defines them, described once; null when the module cannot be set
// up, in which case the plug-in offers no parameters and makes no instance.
const Frei0rParams* Params() {
  static const std::unique_ptr<Frei0rParams> params = []() -> std::unique_ptr<Frei0rParams> {
    try {
      return std::make_unique<Frei0rParams>(tavik::runner::FrameRunner::Info());
    } catch (const std::exception& failure) {
      std::fprintf(stderr, "tavikblur: %s\n", failure.what());
      return nullptr;
    }
  }();
  return params.get();
}

Frei0rInstance* InstanceOf(f0r_instance_t instance) {
  return static_cast<Frei0rInstance*>(instance);
}

}  // namespace

// Everything else is hidden; the entry points are what hosts look up.
#pragma GCC visibility push(default)
extern "C" {

int f0r_init() { return Params() != nullptr ? 1 : 0; }

void f0r_deinit() {}

void f0r_get_plugin_info(f0r_plugin_info_t* info) {
  if (info == nullptr) return;
  info->name = "tavikblur";
  info->author = "Tavik";
  info->plugin_type = F0R_PLUGIN_TYPE_FILTER;
  info->color_model = F0R_COLOR_MODEL_RGBA8888;
  info->frei0r_version = FREI0R_MAJOR_VERSION;
  info->major_version = TAVIK_VERSION_MAJOR;
  info->minor_version = TAVIK_VERSION_MINOR;
  info->num_params = Params() != nullptr ? tavik::frei0r::PARAM_COUNT : 0;
  info->explanation =
      "Tavik Blur: a Gaussian blur that keeps regions apart; transparent pixels part the regions "
      "and keep their colour, alpha never changes";
}

void f0r_get_param_info(f0r_param_info_t* info, int param_index) {
  const Frei0rParams* params = Params();
  if (info == nullptr || params == nullptr || param_index < 0 ||
      param_index >= tavik::frei0r::PARAM_COUNT) {
    return;
  }
  const auto& param = params->Info(static_cast<tavik::frei0r::Frei0rParam>(param_index));
  info->name = param.name.c_str();
  info->type = param.type;
  info->explanation = param.explanation.c_str();
}

f0r_instance_t f0r_construct(unsigned int width, unsigned int height) {
  const Frei0rParams* params = Params();
  if (params == nullptr) return nullptr;
  try {
    return new Frei0rInstance(*params, width, height);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "tavikblur: %s\n", failure.what());
    return nullptr;
  }
}

void f0r_destruct(f0r_instance_t instance) { delete InstanceOf(instance); }

void f0r_set_param_value(f0r_instance_t instance, f0r_param_t param, int param_index) {
  if (instance == nullptr || param == nullptr) return;
  InstanceOf(instance)->SetParam(param_index, *static_cast<const double*>(param));
}

void f0r_get_param_value(f0r_instance_t instance, f0r_param_t param, int param_index) {
  if (instance == nullptr || param == nullptr) return;
  *static_cast<double*>(param) = InstanceOf(instance)->GetParam(param_index);
}

void f0r_update(f0r_instance_t instance, double /*time*/, const uint32_t* inframe,
                uint32_t* outframe) {
  if (instance == nullptr) return;
  InstanceOf(instance)->Update(inframe, outframe);
}

}  // extern "C"
#pragma GCC visibility pop
