#include "python/module/ArrayFrame.h"

#include <cstdint>
#include <limits>

namespace py = pybind11;

namespace tavik::python {
namespace {

runner::SampleDepth DepthOf(const py::array& image) {
  if (py::isinstance<py::array_t<std::uint8_t>>(image)) {
    return runner::SampleDepth::UINT8;
  }
  if (py::isinstance<py::array_t<std::uint16_t>>(image)) {
    return runner::SampleDepth::UINT16;
  }
  return runner::SampleDepth::FLOAT32;
}

}  // namespace

std::optional<runner::MemoryFrame> ArrayFrame(const py::array& image) {
  const py::ssize_t height = image.shape(0);
  const py::ssize_t width = image.shape(1);
  const py::ssize_t channels = image.shape(2);
  const py::ssize_t sample = image.itemsize();
  // numpy gives a dimension of length 1 any stride; the runner steps by it nowhere.
  const py::ssize_t pixel_stride = width == 1 ? channels * sample : image.strides(1);
  const py::ssize_t row_stride = height == 1 ? width * pixel_stride : image.strides(0);
  const auto address = reinterpret_cast<std::uintptr_t>(image.data());
  constexpr py::ssize_t LARGEST_SIDE = std::numeric_limits<int>::max();
  if (height > LARGEST_SIDE || width > LARGEST_SIDE) {
    return std::nullopt;
  }
  const bool adjacent_channels = image.strides(2) == sample;
  const bool aligned = address % static_cast<std::uintptr_t>(sample) == 0 &&
                       row_stride % sample == 0 && pixel_stride % sample == 0;
  // Pixels after one another within a row, rows after one another: every sample has a place of
  // its own and the steps go forward (a crop, every second column, four channels of five).
  const bool apart = pixel_stride >= channels * sample && row_stride >= width * pixel_stride;
  if (!adjacent_channels || !aligned || !apart) {
    return std::nullopt;
  }
  runner::MemoryFrame frame;
  frame.pixels = const_cast<void*>(image.data());
  frame.width = static_cast<int>(width);
  frame.height = static_cast<int>(height);
  frame.row_stride = row_stride;
  frame.pixel_stride = pixel_stride;
  frame.channels = static_cast<int>(channels);
  frame.depth = DepthOf(image);
  return frame;
}

bool SameFrame(const runner::MemoryFrame& first, const runner::MemoryFrame& second) {
  return first.pixels == second.pixels && first.row_stride == second.row_stride &&
         first.pixel_stride == second.pixel_stride;
}

}  // namespace tavik::python
