"""What blur() refuses, and how: a TypeError or ValueError naming the argument, what was given and
what is allowed, with img and out left as they were; and what it accepts besides plain Python
values (numpy scalars, any case)."""
import numpy as np
import pytest
import tavikblur
from conftest import make_image, same_bits

IMAGE = make_image(np.float32, 4, height=9, width=11)

# (argument, value, exception, words the message must hold besides the argument's name)
BAD_IMAGES = [
    ("img", IMAGE.astype(np.float64), TypeError, ["float64", "uint8, uint16, float32"]),
    ("img", np.zeros((9, 11, 4), np.int32), TypeError, ["int32", "uint8, uint16, float32"]),
    ("img", IMAGE > 0.5, TypeError, ["bool", "uint8, uint16, float32"]),
    ("img", IMAGE.astype(">f4"), TypeError, [">f4", "native byte order"]),
    ("img", IMAGE.tolist(), TypeError, ["list", "numpy.ndarray"]),
    ("img", IMAGE[..., 0], ValueError, ["(9, 11)", "(height, width, 4)"]),
    ("img", np.zeros((9, 11, 5), np.float32), ValueError, ["(9, 11, 5)", "(height, width, 3)"]),
    ("img", np.zeros((9, 11, 2), np.float32), ValueError, ["(9, 11, 2)", "(height, width, 4)"]),
    ("img", np.zeros((0, 11, 4), np.float32), ValueError, ["(0, 11, 4)", "at least 1"]),
    ("img", np.zeros((9, 0, 3), np.uint8), ValueError, ["(9, 0, 3)", "at least 1"]),
    ("img", np.zeros((1, 9, 11, 4), np.float32), ValueError, ["(1, 9, 11, 4)", "(height, width"]),
]
BAD_SETTINGS = [
    ("amount", float("nan"), ValueError, ["nan", "1 to 1000"]),
    ("amount", float("inf"), ValueError, ["inf", "1 to 1000"]),
    ("amount", 0.5, ValueError, ["0.5", "1 to 1000"]),
    ("amount", 1000.5, ValueError, ["1000.5", "1 to 1000"]),
    ("amount", "5", TypeError, ["str", "1 to 1000"]),
    ("amount", True, TypeError, ["bool", "1 to 1000"]),
    ("amount", None, TypeError, ["NoneType", "1 to 1000"]),
    ("repeat", 0, ValueError, ["0", "whole number from 1 to 10"]),
    ("repeat", 11, ValueError, ["11", "whole number from 1 to 10"]),
    ("repeat", 2**70, ValueError, [str(2**70), "1 to 10"]),
    ("repeat", 2.0, TypeError, ["float", "whole number from 1 to 10"]),
    ("repeat", "2", TypeError, ["str", "whole number"]),
    ("bias", "diagonal", ValueError, ["'diagonal'", "'vertical', 'horizontal'"]),
    ("bias", 1, TypeError, ["int", "'vertical', 'horizontal'"]),
    ("legacy", 1, TypeError, ["int", "True or False"]),
    ("legacy", "yes", TypeError, ["str", "True or False"]),
    ("smoothness", 0, ValueError, ["0", "1 to 100"]),
    ("smoothness", 100.5, ValueError, ["100.5", "1 to 100"]),
    ("smoothness", float("-inf"), ValueError, ["-inf", "1 to 100"]),
    ("downsample", 0, ValueError, ["0", "above 0 and at most 1"]),
    ("downsample", -0.5, ValueError, ["-0.5", "above 0 and at most 1"]),
    ("downsample", 1.5, ValueError, ["1.5", "above 0 and at most 1"]),
    ("downsample", float("nan"), ValueError, ["nan", "above 0 and at most 1"]),
    ("downsample", 2 ** -0.5, ValueError, [repr(2 ** -0.5), "fraction"]),
    ("alpha", "associated", ValueError, ["'associated'", "'straight', 'premultiplied'"]),
    ("alpha", None, TypeError, ["NoneType", "'straight', 'premultiplied'"]),
]
BAD_OUTS = [
    ("out", np.zeros((9, 11, 3), np.float32), ValueError, ["(9, 11, 3)", "(9, 11, 4)"]),
    ("out", np.zeros((11, 9, 4), np.float32), ValueError, ["(11, 9, 4)", "(9, 11, 4)"]),
    ("out", np.zeros((9, 11, 4), np.float64), TypeError, ["float64", "float32"]),
    ("out", np.zeros((9, 11, 4), np.uint16), TypeError, ["uint16", "float32"]),
    ("out", np.zeros((9, 11, 4), ">f4"), TypeError, [">f4", "float32"]),
    ("out", [[0.0]], TypeError, ["list", "numpy.ndarray"]),
]


def case_id(case):
    argument, value, _, _ = case
    text = repr(value) if not isinstance(value, np.ndarray) else f"{value.dtype}{value.shape}"
    return f"{argument}={text[:40]}"


@pytest.mark.parametrize("case", BAD_IMAGES + BAD_SETTINGS + BAD_OUTS, ids=case_id)
def test_refusals_name_the_argument_the_value_and_what_is_allowed(case):
    argument, value, error, words = case
    image = IMAGE.copy()
    out = np.full_like(IMAGE, 7.0)
    arguments = {"img": image, "out": out, argument: value}
    with pytest.raises(error) as raised:
        tavikblur.blur(**arguments)
    message = str(raised.value)
    assert message.startswith(argument + " "), message
    for word in words:
        assert word in message, message
    assert same_bits(image, IMAGE)
    if argument != "out":
        assert same_bits(out, np.full_like(IMAGE, 7.0))


def test_read_only_out_is_refused_and_left_as_it_was():
    out = np.zeros_like(IMAGE)
    out.flags.writeable = False
    with pytest.raises(ValueError, match="^out is read-only"):
        tavikblur.blur(IMAGE, out=out)
    assert not out.any()


def test_read_only_img_is_read():
    image = IMAGE.copy()
    image.flags.writeable = False
    assert same_bits(tavikblur.blur(image), tavikblur.blur(IMAGE))
    with pytest.raises(ValueError, match="^out is read-only"):
        tavikblur.blur(image, out=image)


def test_numpy_scalars_and_any_case_are_taken_as_their_values():
    expected = tavikblur.blur(IMAGE, amount=7.5, repeat=3, bias="horizontal", legacy=True,
                              smoothness=40.0, downsample=0.5, alpha="premultiplied")
    given = tavikblur.blur(IMAGE, amount=np.float32(7.5), repeat=np.int64(3), bias="HoriZontal",
                           legacy=np.bool_(True), smoothness=np.int16(40),
                           downsample=np.float64(0.5), alpha="Premultiplied")
    assert same_bits(given, expected)


def test_defaults_are_the_effects():
    explicit = tavikblur.blur(IMAGE, amount=5, repeat=2, bias="vertical", legacy=False,
                              smoothness=100, downsample=1, alpha="straight")
    assert same_bits(tavikblur.blur(IMAGE), explicit)
