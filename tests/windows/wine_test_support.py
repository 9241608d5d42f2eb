"""What the Wine test scripts share: counted checks, the tests' own locale,
Wine's view of a path, a virtual X server."""

import os
import subprocess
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


def own_environment():
    """Leaves out the caller's locale (which would give Wine its code page)
    and toolkit settings: every process the test starts gets C.UTF-8."""
    for name in list(os.environ):
        if name in ("LANG", "LANGUAGE") or name.startswith(("LC_", "QT_")):
            del os.environ[name]
    os.environ["LC_ALL"] = "C.UTF-8"


def say_late_starts(label, errors):
    """Prints each child process a test program started only on a later try
    (its "started on try" lines on standard error), even when all passed."""
    for line in errors.splitlines():
        if line.startswith("started on try"):
            print("note: %s: %s" % (label, line))


def finish():
    """The closing line "N passed, N failed", and the exit status from it."""
    print("%d passed, %d failed" % (passed, failed))
    sys.exit(1 if failed else 0)


def z(path):
    """The path as a Wine program sees it, on drive Z:."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def start_x(width=1024, height=768):
    """An Xvfb of its own on a free display; gives back the process and the display's name."""
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "%dx%dx24" % (width, height),
                               "-nolisten", "tcp", "-noreset"], pass_fds=(write,),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    return server, ":" + read_display_number(read)


def read_display_number(read):
    """The display's number a server started with -displayfd writes to the pipe `read` (closed after), or ""."""
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read, 16)
        if not chunk:
            break
        number += chunk
    os.close(read)
    return number.decode().strip()


def wait_status(process, timeout):
    """The process's exit status within `timeout` seconds, or None (it is killed then)."""
    try:
        return process.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
        return None
