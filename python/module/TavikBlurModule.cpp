// tavikblur's compiled half, tavikblur._tavikblur: blur() on numpy arrays and info(), through the
// frame runner on the production host, the one way every front end runs the module. The package's
// __init__.py exports them, and __init__.pyi types them for editors.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <memory>
#include <optional>
#include <utility>

#include "python/module/ArrayArguments.h"
#include "python/module/ArrayFrame.h"
#include "python/module/Describe.h"
#include "python/module/Docstrings.h"
#include "python/module/EffectParams.h"
#include "python/module/RunnerPool.h"
#include "python/module/SettingsArguments.h"
#include "runner/FrameRunner.h"

namespace py = pybind11;

namespace tavik::python {
namespace {

const runner::EffectInfo& Effect() {
  static const runner::EffectInfo info = runner::FrameRunner::Info();
  return info;
}

const EffectParams& Params() {
  static const EffectParams params = ParamsOf(Effect());
  return params;
}

RunnerPool& Runners() {
  static RunnerPool pool;
  return pool;
}

py::array NewImageLike(const py::array& image) {
  return py::array(image.dtype(), {image.shape(0), image.shape(1), image.shape(2)});
}

bool MayShareMemory(const py::array& first, const py::array& second) {
  return py::module_::import("numpy").attr("may_share_memory")(first, second).cast<bool>();
}

py::array Blur(py::handle img, py::handle amount, py::handle repeat, py::handle bias,
               py::handle legacy, py::handle smoothness, py::handle downsample, py::handle alpha,
               py::handle out) {
  const py::array image = ImageArgument(img);
  const runner::EffectSettings settings =
      CheckSettings({amount, repeat, bias, legacy, smoothness, downsample}, Params());
  // An RGB image is opaque: there is no alpha to associate, and the renderer renders RGB files
  // as stored whatever their label says.
  runner::AlphaAssociation association = AlphaArgument(alpha);
  if (image.shape(2) == 3) {
    association = runner::AlphaAssociation::STRAIGHT;
  }
  py::array result = out.is_none() ? NewImageLike(image) : OutArgument(out, image);

  // The runner reads and writes the arrays where they lie whenever their layout allows; else it
  // reads a C-ordered copy of img, or renders into a new array copied into out afterwards. A
  // render from img into out where the two overlap without being the same pixels reads a copy.
  py::array source = image;
  py::array target = result;
  std::optional<runner::MemoryFrame> output = ArrayFrame(target);
  if (!output) {
    target = NewImageLike(image);
    output = ArrayFrame(target);
  }
  std::optional<runner::MemoryFrame> input = ArrayFrame(source);
  if (!input || (!SameFrame(*input, *output) && MayShareMemory(source, target))) {
    source = py::module_::import("numpy").attr("array")(image, py::arg("order") = "C");
    input = ArrayFrame(source);
  }
  {
    const py::gil_scoped_release unlocked;
    std::unique_ptr<runner::FrameRunner> instance = Runners().Take();
    instance->Render(*input, *output, settings, association);
    Runners().Give(std::move(instance));
  }
  if (!target.is(result)) {
    result[py::ellipsis()] = target;
  }
  return result;
}

py::dict NumberInfo(const NumberParam& param, bool whole) {
  py::dict info;
  info["name"] = param.name;
  info["kind"] = param.kind;
  if (whole) {
    info["min"] = static_cast<long long>(param.min);
    info["max"] = static_cast<long long>(param.max);
    info["default"] = static_cast<long long>(param.default_value);
  } else {
    info["min"] = param.min;
    info["max"] = param.max;
    info["default"] = param.default_value;
  }
  return info;
}

py::dict Info() {
  const EffectParams& params = Params();
  py::dict parameters;
  parameters["amount"] = NumberInfo(params.amount, false);
  parameters["smoothness"] = NumberInfo(params.smoothness, false);
  parameters["repeat"] = NumberInfo(params.repeat, true);
  py::dict bias;
  bias["name"] = params.bias.name;
  bias["kind"] = params.bias.kind;
  bias["choices"] = py::cast(params.bias.choices);
  bias["default"] = params.bias.default_value;
  parameters["bias"] = bias;
  py::dict legacy;
  legacy["name"] = params.legacy.name;
  legacy["kind"] = params.legacy.kind;
  legacy["default"] = params.legacy.default_value;
  parameters["legacy"] = legacy;

  py::dict info;
  info["name"] = Effect().name;
  info["version"] = Effect().version;
  info["parameters"] = parameters;
  return info;
}

}  // namespace
}  // namespace tavik::python

PYBIND11_MODULE(_tavikblur, module) {
  using namespace tavik::python;
  // The docstrings carry the signatures as written in __init__.pyi: the arguments are checked
  // here, so pybind11's own signatures would name them all "handle".
  py::options options;
  options.disable_function_signatures();

  module.doc() = MODULE_DOC;
  module.attr("__version__") = Effect().version;
  const EffectParams& params = Params();
  module.def("blur", &Blur, BLUR_DOC, py::arg("img"),
             py::arg("amount") = params.amount.default_value,
             py::arg("repeat") = static_cast<long long>(params.repeat.default_value),
             py::arg("bias") = LowerCase(params.bias.default_value),
             py::arg("legacy") = params.legacy.default_value,
             py::arg("smoothness") = params.smoothness.default_value, py::arg("downsample") = 1.0,
             py::arg("alpha") = "straight", py::arg("out") = py::none());
  module.def("info", &Info, INFO_DOC);
}
