"""What the effect leaves alone comes back as it went in, bit for bit: alpha, the colour of
transparent pixels, and the colour of opaque pixels with no opaque neighbour, whose blur is
themselves. For uint16 this holds over the full 0..65535 range, although the host's 16-bit scale
has only 32769 levels."""
import numpy as np
import pytest
import tavikblur
from conftest import DTYPES, same_bits


def checkerboard(dtype, rng, height=256, width=256):
    """Opaque pixels (alpha from 1 to the top, colour over the whole range) on one colour of a
    checkerboard, transparent pixels of any colour on the other: no opaque pixel has an opaque
    neighbour in its row or column."""
    dtype = np.dtype(dtype)
    top = 1.0 if dtype == np.float32 else np.iinfo(dtype).max
    if dtype == np.float32:
        image = rng.uniform(0, 1, (height, width, 4)).astype(np.float32)
        image[..., 3] = rng.uniform(0.01, 1, (height, width))
    else:
        image = rng.integers(0, top, (height, width, 4), endpoint=True, dtype=dtype)
        image[..., 3] = rng.integers(1, top, (height, width), endpoint=True, dtype=dtype)
    gaps = (np.indices((height, width)).sum(axis=0) % 2).astype(bool)
    image[gaps, 3] = 0
    return image


@pytest.mark.parametrize("alpha", ["straight", "premultiplied"])
@pytest.mark.parametrize("dtype", DTYPES, ids=lambda dtype: np.dtype(dtype).name)
def test_isolated_and_transparent_pixels_come_back_unchanged(dtype, alpha):
    image = checkerboard(dtype, np.random.default_rng(7))
    if np.dtype(dtype) == np.uint16:
        # Every 16-bit value, in each colour channel and in alpha's opaque range.
        values = np.arange(65536, dtype=np.uint16).reshape(256, 256)
        for channel in range(3):
            image[..., channel] = np.roll(values, 97 * channel)
        image[..., 3] = np.where(image[..., 3] == 0, 0, np.maximum(values, 1))
    result = tavikblur.blur(image, amount=40, repeat=3, alpha=alpha)
    if alpha == "premultiplied" and np.dtype(dtype) == np.float32:
        # Float colour divided by alpha and multiplied back may differ in its last bit; integer
        # samples round back to their own value. Transparent pixels and alpha are untouched.
        gaps = image[..., 3] == 0
        assert same_bits(result[gaps], image[gaps])
        assert same_bits(result[..., 3], image[..., 3])
    else:
        assert same_bits(result, image)


def test_uint16_alpha_keeps_every_value():
    rng = np.random.default_rng(8)
    image = rng.integers(0, 65535, (256, 256, 4), endpoint=True, dtype=np.uint16)
    image[..., 3] = np.arange(65536, dtype=np.uint16).reshape(256, 256)
    result = tavikblur.blur(image, amount=6)
    assert np.array_equal(result[..., 3], image[..., 3])
    assert not np.array_equal(result[..., :3], image[..., :3])


def test_premultiplied_pixels_the_module_treats_as_transparent_keep_their_bits():
    """Alpha 0, -0 and NaN: nothing divides or multiplies their colour, whatever it holds."""
    rng = np.random.default_rng(9)
    image = rng.uniform(0, 1, (16, 16, 4)).astype(np.float32)
    image[..., 3] = 1
    transparent = {(2, 3): 0.0, (5, 5): -0.0, (9, 12): np.nan, (12, 1): 0.0}
    colours = [np.nan, -np.inf, 7.5, -0.0]
    for (y, x), alpha in transparent.items():
        image[y, x] = [colours[y % 4], 1e-40, -3.0, alpha]
    result = tavikblur.blur(image, amount=3, alpha="premultiplied")
    for y, x in transparent:
        assert same_bits(result[y, x], image[y, x]), (y, x)
    assert same_bits(result[..., 3], image[..., 3])
