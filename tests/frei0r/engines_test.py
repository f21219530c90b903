"""tavikblur.so inside the real engines: ffmpeg, melt (a clip and a saved .mlt project) and
gst-launch-1.0, each finding the plug-in through FREI0R_PATH, against `tavikblur render` of the same
frames at the same settings, byte for byte. Two GStreamer branches render at once on two streaming
threads with different settings, each to the bits it gives alone.

The host's value for each setting is worked here from the mapping the README documents, not by the
plug-in: amount = 1 + 999 x (kept in steps of 1/65536 pixel), repeat = 1 + round(9 x), bias
Vertical below 0.5, smoothness = 1 + 99 x.

Usage: /usr/bin/python3 engines_test.py TAVIKBLUR PLUGIN_DIR WORK_DIR
"""

import os
import shutil
import subprocess
import sys

import numpy as np
import OpenImageIO as oiio

TAVIKBLUR, PLUGIN_DIR, WORK = sys.argv[1:4]

# Settings as the host's doubles; the renderer's options are worked from them below.
SETTINGS = {
    "defaults": {"amount": 4 / 999, "repeat": 1 / 9, "bias": 0.0, "legacy": False,
                 "smoothness": 1.0},
    "legacy": {"amount": 0.0123, "repeat": 0.34, "bias": 1.0, "legacy": True,
               "smoothness": 0.6},
    # Outside [0, 1]: clamped to the effect's range as the host's sliders are.
    "clamped": {"amount": 7.5, "repeat": -2.0, "bias": 3.0, "legacy": False,
                "smoothness": -1.0},
}


def renderer_options(s):
    clamp = lambda v: min(max(v, 0.0), 1.0)
    amount = round((1 + clamp(s["amount"]) * 999) * 65536) / 65536
    repeat = 1 + int(np.floor(clamp(s["repeat"]) * 9 + 0.5))
    options = ["--amount", repr(amount), "--repeat", str(repeat),
               "--bias", "horizontal" if clamp(s["bias"]) >= 0.5 else "vertical"]
    if s["legacy"]:
        options += ["--legacy", "--smoothness", repr(1 + clamp(s["smoothness"]) * 99)]
    return options


