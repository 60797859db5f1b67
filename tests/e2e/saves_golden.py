#!/usr/bin/env python3
"""Two fresh autoplay runs with the same seed on a fixed calendar write the same files byte for byte
(every save, its last good copy, the preferences and the analytics with their dates) and print the
same lines, and the files match the committed hashes. A change in play or in how saves are written
shows here even where the decoded summary of autoplay_golden.py stays the same.

  saves_golden.py GAME [GOLDEN [--update]]   (without GOLDEN: only the two runs are compared)
"""
import hashlib
import os
import re
import subprocess
import sys
import tempfile

import golden as golden_file

ARGS = ["--headless", "--autoplay", "--levels", "5", "--seed", "1", "--calendar", "2026-01-01", "--quiet"]


def run(game, data_dir):
    env = dict(os.environ, ALSOFT_DRIVERS="null", SDL_AUDIODRIVER="dummy")
    out = subprocess.run([game, *ARGS, "--data-dir", data_dir], env=env, capture_output=True, text=True,
                         timeout=240, check=True).stdout
    lines = [re.sub(r" \| real +[0-9.]+ s\]", "]", line) for line in out.splitlines()]
    files = {}
    for root, _, names in os.walk(data_dir):
        for name in names:
            path = os.path.join(root, name)
            with open(path, "rb") as f:
                files[os.path.relpath(path, data_dir)] = f.read()
    return lines, files


def summary(files):
    return "".join(f"{name} {len(data)} {hashlib.sha256(data).hexdigest()}\n" for name, data in sorted(files.items()))


def main():
    game = sys.argv[1]
    golden = sys.argv[2] if len(sys.argv) > 2 and sys.argv[2] != "--update" else None
    with tempfile.TemporaryDirectory() as a, tempfile.TemporaryDirectory() as b:
        (lines_a, files_a), (lines_b, files_b) = run(game, a), run(game, b)
    if lines_a != lines_b:
        print("two runs with the same seed print different lines", file=sys.stderr)
        return 1
    if files_a != files_b:
        differ = sorted(n for n in files_a.keys() | files_b.keys() if files_a.get(n) != files_b.get(n))
        print("two runs with the same seed and calendar write different files: " + ", ".join(differ), file=sys.stderr)
        return 1
    text = summary(files_a)
    if golden is None:
        return 0
    return golden_file.check(text, golden, "the files written")


if __name__ == "__main__":
    sys.exit(main())
