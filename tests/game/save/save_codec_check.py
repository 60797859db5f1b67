#!/usr/bin/env python3
"""An independent reading of the save format, standard library only.

  save_codec_check.py decode FILE KEY         prints the file's JSON, compact
  save_codec_check.py encode FILE KEY JSON    writes JSON as a save file
"""
import base64
import json
import struct
import sys


def scramble(text, key):
    data = text.encode("utf-16-le", "surrogatepass")
    units = struct.unpack("<%dH" % (len(data) // 2), data)
    mixed = [u ^ ord(key[i % len(key)]) for i, u in enumerate(units)]
    return struct.pack("<%dH" % len(mixed), *mixed).decode("utf-16-le", "surrogatepass")


def decode(path, key):
    with open(path, "rb") as f:
        raw = base64.b64decode(f.read(), validate=True)
    return json.loads(scramble(raw.decode("utf-8"), key))


def encode(path, key, obj):
    text = json.dumps(obj, ensure_ascii=False, separators=(",", ":"))
    data = base64.b64encode(scramble(text, key).encode("utf-8"))
    with open(path, "wb") as f:
        f.write(data)


def main(argv):
    if len(argv) >= 4 and argv[1] == "decode":
        text = json.dumps(decode(argv[2], argv[3]), ensure_ascii=False, separators=(",", ":"))
        sys.stdout.buffer.write(text.encode("utf-8") + b"\n")
        return 0
    if len(argv) >= 5 and argv[1] == "encode":
        encode(argv[2], argv[3], json.loads(argv[4]))
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