def frames():
    """Opaque, masked (regions parted by transparent gaps) and fully transparent frames, at a
    width that is a multiple of 16 and one that is not."""
    rng = np.random.default_rng(27)
    for width, height in [(64, 48), (50, 30)]:
        colour = rng.integers(0, 256, (height, width, 4), dtype=np.uint8)
        opaque = colour.copy()
        opaque[:, :, 3] = 255
        masked = opaque.copy()
        masked[:, width // 3:width // 3 + 2, 3] = 0
        masked[height // 2, :, 3] = 0
        masked[4:9, 5:12, 3] = rng.integers(1, 255, (5, 7), dtype=np.uint8)
        transparent = colour.copy()
        transparent[:, :, 3] = 0
        for kind, pixels in [("opaque", opaque), ("masked", masked),
                             ("transparent", transparent)]:
            yield f"{kind}{width}x{height}", pixels


def write_png(path, pixels):
    out = oiio.ImageOutput.create(path)
    out.open(path, oiio.ImageSpec(pixels.shape[1], pixels.shape[0], 4, "uint8"))
    out.write_image(pixels)
    out.close()


def read_png(path):
    buf = oiio.ImageBuf(path)
    if buf.has_error:
        raise RuntimeError(f"{path}: {buf.geterror()}")
    return buf.get_pixels(oiio.UINT8)


def run(command, **kwargs):
    result = subprocess.run(command, capture_output=True, text=True, **kwargs)
    if result.returncode != 0:
        raise RuntimeError(f"{command[0]} exited {result.returncode}: {result.stderr.strip()}")
    return result


def profile(path, width, height):
    with open(path, "w") as out:
        out.write(f"description={width}x{height}\nframe_rate_num=25\nframe_rate_den=1\n"
                  f"width={width}\nheight={height}\nprogressive=1\nsample_aspect_num=1\n"
                  f"sample_aspect_den=1\ndisplay_aspect_num={width}\n"
                  f"display_aspect_den={height}\ncolorspace=709\n")


def ffmpeg(source, target, s, width):
    params = "|".join([repr(s["amount"]), repr(s["repeat"]), repr(s["bias"]),
                       "y" if s["legacy"] else "n", repr(s["smoothness"])])
    chain = f"frei0r=tavikblur:{params}"
    if width % 16 != 0:
        # ffmpeg 5.1 hands frei0r its frames' memory without their row stride, which it pads to a
        # multiple of 64 bytes: transparent columns up to a multiple of 16 pixels make the rows
        # contiguous, and since the blur stops at transparent pixels as at the frame's edge, the
        # frame cropped back is the one a correct host gives.
        chain = (f"format=rgba,pad=w=ceil(iw/16)*16:h=ih:x=0:y=0:color=black@0,{chain},"
                 f"crop={width}:ih:0:0")
    run(["ffmpeg", "-nostdin", "-v", "error", "-y", "-i", source, "-vf", chain,
         "-pix_fmt", "rgba", target])


MLT_NAMES = ["Blur Amount", "Number of Repeat", "Bias Direction", "Legacy", "Blur Smoothness"]


def mlt_values(s):
    return [repr(s["amount"]), repr(s["repeat"]), repr(s["bias"]),
            "1" if s["legacy"] else "0", repr(s["smoothness"])]


def melt_clip(source, target, s, width, height):
    profile_path = os.path.join(WORK, f"profile{width}x{height}")
    profile(profile_path, width, height)
    # Parameters by index on the command line.
    params = [f"{i}={v}" for i, v in enumerate(mlt_values(s))]
    run(["melt", "-silent", "-profile", profile_path, f"pixbuf:{source}", "out=0",
         "-attach", "frei0r.tavikblur", *params,
         "-consumer", f"avformat:{target}", "vcodec=png", "pix_fmt=rgba"])


def melt_project(source, target, s, width, height):
    # Saved as an editor saves it: parameters by name.
    project = os.path.join(WORK, "project.mlt")
    properties = "\n".join(f'      <property name="{name}">{value}</property>'
                           for name, value in zip(MLT_NAMES, mlt_values(s)))
    with open(project, "w") as out:
        out.write(f"""<?xml version="1.0" encoding="utf-8"?>
<mlt>
  <profile width="{width}" height="{height}" frame_rate_num="25" frame_rate_den="1"
           progressive="1" sample_aspect_num="1" sample_aspect_den="1"
           display_aspect_num="{width}" display_aspect_den="{height}" colorspace="709"/>
  <producer id="frame" in="0" out="0">
    <property name="resource">{source}</property>
    <property name="mlt_service">pixbuf</property>
    <filter id="blur">
      <property name="mlt_service">frei0r.tavikblur</property>
{properties}
    </filter>
  </producer>
</mlt>
""")
    run(["melt", "-silent", project, "-consumer", f"avformat:{target}", "vcodec=png",
         "pix_fmt=rgba"])


def gst_properties(s):
    return [f"blur-amount={s['amount']!r}", f"number-of-repeat={s['repeat']!r}",
            f"bias-direction={s['bias']!r}", f"legacy={'true' if s['legacy'] else 'false'}",
            f"blur-smoothness={s['smoothness']!r}"]


def gst(source, target, s):
    run(["gst-launch-1.0", "-q", "filesrc", f"location={source}", "!", "pngdec", "!",
         "videoconvert", "!", "video/x-raw,format=RGBA", "!", "frei0r-filter-tavikblur",
         *gst_properties(s), "!", "pngenc", "!", "filesink", f"location={target}"])


def melt_output(pattern):
    # MLT's avformat consumer numbers the frames it writes from 1.
    return pattern.replace("%d", "1")


def main():
    shutil.rmtree(WORK, ignore_errors=True)
    os.makedirs(WORK)
    os.environ["FREI0R_PATH"] = PLUGIN_DIR
    # A registry of this run's own, so GStreamer scans the plug-in as built now.
    os.environ["GST_REGISTRY"] = os.path.join(WORK, "gst-registry.bin")
    failures = []
    checked = 0
    inputs = []
    for name, pixels in frames():
        height, width = pixels.shape[:2]
        source = os.path.join(WORK, f"{name}.png")
        write_png(source, pixels)
        inputs.append((name, source, width, height))
        for setting, s in SETTINGS.items():
            reference = os.path.join(WORK, f"{name}-{setting}-tavikblur.png")
            run([TAVIKBLUR, "render", source, reference, "-q", *renderer_options(s)])
            expected = read_png(reference)
            engines = {
                "ffmpeg": lambda out: ffmpeg(source, out, s, width),
                "melt": lambda out: melt_clip(source, out.replace("1.png", "%d.png"), s, width,
                                              height),
                "melt project": lambda out: melt_project(
                    source, out.replace("1.png", "%d.png"), s, width, height),
                "gst-launch-1.0": lambda out: gst(source, out, s),
            }
            if setting == "clamped":
                # GStreamer's properties hold [0, 1] themselves: the plug-in never sees the rest.
                del engines["gst-launch-1.0"]
            for engine, render in engines.items():
                target = os.path.join(WORK, f"{name}-{setting}-{engine.replace(' ', '-')}1.png")
                try:
                    render(target)
                    got = read_png(target)
                except RuntimeError as error:
                    failures.append(f"{name} {setting} {engine}: {error}")
                    continue
                checked += 1
                if got.shape != expected.shape or not np.array_equal(got, expected):
                    differing = (np.count_nonzero(np.any(got != expected, axis=2))
                                 if got.shape == expected.shape else "all")
                    failures.append(f"{name} {setting} {engine}: {differing} pixels differ "
                                    f"from tavikblur render")
    checked += two_threads(inputs)
    for failure in failures:
        print("FAIL", failure)
    print(f"{checked} renders compared, {len(failures)} failed")
    return 1 if failures else 0


def two_threads(inputs):
    """One pipeline, two instances: a tee feeds two queues, each its own streaming thread, each
    with an instance of other settings, through a sequence of frames of one size."""
    sequence = [source for name, source, width, height in inputs if width == 64]
    for index, source in enumerate(sequence):
        shutil.copy(source, os.path.join(WORK, f"seq{index}.png"))
    first, second = SETTINGS["defaults"], SETTINGS["legacy"]
    branch = lambda s, out: ["t.", "!", "queue", "!", "frei0r-filter-tavikblur",
                             *gst_properties(s), "!", "pngenc", "!", "multifilesink",
                             f"location={os.path.join(WORK, out)}"]
    run(["gst-launch-1.0", "-q", "multifilesrc",
         f"location={os.path.join(WORK, 'seq%d.png')}", "index=0",
         f"stop-index={len(sequence) - 1}", "caps=image/png,framerate=25/1", "!", "pngdec", "!",
         "videoconvert", "!", "video/x-raw,format=RGBA", "!", "tee", "name=t",
         *branch(first, "first%d.png"), *branch(second, "second%d.png")])
    compared = 0
    for index, source in enumerate(sequence):
        for s, out in [(first, "first"), (second, "second")]:
            reference = os.path.join(WORK, f"thread-{out}{index}-tavikblur.png")
            run([TAVIKBLUR, "render", source, reference, "-q", *renderer_options(s)])
            got = read_png(os.path.join(WORK, f"{out}{index}.png"))
            if not np.array_equal(got, read_png(reference)):
                raise RuntimeError(f"two threads: frame {index} of the {out} branch differs")
            compared += 1
    return compared


if __name__ == "__main__":
    sys.exit(main())
