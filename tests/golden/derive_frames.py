#!/usr/bin/env python3
"""Expected pixels of the golden frames, derived without the module.

Follows the blur's stated arithmetic step by step in single precision: parameter conversion,
copy-in and opacity mask, the radius schedule of each mode, the kernels, the masked passes and the
write-back. Only the Python standard library is used, so that nothing of the module (and no
numerical library of ours) takes part:

- every single-precision operation is done in double precision and rounded to single; for +, -,
  * and / that double rounding is exact (53 >= 2 * 24 + 2);
- expf and powf are correctly rounded: evaluated with `decimal` to 60 significant digits, then
  rounded to single precision exactly (through `fractions`), refusing any value so close to a
  rounding boundary that 60 digits could not decide it.

Usage:
  derive_frames.py            rewrite frames.txt next to this script
  derive_frames.py --check    exit 1 if frames.txt differs from what it would write
  derive_frames.py --taps     print the kernel taps of the pinned radii as C++ hex floats
  derive_frames.py --schedules  print the radius schedules of both modes as C++ table rows
"""

import decimal
import fractions
import math
import pathlib
import struct
import sys

DATA_FILE = pathlib.Path(__file__).with_name("frames.txt")


# ---------------------------------------------------------------------------------------------
# Single precision


def f32(x):
    """Rounds a double to the nearest single-precision value (ties to even)."""
    return struct.unpack("<f", struct.pack("<f", x))[0]


ONE_THIRD = f32(0.33333334)  # the single-precision value nearest 1/3
ONE_HUNDREDTH = f32(0.01)
ONE_SIXTH = f32(0.16666667)

DECIMAL = decimal.Context(prec=60, Emin=-999999, Emax=999999)


def round_exact_to_f32(value):
    """Rounds an exact Fraction to single precision, ties to even, subnormals included."""
    if value == 0:
        return 0.0
    sign = -1.0 if value < 0 else 1.0
    magnitude = abs(value)
    exponent = magnitude.numerator.bit_length() - magnitude.denominator.bit_length()
    if fractions.Fraction(2) ** exponent > magnitude:
        exponent -= 1
    quantum = fractions.Fraction(2) ** (max(exponent, -126) - 23)
    scaled = magnitude / quantum
    whole = math.floor(scaled)
    rest = scaled - whole
    if rest > fractions.Fraction(1, 2) or (rest == fractions.Fraction(1, 2) and whole % 2 == 1):
        whole += 1
    return sign * float(whole * quantum)


def correctly_rounded(decimal_value):
    """A 60-digit approximation of a transcendental result, rounded to single precision."""
    exact = fractions.Fraction(decimal_value)
    rounded = round_exact_to_f32(exact)
    # The 60-digit value is within 1e-58 (relative) of the true one; refuse to guess when a
    # single-precision midpoint lies that close.
    neighbour_gap = abs(fractions.Fraction(rounded) - exact)
    ulp = fractions.Fraction(math.ulp(f32(float(exact)))) if rounded != 0 else None
    if ulp is not None:
        if abs(neighbour_gap - ulp / 2) < abs(exact) * fractions.Fraction(1, 10**55):
            raise ValueError(f"too close to a rounding boundary: {decimal_value}")
    return rounded


def expf(x):
    if x == 0.0:
        return 1.0
    return correctly_rounded(DECIMAL.exp(decimal.Decimal(x)))


def powf(x, y):
    if y == 1.0 or x == 1.0:
        return x if y == 1.0 else 1.0
    return correctly_rounded(DECIMAL.power(decimal.Decimal(x), decimal.Decimal(y)))


def int_to_f32(i):
    return f32(float(i))


def trunc(x):
    return int(x)


# ---------------------------------------------------------------------------------------------
# Kernels


def current_kernel(r, radius):
    s = f32(r * ONE_THIRD)
    c = f32(-1.0 / f32(f32(s * s) * 2.0))
    return [expf(f32(int_to_f32(j * j) * c)) for j in range(radius + 1)]


