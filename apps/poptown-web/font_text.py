#!/usr/bin/env python3
"""Every character beyond ASCII in the content's texts (tables, prefabs, scenes), for the page's
cut-down CJK faces. Usage: font_text.py CONTENT_DIR OUT_FILE"""
import pathlib
import sys

content, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
chars = set()
for f in sorted(content.rglob("*")):
    if f.suffix in (".csv", ".prefab", ".json", ".scene", ".txt") and f.is_file():
        chars |= set(f.read_text(encoding="utf-8", errors="ignore"))
text = "".join(sorted(c for c in chars if ord(c) > 0x7E))
out.parent.mkdir(parents=True, exist_ok=True)
# Rewritten only when it changes, so the faces are not cut again for nothing.
if not out.exists() or out.read_text(encoding="utf-8") != text:
    out.write_text(text, encoding="utf-8")
