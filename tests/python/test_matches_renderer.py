"""blur() gives the bits `tavikblur render` gives for a file of the same pixels: every dtype, RGB
and RGBA, straight and premultiplied alpha, and the effect's settings."""
from fractions import Fraction

import numpy as np
import pytest
import tavikblur
from conftest import DTYPES, make_image, same_bits


def renderer_options(amount=None, repeat=None, bias=None, legacy=False, smoothness=None,
                     downsample=None):
    options = []
    for name, value in [("--amount", amount), ("--repeat", repeat), ("--bias", bias),
                        ("--smoothness", smoothness)]:
        if value is not None:
            options += [name, str(value)]
    if downsample is not None:
        options += ["--downsample", f"{downsample.numerator}/{downsample.denominator}"]
    return options + (["--legacy"] if legacy else [])


def blur_arguments(settings):
    return {name: float(value) if isinstance(value, Fraction) else value
            for name, value in settings.items() if value is not None}


@pytest.mark.parametrize("alpha", ["straight", "premultiplied"])
@pytest.mark.parametrize("channels", [3, 4])
@pytest.mark.parametrize("dtype", DTYPES, ids=lambda dtype: np.dtype(dtype).name)
def test_each_dtype_and_layout_gives_the_renderers_bits(render_file, dtype, channels, alpha):
    image = make_image(dtype, channels)
    # The renderer renders an RGB file as stored whatever its label; blur() does the same.
    expected = render_file(image, "--alpha-mode", alpha)
    result = tavikblur.blur(image, alpha=alpha)
    assert same_bits(result, expected)
    assert not same_bits(result, image)


SETTINGS = [
    dict(amount=12.5, repeat=3, bias="horizontal"),
    dict(amount=30, repeat=1, bias="Vertical"),
    dict(legacy=True, smoothness=60, amount=7),
    dict(legacy=True, bias="HORIZONTAL", repeat=4),
    dict(amount=9, downsample=Fraction(1, 2)),
    dict(legacy=True, amount=20, downsample=Fraction(1, 3)),
]


@pytest.mark.parametrize("settings", SETTINGS, ids=str)
@pytest.mark.parametrize("dtype", [np.uint8, np.float32], ids=lambda dtype: np.dtype(dtype).name)
def test_settings_give_the_renderers_bits(render_file, dtype, settings):
    image = make_image(dtype, 4, seed=2, height=37, width=53)
    expected = render_file(image, "--alpha-mode", "straight", *renderer_options(**settings))
    assert same_bits(tavikblur.blur(image, **blur_arguments(settings)), expected)


def test_premultiplied_uint16_soft_edges_give_the_renderers_bits(render_file):
    """Colour at most alpha, as associated files hold it, over the full 16-bit range."""
    straight = make_image(np.uint16, 4, seed=3).astype(np.float64) / 65535
    associated = straight.copy()
    associated[..., :3] *= straight[..., 3:]
    image = np.round(associated * 65535).astype(np.uint16)
    expected = render_file(image, "--alpha-mode", "premultiplied", "--amount", "11")
    assert same_bits(tavikblur.blur(image, amount=11, alpha="premultiplied"), expected)
