"""What the tavikblur module's tests share: the renderer its results are held to (TAVIKBLUR names
it), images written to files and read back with OpenImageIO, and the test images."""
import os
import subprocess

import numpy as np
import OpenImageIO as oiio
import pytest

FILE_TYPES = {np.dtype(np.uint8): "uint8", np.dtype(np.uint16): "uint16",
              np.dtype(np.float32): "float"}
DTYPES = [np.uint8, np.uint16, np.float32]


def write_image(path, pixels):
    height, width, channels = pixels.shape
    buf = oiio.ImageBuf(oiio.ImageSpec(width, height, channels, FILE_TYPES[pixels.dtype]))
    assert buf.set_pixels(oiio.ROI(), np.ascontiguousarray(pixels)), buf.geterror()
    assert buf.write(str(path)), buf.geterror()


def read_image(path, dtype):
    buf = oiio.ImageBuf(str(path))
    pixels = buf.get_pixels(FILE_TYPES[np.dtype(dtype)])
    assert pixels is not None, buf.geterror()
    return pixels


@pytest.fixture
def render_file(tmp_path):
    """Renders pixels as `tavikblur render` renders a TIFF file holding them, with the options
    given, and answers the pixels of the file it writes."""
    renderer = os.environ["TAVIKBLUR"]

    def render(pixels, *options):
        source, result = tmp_path / "in.tif", tmp_path / "out.tif"
        write_image(source, pixels)
        run = subprocess.run([renderer, "render", str(source), str(result), "-q", *options],
                             capture_output=True, text=True)
        assert run.returncode == 0, run.stderr
        return read_image(result, pixels.dtype)

    return render


def same_bits(first, second):
    """Equal bit for bit, NaN payloads and the sign of zero included."""
    if first.dtype != second.dtype or first.shape != second.shape:
        return False
    if first.dtype == np.float32:
        return np.array_equal(first.view(np.uint32), second.view(np.uint32))
    return np.array_equal(first, second)


def make_image(dtype, channels, seed=1, height=29, width=41):
    """Random colour over the dtype's whole range; with alpha, opaque regions parted by transparent
    gaps (a column, a block), soft alpha in places, and for float32 the values a float file may
    hold: NaN, infinities, -0, subnormals, colour above 1 and below 0, and alpha -0 and NaN."""
    rng = np.random.default_rng(seed)
    dtype = np.dtype(dtype)
    if dtype == np.float32:
        image = rng.uniform(-0.25, 1.5, (height, width, channels)).astype(np.float32)
        opaque = np.float32(1.0)
        specials = [np.nan, np.inf, -np.inf, -0.0, 1e-40]
        for i, value in enumerate(specials):
            image[(3 + 2 * i) % height, (5 + 3 * i) % width, i % 3] = value
    else:
        top = np.iinfo(dtype).max
        image = rng.integers(0, top, (height, width, channels), endpoint=True, dtype=dtype)
        image[0, 0, :3], image[1, 1, :3] = 0, top
        opaque = dtype.type(top)
    if channels == 4:
        alpha = np.full((height, width), opaque, dtype=dtype)
        alpha[:, width // 2] = 0
        alpha[5:12, 4:15] = 0
        soft = rng.random((height, width)) < 0.2
        alpha[soft] = (rng.random(np.count_nonzero(soft)) * opaque).astype(dtype)
        if dtype == np.float32:
            for i, value in enumerate([-0.0, np.nan, 0.5]):
                alpha[(20 + i) % height, (3 + 4 * i) % width] = value
        image[..., 3] = alpha
    return image
