/*
 * Checks blur()'s two array arguments and returns each as a new reference to the caller's own
 * array, with no copy. The image comes first: the check of out compares against an image that has
 * already passed, so it does not repeat the list of dtypes or the minimum size. In both, the
 * object's type is settled before its dtype and shape are read.
 */
#include "python/module/ArrayArguments.h"

#include <cstdint>
#include <string>

#include "python/module/Describe.h"

namespace py = pybind11;

namespace tavik::python {
namespace {

// The dtypes the effect renders, in native byte order: the same as the file depths of the
// renderer (8-bit, 16-bit, float).
bool RenderableDtype(py::handle array) {
  // These tests compare dtypes without converting, so a byte-swapped uint16 array is refused.
  return py::isinstance<py::array_t<std::uint8_t>>(array) ||
         py::isinstance<py::array_t<std::uint16_t>>(array) ||
         py::isinstance<py::array_t<float>>(array);
}

}  // namespace

py::array ImageArgument(py::handle img) {
  if (!py::isinstance<py::array>(img)) {
    throw py::type_error("img must be a numpy.ndarray, not " + TypeNameOf(img));
  }
  auto image = py::reinterpret_borrow<py::array>(img);
  if (!RenderableDtype(image)) {
    throw py::type_error("img has dtype " + std::string(py::str(image.dtype())) +
                         "; allowed dtypes: uint8, uint16, float32 (native byte order)");
  }
  // The rank is tested first because shape(2) on a two-dimensional array would throw pybind11's
  // own index error.
  if (image.ndim() != 3 || (image.shape(2) != 3 && image.shape(2) != 4)) {
    throw py::value_error("img has shape " + ShapeOf(image) +
                          "; allowed: (height, width, 3) for RGB or (height, width, 4) for RGBA");
  }
  if (image.shape(0) < 1 || image.shape(1) < 1) {
    throw py::value_error("img has shape " + ShapeOf(image) +
                          "; height and width must be at least 1");
  }
  return image;
}

py::array OutArgument(py::handle out, const py::array& image) {
  if (!py::isinstance<py::array>(out)) {
    throw py::type_error("out must be None or a numpy.ndarray, not " + TypeNameOf(out));
  }
  auto target = py::reinterpret_borrow<py::array>(out);
  const std::string wanted = "; allowed: img's dtype " + std::string(py::str(image.dtype())) +
                             " and shape " + ShapeOf(image);
  if (!target.dtype().equal(image.dtype())) {
    throw py::type_error("out has dtype " + std::string(py::str(target.dtype())) + wanted);
  }
  // Ranks are compared before any side, so shape(dim) is never asked past the end of either array:
  // (4, 4) against (4, 4, 3) skips the loop.
  bool same_shape = target.ndim() == image.ndim();
  for (py::ssize_t dim = 0; same_shape && dim < image.ndim(); ++dim) {
    same_shape = target.shape(dim) == image.shape(dim);
  }
  if (!same_shape) {
    throw py::value_error("out has shape " + ShapeOf(target) + wanted);
  }
  if (!target.writeable()) {
    throw py::value_error("out is read-only; allowed: a writeable array");
  }
  return target;
}

}  // namespace tavik::python
