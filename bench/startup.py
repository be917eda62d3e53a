#!/usr/bin/env python3
"""Measures how soon the full-screen saver shows its first frames and its peak memory.

    bench/startup.py SAVER FIRSTFLUSH_LIBRARY [RUNS]

Needs an X server whose screen is the size to measure, for instance
    XVFB_SCREEN=1920x1080x24 tests/with-xvfb.sh bench/startup.py build/app/Aerolume.scr \\
        build/bench/libfirstflush.so
The saver runs from a folder of its own, so no settings file is found and it
shows its default 25 balloons; the preloaded library ends it after a second of
frames. Prints the median over the runs. On X11 about 50 MB of the peak is
Mesa, which Qt loads for OpenGL at start-up; QT_XCB_GL_INTEGRATION=none in the
environment leaves it out.
"""

import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def run_once(saver, library):
    start = time.monotonic() * 1e3
    result = subprocess.run(
        ["/usr/bin/time", "-v", "env", f"LD_PRELOAD={library}", saver, "/s"],
        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, check=True)
    flushes = [float(stamp) - start
               for stamp in re.findall(r"^flush \d+ ([\d.]+)$", result.stderr, re.M)]
    peak_kb = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", result.stderr)[1])
    return flushes, peak_kb / 1024


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    saver, library = (os.path.abspath(path) for path in sys.argv[1:3])
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    with tempfile.TemporaryDirectory() as folder:
        copy = shutil.copy(saver, folder)
        results = [run_once(copy, library) for _ in range(runs)]
    first = statistics.median(flushes[0] for flushes, _ in results)
    peak = statistics.median(peak for _, peak in results)
    print(f"first paint on screen {first:.1f} ms after start")
    print(f"peak resident memory  {peak:.1f} MB over the first second")


if __name__ == "__main__":
    main()
