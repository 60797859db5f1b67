#!/usr/bin/env python3
"""Two fresh autoplay runs with the same seed give the same level lines, analytics lines and save files,
and they match the committed summary. Real-time figures (the real clock column, level durations in
seconds of the wall clock, save timestamps) are masked.

  autoplay_golden.py GAME SAVE_TOOL GOLDEN [--update]
"""
import json
import os
import re
import subprocess
import sys
import tempfile

import golden as golden_file

ARGS = ["--headless", "--autoplay", "--levels", "3", "--seed", "1"]


def run(game, tool, data_dir):
    env = dict(os.environ, ALSOFT_DRIVERS="null", SDL_AUDIODRIVER="dummy")
    out = subprocess.run([game, *ARGS, "--data-dir", data_dir], env=env, capture_output=True, text=True,
                         timeout=240, check=True).stdout
    lines = ["## game lines"]
    for line in out.splitlines():
        line = re.sub(r" \| real +[0-9.]+ s\]", "]", line)
        lines.append(re.sub(r"pk_duration,[0-9]+", "pk_duration,D", line))
    lines.append("## analytics")
    with open(os.path.join(data_dir, "analytics.jsonl")) as f:
        for record in f:
            lines.append(re.sub(r"pk_duration,[0-9]+", "pk_duration,D", json.loads(record)["line"]))
    lines.append("## saves")
    save_dir = os.path.join(data_dir, "Save")
    for name in sorted(os.listdir(save_dir)):
        text = subprocess.run([tool, "decode", os.path.join(save_dir, name)], capture_output=True, text=True,
                              check=True).stdout.strip()
        lines.append(name + ": " + re.sub(r'"Timestamp":[0-9]+', '"Timestamp":T', text))
    return "\n".join(lines) + "\n"


def main():
    game, tool, golden = sys.argv[1:4]
    with tempfile.TemporaryDirectory() as a, tempfile.TemporaryDirectory() as b:
        first, second = run(game, tool, a), run(game, tool, b)
    if first != second:
        print("two runs with the same seed differ", file=sys.stderr)
        return 1
    return golden_file.check(first, golden, "the autoplay lines")


if __name__ == "__main__":
    sys.exit(main())
