"""The arrays blur() reads and writes: a new array or out=, in place, views of every layout
(crops, channel slices, transposed, reversed), an out= overlapping img, and img left as it was."""
import numpy as np
import pytest
import tavikblur
from conftest import DTYPES, make_image, same_bits

SETTINGS = dict(amount=8, repeat=3)


def expected_of(view):
    return tavikblur.blur(np.ascontiguousarray(view), **SETTINGS)


@pytest.mark.parametrize("dtype", DTYPES, ids=lambda dtype: np.dtype(dtype).name)
def test_result_is_a_new_array_and_img_is_left_as_it_was(dtype):
    image = make_image(dtype, 4)
    before = image.copy()
    result = tavikblur.blur(image, **SETTINGS)
    assert result.dtype == image.dtype and result.shape == image.shape
    assert not np.shares_memory(result, image)
    assert same_bits(image, before)


@pytest.mark.parametrize("channels", [3, 4])
def test_out_is_written_and_returned(channels):
    image = make_image(np.float32, channels)
    out = np.full_like(image, 123.0)
    returned = tavikblur.blur(image, out=out, **SETTINGS)
    assert returned is out
    assert same_bits(out, expected_of(image))


@pytest.mark.parametrize("dtype", DTYPES, ids=lambda dtype: np.dtype(dtype).name)
def test_img_as_its_own_out_renders_in_place(dtype):
    image = make_image(dtype, 4)
    expected = expected_of(image)
    assert tavikblur.blur(image, out=image, **SETTINGS) is image
    assert same_bits(image, expected)


def views():
    """(name, function of a fresh base array giving a view to blur)."""
    return [
        ("crop", lambda base: base[3:30, 5:40, :4]),
        ("every-second-column", lambda base: base[:, ::2, :4]),
        ("channels-of-five", lambda base: base[..., 1:5]),
        ("rgb-of-rgba", lambda base: base[..., :3]),
        ("transposed", lambda base: base[..., :4].transpose(1, 0, 2)),
        ("rows-reversed", lambda base: base[::-1, :, :4]),
        ("channels-reversed", lambda base: base[..., 3::-1]),
        ("fortran-order", lambda base: np.asfortranarray(base[..., :4])),
        ("one-row", lambda base: base[7:8, :, :4]),
        ("one-column", lambda base: base[:, 9:10, :4]),
    ]


@pytest.mark.parametrize("dtype", DTYPES, ids=lambda dtype: np.dtype(dtype).name)
@pytest.mark.parametrize("name,view", views(), ids=[name for name, _ in views()])
def test_views_render_as_their_contiguous_copies(dtype, name, view):
    base = make_image(dtype, 4, height=37, width=47)
    base = np.concatenate([base, base[..., :1]], axis=2)  # five channels, to slice four from
    before = base.copy()
    image = view(base)
    assert same_bits(tavikblur.blur(image, **SETTINGS), expected_of(image))
    assert same_bits(base, before)


@pytest.mark.parametrize("name,view", views(), ids=[name for name, _ in views()])
def test_views_take_the_result_as_out_and_nothing_around_them(name, view):
    image = make_image(np.uint16, 4, height=37, width=47)
    canvas = np.concatenate([image, image[..., :1]], axis=2)
    expected_canvas = canvas.copy()
    out = view(canvas)
    source = np.ascontiguousarray(view(make_image(np.uint16, 5, seed=4, height=37, width=47)))
    view(expected_canvas)[...] = expected_of(source)
    assert tavikblur.blur(source, out=out, **SETTINGS) is out
    assert same_bits(canvas, expected_canvas)


def test_out_overlapping_img_gets_the_blur_of_img_as_it_was():
    canvas = make_image(np.float32, 4, height=30, width=40)
    image, out = canvas[:, :-3], canvas[:, 3:]
    expected = expected_of(image)
    tavikblur.blur(image, out=out, **SETTINGS)
    assert same_bits(out, expected)
