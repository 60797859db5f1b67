#!/usr/bin/env python3
"""Start-up measured from outside the game: exec -> first presented frame.

The clock is read (CLOCK_MONOTONIC) just before the process is spawned; the game prints the same
clock when its first frame's swap returned ("first frame presented at monotonic S s"). Each run
gets a fresh data folder unless --keep-data is given (a second start reads its saves).

  xvfb-run -a bench/first_frame.py build/default/apps/poptown/poptown --runs 10
  bench/first_frame.py build/default/apps/poptown/poptown --offscreen --runs 10
"""
import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

LINE = re.compile(rb"first frame presented at monotonic ([0-9.]+) s")


def one_run(binary, data_dir, offscreen, extra):
    args = [binary, "--frames", "2", "--data-dir", data_dir, "--quiet"] + extra
    env = dict(os.environ, ALSOFT_DRIVERS="null", SDL_AUDIODRIVER="dummy")
    if offscreen:
        # Without a display only a picture run opens the (off-screen) window.
        env["SDL_VIDEODRIVER"] = "offscreen"
        args += ["--screenshot", os.path.join(data_dir, "first.png")]
    start = time.clock_gettime(time.CLOCK_MONOTONIC)
    proc = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env)
    out, _ = proc.communicate(timeout=60)
    m = LINE.search(out)
    if not m:
        sys.exit("no first-frame line in the output of " + " ".join(args) + ":\n" + out.decode(errors="replace"))
    return (float(m.group(1)) - start) * 1000.0


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("binary")
    ap.add_argument("--runs", type=int, default=10)
    ap.add_argument("--offscreen", action="store_true", help="SDL's off-screen driver instead of the display")
    ap.add_argument("--keep-data", action="store_true", help="one data folder for all runs (later runs read saves)")
    ap.add_argument("extra", nargs="*", help="more options for the game")
    a = ap.parse_args()
    times = []
    with tempfile.TemporaryDirectory() as root:
        for i in range(a.runs):
            data = os.path.join(root, "data" if a.keep_data else "data%d" % i)
            times.append(one_run(a.binary, data, a.offscreen, a.extra))
    times.sort()
    print("exec -> first presented frame, %d runs (%s): min %.1f ms, median %.1f ms, max %.1f ms"
          % (a.runs, "off-screen" if a.offscreen else "display " + os.environ.get("DISPLAY", "?"),
             times[0], statistics.median(times), times[-1]))
    print("all: " + ", ".join("%.1f" % t for t in times))


if __name__ == "__main__":
    main()
