#!/usr/bin/env python3
"""scripts/check-layers on a copy of src/ with one include planted at a time:
each include a part may not have fails the check, each it may have passes."""
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CHECK = os.path.join(ROOT, "scripts", "check-layers")

# (file under src/, the line planted, whether the check must pass)
CASES = [
    ("core/engine/edge.cpp", "#include <xcb/xcb.h>", False),
    ("core/engine/edge.cpp", "#include <X11/Xlib.h>", False),
    ("core/engine/edge.cpp", "#include <emscripten.h>", False),
    ("core/engine/edge.cpp", "#include <emscripten/bind.h>", False),
    ("core/engine/edge.cpp", "#include <QWidget>", False),
    ("core/engine/edge.cpp", "#include <windows.h>", False),
    ("core/engine/edge.cpp", "#include <unistd.h>", False),
    ("core/engine/edge.cpp", '#include "linux/desktop/saver_window.h"', False),
    ("core/engine/edge.cpp", "#include <vector>", True),
    ("core/files/atomic_file_posix.cpp", "#include <unistd.h>", True),
    ("core/files/atomic_file_posix.cpp", "#include <windows.h>", False),
    ("core/files/atomic_file_win32.cpp", "#include <shlobj.h>", True),
    ("core/files/atomic_file_win32.cpp", "#include <unistd.h>", False),
    ("windows/saver/blit_batches.cpp", "#include <xcb/xcb.h>", False),
    ("windows/saver/blit_batches.cpp", "#include <QString>", False),
    ("web/session/web_saver.cpp", "#include <windows.h>", False),
    ("web/session/web_saver.cpp", "#include <emscripten/val.h>", True),
    ("linux/desktop/saver_window.cpp", "#include <emscripten.h>", False),
    ("linux/desktop/saver_window.cpp", "#include <X11/Xlib.h>", True),
    ("linux/desktop/saver_window.cpp", '#include "windows/saver/saver_window.h"', False),
]


def main():
    failed = 0
    with tempfile.TemporaryDirectory() as scratch:
        for path, line, passes in CASES:
            src = os.path.join(scratch, "src")
            shutil.rmtree(src, ignore_errors=True)
            shutil.copytree(os.path.join(ROOT, "src"), src)
            with open(os.path.join(src, path), "a", encoding="utf-8") as f:
                f.write("\n" + line + "\n")
            run = subprocess.run([sys.executable, CHECK, src], capture_output=True, text=True)
            ok = (run.returncode == 0) == passes
            failed += not ok
            print(("ok" if ok else "FAILED") + f": {line} in {path} " + ("passes" if passes else "fails"))
            if not ok:
                print(run.stdout, run.stderr)
    print(f"{len(CASES) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
