#!/usr/bin/env python3
"""Runs the benchmark suite and prints each figure beside its floor.

    bench/table.py BENCHMARK_BINARY [benchmark options...]
    e.g. bench/table.py build/bench/aerolume_bench/aerolume_bench --benchmark_repetitions=3

The floor of a frame is filling the canvas, copying it once and blending the
same sprites through Qt's premultiplied path; the floor of a recolouring on the
pool is the one-band time split evenly over the pool's threads. A frame's
rebirths each recolour a sprite, which no floor includes. The longest frame
step of a freshly shown field stands beside the timer's frame period, with the
mean step of the same frames below it.
"""

import json
import re
import subprocess
import sys

FRAME_TARGETS = {
    "3840x2160/100": (20.0, 1.3),
    "1920x1080/25": (2.0, None),
}
TINT_TARGET_HEIGHT = "575"
TINT_TARGET_SHARE = 0.6


def run(binary, options):
    output = subprocess.run(
        [binary, "--benchmark_format=json", *options],
        check=True, stdout=subprocess.PIPE, text=True).stdout
    results = {}
    for entry in json.loads(output)["benchmarks"]:
        # With --benchmark_repetitions the median stands for the runs; it comes last.
        if entry.get("error_occurred") or entry.get("aggregate_name", "median") != "median":
            continue
        name = re.sub(r"/(iterations:\d+|real_time|manual_time)", "", entry["run_name"])
        results[name] = entry
    return results


def milliseconds(entry):
    return entry["real_time"]


def frame_floor(results, case):
    size = case.split("/")[0]
    parts = [results.get(f"floor_fill/{size}"), results.get(f"floor_copy/{size}"),
             results.get(f"floor_blend/{case}")]
    if None in parts:
        return None
    return sum(milliseconds(part) for part in parts)


def verdict(time, ratio, target):
    limit_time, limit_ratio = target
    met = time <= limit_time and (limit_ratio is None or (ratio is not None and ratio <= limit_ratio))
    text = f"<= {limit_time:g} ms" + (f", <= {limit_ratio:g}x floor" if limit_ratio else "")
    return f"{text}: {'met' if met else 'MISSED'}"


def frame_step_rows(name, entry):
    # The frame period, not the fill/copy floors: a step beyond it makes its frame late.
    longest = milliseconds(entry)
    period = entry["frame_period_ms"]
    yield (f"{name}/longest", f"{longest:.3f}", f"{period:.3f}", f"{longest / period:.2f}",
           f"{entry['rebirths']:.0f} rebirths in {entry['frames']:.0f} frames", "")
    yield f"{name}/mean", f"{entry['mean_ms']:.3f}", "", "", "", ""


def rows(results):
    for name, entry in results.items():
        kind, _, case = name.partition("/")
        if kind == "frame_step":
            yield from frame_step_rows(name, entry)
            continue
        time = milliseconds(entry)
        floor = None
        target = ""
        rate = ""
        if kind == "frame":
            floor = frame_floor(results, case)
            rate = f"{entry['rebirths']:.2f} rebirths"
            if case in FRAME_TARGETS:
                ratio = time / floor if floor else None
                target = verdict(time, ratio, FRAME_TARGETS[case])
        elif kind == "tint":
            height, _, mode = case.partition("/")
            rate = f"{entry['items_per_second'] / 1e6:.1f} Mpx/s"
            one_band = results.get(f"tint/{height}/one_band")
            if mode == "pool" and one_band:
                threads = entry["bands"]
                floor = milliseconds(one_band) / threads
                if height == TINT_TARGET_HEIGHT:
                    speedup = milliseconds(one_band) / time
                    wanted = TINT_TARGET_SHARE * threads
                    target = (f">= {wanted:g}x one band (is {speedup:.2f}x): "
                              f"{'met' if speedup >= wanted else 'MISSED'}")
        elif kind.startswith("floor"):
            continue
        ratio = f"{time / floor:.2f}" if floor else ""
        floor_text = f"{floor:.3f}" if floor else ""
        yield name, f"{time:.3f}", floor_text, ratio, rate, target


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    results = run(sys.argv[1], sys.argv[2:])
    header = ("figure", "ms", "floor ms", "ratio", "rate", "target")
    table = [header, *rows(results)]
    widths = [max(len(row[i]) for row in table) for i in range(len(header))]
    for row in table:
        print("  ".join(cell.ljust(width) for cell, width in zip(row, widths)).rstrip())


if __name__ == "__main__":
    main()
