/*
 * Builds the short texts that the argument checks join into their messages; nothing here keeps
 * state.
 */
#include "python/module/Describe.h"

#include <cstdio>

namespace py = pybind11;

namespace tavik::python {

std::string TypeNameOf(py::handle object) { return py::str(py::type::of(object).attr("__name__")); }

std::string ShapeOf(const py::array& array) {
  std::string text = "(";
  for (py::ssize_t dim = 0; dim < array.ndim(); ++dim) {
    text += (dim > 0 ? ", " : "") + std::to_string(array.shape(dim));
  }
  return text + (array.ndim() == 1 ? ",)" : ")");
}

std::string LowerCase(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return text;
}

std::string FormatNumber(double value) {
  char text[32];
  // At most ten significant digits, without trailing zeros. The longest finite result, such as
  // -1.234567891e-308, has 17 characters and fits.
  std::snprintf(text, sizeof text, "%.10g", value);
  return text;
}

}  // namespace tavik::python
