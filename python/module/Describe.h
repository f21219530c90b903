// Python objects and numbers as error messages name them.
#pragma once

#include <pybind11/numpy.h>

#include <string>

namespace tavik::python {

// The name of the object's type: "str", "list", "ndarray".
std::string TypeNameOf(pybind11::handle object);

// An array's shape as Python prints it: "(1080, 1920, 4)", "(5,)".
std::string ShapeOf(const pybind11::array& array);

// ASCII letters in lower case: "Vertical" -> "vertical".
std::string LowerCase(std::string text);

// A number in its shortest exact-enough form: "1", "37.5", "1000".
std::string FormatNumber(double value);

}  // namespace tavik::python
