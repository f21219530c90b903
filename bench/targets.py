#!/usr/bin/env python3
"""Prints the module's speed targets from tavik_pass_bench's results and the renderer's --stats:

  - a whole 4K frame at the defaults through the entry point / the same passes alone (<= 1.3);
  - OpenCV's separable filter on the opaque 4K frame, a row and a column pass at radius r, over
    tavikblur's render_ms of an opaque 4K float frame at --amount r --repeat 1 (>= 5 at r = 50,
    >= 15 at r = 500);
  - OpenCV's pass over ours at radius 5, row and column, on the opaque 4K frame (>= 2).

A benchmark run with repetitions counts by its median; the other aggregates are left out.

Usage: targets.py RESULTS.json [RESULTS.json ...] R=RENDER_MS [R=RENDER_MS ...]"""
import json
import re
import sys

FRAME_TARGET = 1.3
OPENCV_FRAME_TARGETS = {50: 5.0, 500: 15.0}
PASS_RADIUS, PASS_TARGET = 5, 2.0


def args_of(name):
    return {k: int(v) for k, v in re.findall(r"(\w+):(\d+)", name.split("/min_time")[0])}


def verdict(ratio, target, at_most):
    met = ratio <= target if at_most else ratio >= target
    return "met" if met else "NOT met"


def main(paths, render_ms):
    runs = [run for path in paths for run in json.load(open(path))["benchmarks"]
            if run.get("run_type") != "aggregate" or run.get("aggregate_name") == "median"]
    through_host, alone, opencv, passes = {}, {}, {}, {}
    for run in runs:
        name, a = run["name"], args_of(run["name"])
        if name.startswith("DefaultFrameThroughHost"):
            through_host[a["masked"]] = run["real_time"]
        elif name.startswith("DefaultFramePassesAlone"):
            alone[a["masked"]] = run["real_time"]
        elif name.startswith("OpenCvSepFilter") and a["frame"] == 2160:
            opencv[(a["radius"], a["column"])] = run["real_time"] * run["frame_scale"]
        elif (name.startswith("PassBenchmark") and a["frame"] == 2160 and a["masked"] == 0
              and a["legacy"] == 0 and a["fast"] == 1):
            passes[(a["radius"], a["column"])] = run["real_time"] * run["frame_scale"]

    print("module targets (milliseconds of wall time; the machine's other work counts):")
    for masked in sorted(through_host):
        if masked in alone:
            ratio = through_host[masked] / alone[masked]
            print(f"  4K float frame at the defaults, {'30% transparent' if masked else 'opaque'}: "
                  f"through the host {through_host[masked]:.1f}, passes alone {alone[masked]:.1f}, "
                  f"ratio {ratio:.2f} (target <= {FRAME_TARGET}, {verdict(ratio, FRAME_TARGET, True)})")
    for radius, target in OPENCV_FRAME_TARGETS.items():
        if (radius, 0) in opencv and (radius, 1) in opencv and radius in render_ms:
            cv_ms = opencv[(radius, 0)] + opencv[(radius, 1)]
            ratio = cv_ms / render_ms[radius]
            print(f"  OpenCV whole 4K frame at r = {radius}: OpenCV {cv_ms:.1f}, tavikblur "
                  f"render_ms {render_ms[radius]:.1f}, OpenCV/ours {ratio:.1f} "
                  f"(target >= {target:g}, {verdict(ratio, target, False)})")
    for column in (0, 1):
        key = (PASS_RADIUS, column)
        if key in opencv and key in passes:
            ratio = opencv[key] / passes[key]
            print(f"  {'column' if column else 'row'} pass at r = {PASS_RADIUS}: OpenCV "
                  f"{opencv[key]:.1f}, ours {passes[key]:.1f}, OpenCV/ours {ratio:.1f} "
                  f"(target >= {PASS_TARGET:g}, {verdict(ratio, PASS_TARGET, False)})")


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    main([a for a in sys.argv[1:] if "=" not in a],
         {int(k): float(v) for k, v in (a.split("=") for a in sys.argv[1:] if "=" in a)})