def symmetric_kernel(k, sigma):
    taps = [0.0] * (2 * k + 1)
    taps[k] = 1.0
    if k < 1:
        return taps
    a = f32(1.0 / f32(f32(sigma * sigma) * 2.0))
    for i in range(1, k + 1):
        w = expf(-f32(int_to_f32(i * i) * a))
        taps[k + i] = w
        taps[k - i] = w
    return taps


# ---------------------------------------------------------------------------------------------
# Schedules


def downsample_factor(numerator, denominator):
    return f32(int_to_f32(numerator) / int_to_f32(denominator))


def square_and_multiply(ratio, exponent):
    z, x, e = 1.0, ratio, exponent
    while e > 0:
        if e % 2 == 1:
            z = f32(z * x)
        e //= 2
        if e == 0:
            break
        x = f32(x * x)
    return z


def current_schedule(amount, repeat, ds):
    """(r, radius) of each repetition that runs, or [] when the frame is left as copied."""
    if amount == 0.0 or math.isnan(amount):
        return []
    amount = f32(ds * amount)
    ratio = 1.0
    if repeat >= 2:
        ratio = powf(f32(3.0 / amount), f32(1.0 / int_to_f32(repeat - 1)))
    repetitions = []
    for i in range(repeat):
        r = f32(square_and_multiply(ratio, i) * amount)
        radius = trunc(r)
        if radius == 0:
            break
        repetitions.append((r, radius))
    return repetitions


def legacy_schedule(amount, smoothness, repeat, bias, ds):
    """K and the sigma of each repetition."""
    k = trunc(f32(amount * ds))
    h = f32(f32(f32(f32(amount * smoothness) * ONE_HUNDREDTH) * amount) * ONE_THIRD)
    sigmas = []
    if bias in (1, 2) and repeat >= 1:
        h = f32(h * ds)
        sigmas = [f32(h / int_to_f32(j)) for j in range(1, repeat + 1)]
    return k, sigmas


# ---------------------------------------------------------------------------------------------
# Masked passes over a plane: plane[p] = [red, green, blue], mask[p] = 0 or 1


def line(width, height, along_rows, fixed):
    """Pixel indices of one row (along_rows) or one column, in walk order."""
    if along_rows:
        return [fixed * width + x for x in range(width)]
    return [y * width + fixed for y in range(height)]


def walks(mask, pixels, pos, reach):
    """The two walks from pixels[pos]: (offset, pixel) backward from offset 0, then forward
    from offset 1, each ending at the image's edge, at reach, or before a transparent pixel."""
    n = len(pixels)
    visited = []
    for direction, first in ((-1, 0), (1, 1)):
        for distance in range(first, reach + 1):
            at = pos + direction * distance
            if at < 0 or at >= n or not mask[pixels[at]]:
                break
            visited.append((direction * distance, pixels[at]))
    return visited


def current_pass(mask, source, taps, radius, width, height, along_rows):
    destination = [None] * (width * height)
    for fixed in range(height if along_rows else width):
        pixels = line(width, height, along_rows, fixed)
        for pos, p in enumerate(pixels):
            if not mask[p]:
                destination[p] = list(source[p])
                continue
            w_total, sums = 0.0, [0.0, 0.0, 0.0]
            for offset, q in walks(mask, pixels, pos, radius):
                weight = taps[abs(offset)]
                w_total = f32(w_total + weight)
                sums = [f32(s + f32(weight * v)) for s, v in zip(sums, source[q])]
            f = f32(1.0 / w_total) if w_total != 0.0 else 0.0
            destination[p] = [f32(f * s) for s in sums]
    return destination


def differs(a, b):
    return a < b or a > b  # a comparison with NaN is no difference


