"""What the Wine test scripts share: counted checks and Wine's view of a path."""

import os
import sys

passed = 0
failed = 0


def check(ok, what, detail=""):
    """Counts and prints one check; gives back whether it held."""
    global passed, failed
    if ok:
        passed += 1
        print("ok: " + what)
    else:
        failed += 1
        print("FAILED: " + what + (" (" + str(detail) + ")" if detail != "" else ""))
    sys.stdout.flush()
    return ok


def finish():
    """The closing line "N passed, N failed", and the exit status from it."""
    print("%d passed, %d failed" % (passed, failed))
    sys.exit(1 if failed else 0)


def z(path):
    """The path as a Wine program sees it, on drive Z:."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")
