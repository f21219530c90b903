// blur()'s arrays, checked before anything renders: each refusal is a TypeError (the kind of
// object or its dtype) or a ValueError (its shape, or a read-only out=) naming the argument, what
// it was and what is allowed. Nothing is ever converted to another dtype.
#pragma once

#include <pybind11/numpy.h>

namespace tavik::python {

// `img`: a numpy array of uint8, uint16 or float32 samples in native byte order, height × width ×
// 3 (RGB) or 4 (RGBA), at least one pixel.
pybind11::array ImageArgument(pybind11::handle img);

// `out`: a writeable numpy array of `image`'s shape and dtype (it may be `image` itself).
pybind11::array OutArgument(pybind11::handle out, const pybind11::array& image);

}  // namespace tavik::python