def legacy_pass(mask, source, taps, k, width, height, along_rows):
    destination = [None] * (width * height)
    for fixed in range(height if along_rows else width):
        pixels = line(width, height, along_rows, fixed)
        for pos, p in enumerate(pixels):
            if not mask[p]:
                destination[p] = list(source[p])
                continue
            w_total, sums = 0.0, [0.0, 0.0, 0.0]
            uniform, last = True, source[p]
            for offset, q in walks(mask, pixels, pos, k):
                w = taps[k + offset]
                w_total = f32(w_total + w)
                sums = [f32(s + f32(w * v)) for s, v in zip(sums, source[q])]
                if any(differs(a, b) for a, b in zip(source[q], last)):
                    uniform = False
                last = source[q]
            if uniform:
                destination[p] = list(source[p])
            else:
                f = f32(1.0 / w_total)
                destination[p] = [f32(f * s) for s in sums]
    return destination


# ---------------------------------------------------------------------------------------------
# Whole frames


class Frame:
    """One rendered frame: the parameters as the host holds them and the input pixels."""

    def __init__(self, name, depth, width, height, amount, smoothness_fixed, repeat, bias,
                 legacy, downsample=(1, 1), seed=1):
        self.name = name
        self.depth = depth
        self.width = width
        self.height = height
        self.amount = amount
        self.smoothness_fixed = smoothness_fixed
        self.repeat = repeat
        self.bias = bias
        self.legacy = legacy
        self.downsample = downsample
        self.input = make_input(depth, width, height, seed)


