"""The committed-golden step the end-to-end scripts share."""
import difflib
import sys


def check(text, golden, what):
    """0 when text matches the golden file (or --update rewrote it), else 1 with a diff on stderr."""
    if "--update" in sys.argv:
        with open(golden, "w") as f:
            f.write(text)
        return 0
    with open(golden) as f:
        expected = f.read()
    if text == expected:
        return 0
    sys.stderr.writelines(difflib.unified_diff(expected.splitlines(True), text.splitlines(True), golden, "this run"))
    print(what + " differ from " + golden + " (rerun with --update when the change is meant)", file=sys.stderr)
    return 1
