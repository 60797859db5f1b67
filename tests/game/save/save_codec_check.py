#!/usr/bin/env python3
"""An independent reading of the save format, standard library only.

  save_codec_check.py decode FILE KEY         prints the file's JSON, compact
  save_codec_check.py encode FILE KEY JSON    writes JSON as a save file
  save_codec_check.py tool TOOL KEY           checks the poptown-save tool against this reader
"""
import base64
import json
import os
import struct
import subprocess
import sys
import tempfile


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


def check_tool(tool, key):
    def run(*args):
        return subprocess.run([tool, *args], capture_output=True, text=True, encoding="utf-8")

    with tempfile.TemporaryDirectory() as tmp:
        save = os.path.join(tmp, "Save")
        os.mkdir(save)
        player = os.path.join(save, "PlayerInfo.bin")
        obj = {"CurMoney": 7, "CurSkinID": 1, "nMaxLevelID": 3, "Note": "🍿 ポップ"}
        encode(player, key, obj)

        r = run("decode", player)
        assert r.returncode == 0 and json.loads(r.stdout) == obj, r
        assert r.stdout == json.dumps(obj, ensure_ascii=False, separators=(",", ":")) + "\n", r.stdout

        r = run("set", player, "CurMoney", "500")
        assert r.returncode == 0, r
        back = decode(player, key)
        assert list(back) == list(obj) and back["CurMoney"] == 500, back

        source = os.path.join(tmp, "skin.json")
        with open(source, "w", encoding="utf-8") as f:
            f.write('{"2": {"IsUnlock": true, "CurCount": 3}, "1": {"IsUnlock": true, "CurCount": 0}}')
        skin = os.path.join(save, "SkinInfo.bin")
        r = run("encode", source, skin)
        assert r.returncode == 0 and list(decode(skin, key)) == ["2", "1"], r

        with open(os.path.join(save, "PlayerInfo.bin.damaged-100"), "w") as f:
            f.write("set aside")
        r = run("show", save)
        assert r.returncode == 0 and "== PlayerInfo.bin\n" in r.stdout and "== SkinInfo.bin\n" in r.stdout, r
        assert "== PlayerInfo.bin.damaged-100 (not a save file" in r.stdout, r.stdout
        assert '  "CurMoney": 500' in r.stdout, r.stdout

        # Bad input: one line on stderr, a non-zero exit and no file written.
        bad_json = os.path.join(tmp, "bad.json")
        with open(bad_json, "w") as f:
            f.write("[1, 2")
        damaged = os.path.join(save, "Damaged.bin")
        with open(damaged, "w") as f:
            f.write("not base64!")
        before = {n: open(os.path.join(save, n), "rb").read() for n in os.listdir(save)}
        for args in (["decode", damaged], ["decode", os.path.join(save, "missing.bin")],
                     ["encode", bad_json, os.path.join(save, "New.bin")],
                     ["set", player, "CurMoney", "5x"], ["set", damaged, "CurMoney", "5"], ["show", damaged]):
            r = run(*args)
            assert r.returncode != 0, (args, r)
            assert r.stderr.count("\n") == 1 and r.stderr.startswith("poptown-save: "), (args, r.stderr)
        after = {n: open(os.path.join(save, n), "rb").read() for n in os.listdir(save)}
        assert before == after, sorted(set(after) ^ set(before))
        r = run("show", save)
        assert r.returncode != 0 and "== PlayerInfo.bin" in r.stdout, r
    print("poptown-save agrees with the standard-library reader")
    return 0


def main(argv):
    if len(argv) >= 4 and argv[1] == "decode":
        text = json.dumps(decode(argv[2], argv[3]), ensure_ascii=False, separators=(",", ":"))
        sys.stdout.buffer.write(text.encode("utf-8") + b"\n")
        return 0
    if len(argv) >= 5 and argv[1] == "encode":
        encode(argv[2], argv[3], json.loads(argv[4]))
        return 0
    if len(argv) >= 4 and argv[1] == "tool":
        return check_tool(argv[2], argv[3])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
