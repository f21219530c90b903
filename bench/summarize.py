#!/usr/bin/env python3
"""Turns the JSON of tavik_pass_bench into the tables of ratios: per pass, fast against plain, fast
against OpenCV's separable filter, and the fast pass's share of the machine's compute floor; per
whole frame, fast against plain.

Usage: summarize.py [--serial] results.json [more.json ...]

With --serial the runs were made on one thread (OMP_THREAD_LIMIT=1, TAVIK_BENCH_THREADS=1) and
each frame time is the thread's CPU time divided by the two cores: a figure a busy machine does
not distort, for work that splits evenly over six bands."""
import json
import re
import sys

CORES = 2
LANES = 16
FLOPS_PER_TAP = 3  # multiplications (and as many additions) per pixel and tap


def args_of(name):
    return {k: int(v) for k, v in re.findall(r"(\w+):(\d+)", name.split("/min_time")[0])}


def main(paths, serial):
    # Later files override earlier ones, so a partial rerun can be laid over a full one.
    runs = [run for path in paths for run in json.load(open(path))["benchmarks"]]

    def ms(run):
        return run["cpu_time"] / CORES if serial else run["real_time"]

    passes, opencv, frames, clock, pairs = {}, {}, {}, None, None
    for run in runs:
        name = run["name"]
        if name.startswith("ClockOfOneCore"):
            clock = max(clock or 0, run["cycles"])  # the least disturbed run counts
        elif name.startswith("VectorMulAddOfOneCore"):
            pairs = max(pairs or 0, run.get("zmm_mul_add_pairs", 0))
        elif name.startswith("PassBenchmark"):
            a = args_of(name)
            key = (a["frame"], a["masked"], a["radius"], a["legacy"], a["column"])
            passes.setdefault(key, {})[a["fast"]] = run
        elif name.startswith("FrameBenchmark"):
            a = args_of(name)
            key = (a["frame"], a["masked"], a["amount"], a["legacy"])
            frames.setdefault(key, {})[a["fast"]] = run
        elif name.startswith("OpenCvSepFilter"):
            a = args_of(name)
            opencv[(a["frame"], a["radius"], a["column"])] = run

    floor = None
    if clock and pairs:
        per_cycle = pairs / clock
        floor = CORES * clock * LANES * per_cycle / FLOPS_PER_TAP
        print(f"clock {clock / 1e9:.2f} GHz; {per_cycle:.2f} zmm mul+add pairs per cycle per core; "
              f"floor {floor / 1e9:.1f} G pixel-taps/s on {CORES} cores")
    print()
    head = ("frame", "mask", "r", "mode", "pass", "plain ms", "fast ms", "fast/plain",
            "opencv ms", "fast/cv", "% floor", "level")
    print("{:>5} {:>6} {:>4} {:>7} {:>6} {:>10} {:>9} {:>10} {:>10} {:>8} {:>8} {:>7}".format(*head))
    for key in sorted(passes):
        frame, masked, radius, legacy, column = key
        if radius == 0:
            continue
        forms = passes[key]
        if 0 not in forms or 1 not in forms:
            continue
        plain_ms = ms(forms[0]) * forms[0]["frame_scale"]
        fast_ms = ms(forms[1])
        cv = opencv.get((frame, radius, column)) if not masked else None
        cv_ms = ms(cv) * cv["frame_scale"] if cv else None
        share = (forms[1]["pixel_taps"] / (fast_ms / 1e3) / floor * 100) if floor else None
        print("{:>5} {:>6} {:>4} {:>7} {:>6} {:>10.1f} {:>9.2f} {:>9.1f}x {:>10} {:>8} {:>7} {:>7}".format(
            frame, "30%" if masked else "opaque", radius, "legacy" if legacy else "current",
            "column" if column else "row", plain_ms, fast_ms, plain_ms / fast_ms,
            f"{cv_ms:.1f}" if cv_ms else "-", f"{cv_ms / fast_ms:.1f}x" if cv_ms else "-",
            f"{share:.0f}%" if share is not None else "-", forms[1].get("label", "")))
    print()
    print("r = 0 rows (pure memory traffic, no taps):")
    for key in sorted(passes):
        if key[2] == 0 and 0 in passes[key] and 1 in passes[key]:
            print("  frame {} {} {} {}: plain {:.1f} ms, fast {:.1f} ms".format(
                key[0], "30%" if key[1] else "opaque", "legacy" if key[3] else "current",
                "column" if key[4] else "row", ms(passes[key][0]) * passes[key][0]["frame_scale"], ms(passes[key][1])))


    if frames:
        print()
        print("whole frames (8-bit, repeat 1, through the entry point):")
        print("{:>5} {:>6} {:>6} {:>7} {:>10} {:>9} {:>10}".format(
            "frame", "mask", "amount", "mode", "plain ms", "fast ms", "fast/plain"))
        for key in sorted(frames):
            forms = frames[key]
            if 0 not in forms or 1 not in forms:
                continue
            frame, masked, amount, legacy = key
            plain_ms, fast_ms = ms(forms[0]), ms(forms[1])
            print("{:>5} {:>6} {:>6} {:>7} {:>10.1f} {:>9.2f} {:>9.1f}x".format(
                frame, "30%" if masked else "opaque", amount, "legacy" if legacy else "current",
                plain_ms, fast_ms, plain_ms / fast_ms))

if __name__ == "__main__":
    main([a for a in sys.argv[1:] if not a.startswith("--")], "--serial" in sys.argv[1:])
