/*
 * Turns blur()'s untyped Python settings into the runner's EffectSettings, stopping at the first
 * one refused. Helpers test the type before the value and report through RefuseType or
 * RefuseValue, which gives the messages one form. Ranges and the choices for bias come from
 * EffectParams, the rule for downsample from the runner, and the two words for alpha are listed
 * here. The code works on Python objects throughout, so the caller must hold the GIL.
 */
#include "python/module/SettingsArguments.h"

#include <strings.h>

#include <cmath>
#include <string>

#include "python/module/Describe.h"
#include "runner/RunnerError.h"

namespace py = pybind11;

namespace tavik::python {
namespace {

// Python's bool is a subclass of int, so True would otherwise pass as the number 1. numpy's bool
// is a separate type that PyBool_Check does not recognise.
bool IsBool(py::handle value) {
  return PyBool_Check(value.ptr()) ||
         py::isinstance(value, py::module_::import("numpy").attr("bool_"));
}

std::string Range(const NumberParam& param) {
  return FormatNumber(param.min) + " to " + FormatNumber(param.max);
}

[[noreturn]] void RefuseType(const char* argument, const std::string& allowed, py::handle given) {
  throw py::type_error(std::string(argument) + " must be " + allowed + ", not " +
                       TypeNameOf(given));
}

[[noreturn]] void RefuseValue(const char* argument, const std::string& allowed, py::handle given) {
  throw py::value_error(std::string(argument) + " must be " + allowed + ", not " +
                        std::string(py::repr(given)));
}

// Any real number (int, float, numpy scalars) but a bool, and never a string parsed as one.
double Number(py::handle given, const char* argument, const std::string& allowed) {
  if (IsBool(given)) {
    RefuseType(argument, allowed, given);
  }
  const double value = PyFloat_AsDouble(given.ptr());
  // -1.0 is both a legitimate value and the error marker, so only a pending Python error tells
  // them apart. It is cleared before another exception takes its place.
  if (value == -1.0 && PyErr_Occurred() != nullptr) {
    PyErr_Clear();
    RefuseType(argument, allowed, given);
  }
  // NaN has to stop here: it compares false with both bounds in NumberIn and would pass as in
  // range.
  if (!std::isfinite(value)) {
    RefuseValue(argument, allowed, given);
  }
  return value;
}

double NumberIn(py::handle given, const char* argument, const NumberParam& param,
                const std::string& kind) {
  const std::string allowed = kind + " from " + Range(param);
  const double value = Number(given, argument, allowed);
  if (value < param.min || value > param.max) {
    RefuseValue(argument, allowed, given);
  }
  return value;
}

// A whole number: an int or numpy integer, never a float with a whole value nor a bool.
int WholeIn(py::handle given, const char* argument, const NumberParam& param) {
  const std::string allowed = "a whole number from " + Range(param);
  // Floats have no __index__, so 2.0 is refused by type; bools do have one and need their own
  // test.
  if (IsBool(given) || PyIndex_Check(given.ptr()) == 0) {
    RefuseType(argument, allowed, given);
  }
  const py::int_ whole = py::reinterpret_steal<py::int_>(PyNumber_Index(given.ptr()));
  // A null result means the object's own __index__ raised, and that exception is passed on
  // unchanged.
  if (!whole) {
    throw py::error_already_set();
  }
  int overflow = 0;
  const long long value = PyLong_AsLongLongAndOverflow(whole.ptr(), &overflow);
  // On overflow the value reads as -1, so the flag is tested first: 2**70 is refused whatever the
  // range. The range test also comes before the narrowing to int, which relies on the module's
  // bounds fitting an int.
  if (overflow != 0 || static_cast<double>(value) < param.min ||
      static_cast<double>(value) > param.max) {
    RefuseValue(argument, allowed, given);
  }
  return static_cast<int>(value);
}

// One of `choices` in any case; answers the choice as listed.
std::string Choice(py::handle given, const char* argument,
                   const std::vector<std::string>& choices) {
  // For the choices Vertical and Horizontal this gives: one of 'vertical', 'horizontal' (any
  // case).
  std::string allowed = "one of ";
  for (std::size_t i = 0; i < choices.size(); ++i) {
    allowed += (i > 0 ? ", '" : "'") + LowerCase(choices[i]) + "'";
  }
  allowed += " (any case)";
  if (!py::isinstance<py::str>(given)) {
    RefuseType(argument, allowed, given);
  }
  const std::string text = py::cast<std::string>(given);
  for (const std::string& choice : choices) {
    if (strcasecmp(choice.c_str(), text.c_str()) == 0) {
      return choice;
    }
  }
  RefuseValue(argument, allowed, given);
}

}  // namespace

runner::EffectSettings CheckSettings(const SettingsArguments& given, const EffectParams& params) {
  runner::EffectSettings settings;
  settings.amount = NumberIn(given.amount, "amount", params.amount, "a number of pixels");
  settings.repeat = WholeIn(given.repeat, "repeat", params.repeat);
  settings.bias = Choice(given.bias, "bias", params.bias.choices);
  if (!IsBool(given.legacy)) {
    RefuseType("legacy", "True or False", given.legacy);
  }
  settings.legacy = given.legacy.cast<bool>();
  settings.smoothness = NumberIn(given.smoothness, "smoothness", params.smoothness, "a percentage");
  // The host renders at full resolution or below, never above, and reports the scale as a
  // fraction.
  const std::string scales =
      "a scale above 0 and at most 1 that is a fraction of denominator at most 1000000 (1 for "
      "full resolution, 0.5, 1/3)";
  settings.downsample = Number(given.downsample, "downsample", scales);
  // Called for its check alone: the result is dropped, and a RunnerError becomes a ValueError that
  // names the argument.
  try {
    runner::DownsampleScale(settings.downsample);
  } catch (const runner::RunnerError&) {
    RefuseValue("downsample", scales, given.downsample);
  }
  return settings;
}

// Choice returns one of the two listed words or throws, so anything but "straight" is
// "premultiplied" here.
runner::AlphaAssociation AlphaArgument(py::handle alpha) {
  const std::string choice = Choice(alpha, "alpha", {"straight", "premultiplied"});
  return choice == "straight" ? runner::AlphaAssociation::STRAIGHT
                              : runner::AlphaAssociation::PREMULTIPLIED;
}

}  // namespace tavik::python