def make_input(depth, width, height, seed):
    """[alpha, red, green, blue] per pixel, row by row: noise with a flat block, and transparent
    gaps that cut rows and columns differently."""
    state = seed
    opaque = {8: 255, 16: 32768, 32: 1.0}[depth]
    transparent_alphas = [0.0, -0.0, math.nan] if depth == 32 else [0]
    pixels = []
    gaps = 0
    for y in range(height):
        for x in range(width):
            colour = []
            for _ in range(3):
                state = (state * 1103515245 + 12345) % 2**31
                if depth == 8:
                    colour.append(state % 256)
                elif depth == 16:
                    colour.append(state % 32769)
                else:
                    colour.append(f32((state % 2001) / 1000.0 - 0.25))
            if x >= width - 3 and y < 3:
                colour = [{8: 200, 16: 25000, 32: f32(0.7)}[depth]] * 3
            gap = (x == width // 2 and y != height - 1) or (y == height // 3 and x < width // 3) \
                or (x, y) in ((1, height - 2), (width - 1, 0))
            if gap:
                alpha = transparent_alphas[gaps % len(transparent_alphas)]
                gaps += 1
            elif depth == 32 and (x + y) % 5 == 0:
                alpha = f32(0.5)
            else:
                alpha = opaque
            pixels.append([alpha] + colour)
    return pixels


def opacity(depth, alpha):
    if depth == 32:
        return 0 if alpha == 0.0 or math.isnan(alpha) else 1
    return 1 if alpha != 0 else 0


def render(frame):
    """The frame's output colour, [red, green, blue] per pixel, in the depth's own type."""
    width, height = frame.width, frame.height
    plane = [[float(c) for c in px[1:]] for px in frame.input]
    mask = [opacity(frame.depth, px[0]) for px in frame.input]
    amount = f32(frame.amount)
    smoothness = int_to_f32(frame.smoothness_fixed >> 16)
    ds = downsample_factor(*frame.downsample)
    order = {1: (True, False), 2: (False, True)}.get(frame.bias)

    if frame.legacy:
        k, sigmas = legacy_schedule(amount, smoothness, frame.repeat, frame.bias, ds)
        for sigma in sigmas:
            taps = symmetric_kernel(k, sigma)
            for along_rows in order:
                plane = legacy_pass(mask, plane, taps, k, width, height, along_rows)
    else:
        for r, radius in current_schedule(amount, frame.repeat, ds) if order else []:
            taps = current_kernel(r, radius)
            for along_rows in order:
                plane = current_pass(mask, plane, taps, radius, width, height, along_rows)

    if frame.depth == 32:
        return plane
    bits = (1 << frame.depth) - 1
    return [[math.floor(f32(v + 0.5)) & bits for v in px] for px in plane]


FIXED_ONE = 1 << 16

FRAMES = [
    Frame("Current8Defaults", 8, 16, 12, 5.0, 100 * FIXED_ONE, 2, 1, 0, seed=11),
    Frame("Current8Horizontal", 8, 16, 12, 5.0, 100 * FIXED_ONE, 2, 2, 0, seed=11),
    Frame("Current8HalfDownsample", 8, 7, 5, 10.0, 100 * FIXED_ONE, 2, 1, 0, (1, 2), seed=12),
    Frame("Current8RisingRadii", 8, 9, 7, 1.5, 100 * FIXED_ONE, 2, 2, 0, seed=13),
    Frame("Current16ThreeRepeats", 16, 16, 12, 10.0, 100 * FIXED_ONE, 3, 2, 0, seed=14),
    Frame("Current16SingleRepeat", 16, 11, 8, 7.0, 100 * FIXED_ONE, 1, 1, 0, seed=15),
    Frame("CurrentFloatFourRepeats", 32, 9, 7, 2.5, 100 * FIXED_ONE, 4, 1, 0, seed=16),
    Frame("CurrentFloatWiderThanFrame", 32, 16, 12, 20.0, 100 * FIXED_ONE, 3, 2, 0, seed=17),
    Frame("Legacy8Defaults", 8, 16, 12, 5.0, 100 * FIXED_ONE, 2, 1, 1, seed=21),
    Frame("Legacy8Horizontal", 8, 16, 12, 5.0, 100 * FIXED_ONE, 2, 2, 1, seed=21),
    Frame("Legacy16FractionalSmoothness", 16, 16, 12, 3.0, 37 * FIXED_ONE + FIXED_ONE // 2, 1, 2,
          1, seed=22),
    Frame("Legacy16HalfDownsample", 16, 9, 7, 6.0, 100 * FIXED_ONE, 2, 2, 1, (1, 2), seed=23),
    Frame("LegacyFloatThreeRepeats", 32, 9, 7, 4.0, 60 * FIXED_ONE, 3, 1, 1, seed=24),
    Frame("LegacyFloatTinySpread", 32, 7, 5, 2.0, 1 * FIXED_ONE, 2, 2, 1, seed=25),
    Frame("LegacyFloatAmountTen", 32, 16, 12, 10.0, 100 * FIXED_ONE, 3, 1, 1, seed=26),
]


def format_value(depth, value):
    if depth != 32:
        return str(value)
    return "nan" if math.isnan(value) else value.hex()


def data_text():
    out = [
        "# Golden frames: parameters, input pixels (alpha red green blue) and expected output",
        "# colour (red green blue), one image row per line. Written by derive_frames.py; the",
        "# module takes no part in it. Float values are C hexadecimal floats.",
    ]
    for frame in FRAMES:
        out.append(
            f"frame {frame.name} depth {frame.depth} size {frame.width} {frame.height} "
            f"amount {frame.amount!r} smoothness_fixed {frame.smoothness_fixed} "
            f"repeat {frame.repeat} bias {frame.bias} legacy {frame.legacy} "
            f"downsample {frame.downsample[0]} {frame.downsample[1]}")
        for title, pixels in (("input", frame.input), ("expected", render(frame))):
            out.append(title)
            for y in range(frame.height):
                row = pixels[y * frame.width:(y + 1) * frame.width]
                out.append("  ".join(" ".join(format_value(frame.depth, v) for v in px)
                                     for px in row))
        out.append("end")
    return "\n".join(out) + "\n"


# ---------------------------------------------------------------------------------------------
# Kernel taps of the pinned radii


def taps_text():
    out = []
    ds = 1.0
    for amount, repeat in ((5.0, 2), (10.0, 3), (3.0, 2), (1.0, 1)):
        for r, radius in current_schedule(amount, repeat, ds):
            taps = ", ".join(c_hex(t) for t in current_kernel(r, radius))
            out.append(f"current amount {amount} repeat {repeat}: r {c_hex(r)} radius {radius}:"
                       f" {{{taps}}}")
        k, sigmas = legacy_schedule(amount, 100.0, repeat, 1, ds)
        for j, sigma in enumerate(sigmas, start=1):
            taps = symmetric_kernel(k, sigma)[k:]
            out.append(f"legacy amount {amount} repeat {repeat}: K {k} sigma {j} {c_hex(sigma)}:"
                       f" {{{', '.join(c_hex(t) for t in taps)}}}")
    return "\n".join(out) + "\n"


def c_hex(value):
    """A single-precision value as the shortest C hexadecimal float literal."""
    if value == 1.0:
        return "1.0f"
    assert 0.0 < value and value >= 2.0**-126, "normal positive values only"
    mantissa, exponent = math.frexp(value)  # value = mantissa * 2^exponent, 0.5 <= |m| < 1
    bits = int(mantissa * 2**24)  # 24 significant bits, exact for a single-precision value
    exponent -= 1
    fraction = (bits - (1 << 23)) << 1  # 23 fraction bits as 24, six hex digits
    digits = f"{fraction:06x}".rstrip("0") or "0"
    return f"0x1.{digits}p{exponent}f"


CURRENT_SCHEDULES = [  # amount, repeat count, downsample
    (5.0, 2, (1, 1)), (10.0, 3, (1, 1)), (2.5, 4, (1, 1)), (1.5, 2, (1, 1)), (20.0, 3, (1, 1)),
    (7.0, 10, (1, 1)), (1000.0, 10, (1, 1)), (37.5, 6, (1, 1)), (10.0, 3, (1, 2)),
    (3.7, 5, (1, 3)),
]
LEGACY_SCHEDULES = [  # amount, smoothness, repeat count, downsample
    (5.0, 100.0, 2, (1, 1)), (10.0, 100.0, 3, (1, 1)), (4.0, 60.0, 3, (1, 1)),
    (3.0, 37.0, 1, (1, 1)), (6.0, 100.0, 2, (1, 2)), (2.0, 1.0, 2, (1, 1)),
    (777.0, 43.0, 4, (2, 3)),
]


def schedules_text():
    out = []
    for amount, repeat, downsample in CURRENT_SCHEDULES:
        reps = current_schedule(f32(amount), repeat, downsample_factor(*downsample))
        out.append(f"{{{c_hex(f32(amount))}, {repeat}, {downsample[0]}, {downsample[1]}, "
                   f"{{{', '.join(f'{{{c_hex(r)}, {radius}}}' for r, radius in reps)}}}}},")
    for amount, smoothness, repeat, downsample in LEGACY_SCHEDULES:
        k, sigmas = legacy_schedule(f32(amount), smoothness, repeat, 1,
                                    downsample_factor(*downsample))
        out.append(f"{{{c_hex(f32(amount))}, {c_hex(smoothness)}, {repeat}, {downsample[0]}, "
                   f"{downsample[1]}, {k}, {{{', '.join(c_hex(s) for s in sigmas)}}}}},")
    return "\n".join(out) + "\n"


def main(argv):
    if "--schedules" in argv:
        sys.stdout.write(schedules_text())
        return 0
    if "--taps" in argv:
        sys.stdout.write(taps_text())
        return 0
    text = data_text()
    if "--check" in argv:
        same = DATA_FILE.read_text() == text
        print("frames.txt is up to date" if same else "frames.txt differs from the derivation")
        return 0 if same else 1
    DATA_FILE.write_text(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
