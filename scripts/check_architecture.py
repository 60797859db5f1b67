#!/usr/bin/env python3
"""Checks that the module table of docs/architecture.md states the links of engine/CMakeLists.txt.

Usage: check_architecture.py SOURCE_DIR. Compares, for every poptown_engine_module, its folder and
the engine targets it links PUBLIC and PRIVATE (other libraries are not compared)."""
import re
import sys
from pathlib import Path


def from_cmake(text):
    modules = {}
    for call in re.finditer(r"poptown_engine_module\(([^)]*)\)", text):
        words = call.group(1).split()
        name, section = words[0], None
        entry = {"dir": None, "PUBLIC": set(), "PRIVATE": set()}
        for w in words[1:]:
            if w in ("DIR", "PUBLIC", "PRIVATE"):
                section = w
            elif section == "DIR":
                entry["dir"] = w
            elif section and w.startswith("engine_"):
                entry[section].add(w)
        modules[name] = entry
    return modules


def from_doc(text):
    modules = {}
    for line in text.splitlines():
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) != 4 or not re.fullmatch(r"`engine_\w+`", cells[0]):
            continue
        engine = lambda cell: set(re.findall(r"`(engine_\w+)`", cell))
        modules[cells[0].strip("`")] = {"dir": cells[1], "PUBLIC": engine(cells[2]), "PRIVATE": engine(cells[3])}
    return modules


def main():
    root = Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    built = from_cmake((root / "engine/CMakeLists.txt").read_text())
    drawn = from_doc((root / "docs/architecture.md").read_text())
    problems = []
    for name in sorted(set(built) | set(drawn)):
        if name not in drawn:
            problems.append(f"{name}: a target the table leaves out")
        elif name not in built:
            problems.append(f"{name}: in the table but no such target")
        elif built[name] != drawn[name]:
            problems.append(f"{name}: CMake says {built[name]}, the table says {drawn[name]}")
    for p in problems:
        print("architecture: " + p)
    if not built:
        problems.append("no modules found")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
