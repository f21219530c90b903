// The module's docstrings. tavikblur/__init__.pyi carries the same texts for editors, below the
// signature line; the tests hold the two to each other.
#pragma once

namespace tavik::python {

// Holds the texts Python's help shows for the module, blur() and info(), as raw string literals so
// that line breaks and quotes arrive as typed. The module's initialiser sets the first as the
// module's doc and passes the other two along with the functions it defines. It switches
// pybind11's generated signatures off, so the signature line that opens each function's text is
// the one users see.
inline constexpr const char* MODULE_DOC =
    R"(Tavik Blur on numpy arrays.

A blur for compositing that respects regions: colour is averaged with Gaussian weights
along rows and columns, in repeated passes, but every pixel's run of neighbours stops at
the first transparent pixel, so colour never bleeds from one opaque region into the next.
Alpha never changes and transparent pixels keep their colour.

blur() renders an image through the effect module exactly as the tavikblur renderer
renders a file of the same pixels; info() tells the effect's parameters.)";

// The defaults in the signature line are plain text, while blur() takes those of amount, repeat,
// bias, legacy and smoothness from what the module reports: when one changes there, this line has
// to be edited too. The alpha argument is still checked for an RGB image, and only then replaced
// by straight.
inline constexpr const char* BLUR_DOC =
    R"(blur(img, amount=5.0, repeat=2, bias='vertical', legacy=False, smoothness=100.0, downsample=1.0, alpha='straight', out=None) -> numpy.ndarray

Blur an image, keeping its transparent gaps: the result has img's shape and dtype.

img: height x width x 4 (RGBA) or height x width x 3 (RGB, fully opaque) numpy array of
    uint8, uint16 (the full range 0..65535) or float32. Views (crops, channel slices) are
    read where they lie. Never modified unless it is also out.
amount: the blur's size in pixels (the effect's Blur Amount).
repeat: how many times the blur runs over the image (Number of Repeat).
bias: 'vertical' or 'horizontal', in any case: which way the blur leans (Bias Direction).
legacy: the effect's older mode, for looks made before the current one (Legacy).
smoothness: the legacy mode's smoothness in percent (Blur Smoothness); the current mode
    does not use it.
downsample: the factor reported to the module, as a host rendering at reduced resolution
    reports it (the image is not resized): above 0 and at most 1, 1 for full resolution.
alpha: 'straight', or 'premultiplied' for colour already multiplied by alpha: colour is
    divided by alpha before the blur and multiplied back after, wherever alpha is finite and
    not 0, as tavikblur does for associated-alpha files (OpenEXR, TIFF). An RGB image has
    no alpha and renders as stored.
out: None for a new array, or a writeable array of img's shape and dtype to write into
    (img itself renders in place); returned.

Ranges and defaults are the effect's own (see info()). Raises TypeError or ValueError,
naming the argument, for an array or value the effect cannot take, and RuntimeError when
the module fails; out is then left as it was. The GIL is released while the module
renders: threads blur at once, each with its own instance of the effect.)";

// Only bias has 'choices', and legacy has neither a range nor choices. The settings downsample,
// alpha and out are absent because they are not among the parameters read from the module.
inline constexpr const char* INFO_DOC = R"(info() -> dict

The effect as the module reports it: its name, its version, and each parameter under the
name blur() gives it, with the module's own name for it, its kind, its range ('min' and
'max') or its 'choices', and its 'default'.)";

}  // namespace tavik::python
