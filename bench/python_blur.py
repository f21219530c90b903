#!/usr/bin/env python3
"""tavikblur.blur() of a 1920x1080 float32 RGBA frame at the effect's defaults, beside the same
frame through the frame runner in C++ (tavik_runner_bench, a frame in its own memory into an
output allocated once). blur(img, out=out) renders as the C++ program does: its cost beyond it is
the module's Python side alone (target: at most 1.1 times). blur(img) also allocates its result,
whose pages the kernel maps on first touch; that figure is printed beside.

The two take turns, ROUNDS times (3 by default); each figure is the median of its turns.

Usage: python_blur.py RUNNER_BENCH [ROUNDS]    (scripts/bench-python.sh runs it)"""
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

import numpy as np
import tavikblur

WIDTH, HEIGHT, TURNS, TARGET = 1920, 1080, 5, 1.1


def bench_frame():
    """Random colour; about 30% of the pixels transparent, in rectangles."""
    rng = np.random.default_rng(1)
    frame = rng.random((HEIGHT, WIDTH, 4), dtype=np.float32)
    frame[..., 3] = 1
    while np.count_nonzero(frame[..., 3] == 0) < 0.3 * WIDTH * HEIGHT:
        y, x = rng.integers(0, HEIGHT), rng.integers(0, WIDTH)
        frame[y:y + rng.integers(4, 60), x:x + rng.integers(4, 120), 3] = 0
    return frame


def runner_ms(runner_bench, path):
    environment = dict(os.environ, TAVIK_BENCH_FRAME=path, TAVIK_BENCH_WIDTH=str(WIDTH),
                       TAVIK_BENCH_HEIGHT=str(HEIGHT))
    run = subprocess.run([runner_bench, f"--benchmark_repetitions={TURNS}",
                          "--benchmark_format=json"], env=environment, check=True,
                         capture_output=True, text=True)
    runs = json.loads(run.stdout)["benchmarks"]
    return statistics.median(r["real_time"] for r in runs if r.get("run_type") == "iteration")


def blur_ms(frame, out):
    times = []
    for _ in range(TURNS):
        start = time.perf_counter()
        tavikblur.blur(frame, out=out)
        times.append((time.perf_counter() - start) * 1000)
    return statistics.median(times)


def main(runner_bench, rounds=3):
    frame = bench_frame()
    out = np.empty_like(frame)
    tavikblur.blur(frame, out=out)  # the instance set up and its memory pooled, as in C++
    cpp, into_out, new_array = [], [], []
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "frame.raw")
        frame.tofile(path)
        for _ in range(int(rounds)):
            cpp.append(runner_ms(runner_bench, path))
            into_out.append(blur_ms(frame, out))
            new_array.append(blur_ms(frame, None))
    cpp_ms, out_ms, new_ms = (statistics.median(v) for v in (cpp, into_out, new_array))
    print(f"1920x1080 float RGBA at the defaults, {len(cpp)} rounds of {TURNS} turns "
          f"(milliseconds, medians):")
    print(f"  frame runner in C++             {cpp_ms:8.1f}   rounds {[round(v, 1) for v in cpp]}")
    print(f"  tavikblur.blur(img, out=out)    {out_ms:8.1f}   rounds "
          f"{[round(v, 1) for v in into_out]}")
    print(f"  tavikblur.blur(img)             {new_ms:8.1f}   rounds "
          f"{[round(v, 1) for v in new_array]}")
    ratio = out_ms / cpp_ms
    verdict = "met" if ratio <= TARGET else "NOT met"
    print(f"  blur(img, out=out) / C++: {ratio:.3f} (target <= {TARGET}, {verdict}); "
          f"blur(img) / C++: {new_ms / cpp_ms:.3f}")


if __name__ == "__main__":
    main(*sys.argv[1:])
