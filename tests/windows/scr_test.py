#!/usr/bin/env python3
"""mokemoke.scr run as Windows runs it, under Wine on a virtual X server of
its own, against the Linux program of the same tree.

    tests/windows/scr_test.py WINDOWS_BUILD LINUX_BUILD

- /s: the window titled "もけもけポルメナ光線" covers the screen over the copied
  desktop and the ray draws on it, counting its ticks and frames into
  $MOKEMOKE_MEASURE_FILE; a second /s ends at once with status 0; a key ends
  the first with status 0, and within half a second one whose ticks are
  minutes of work.
- /p: the preview fills a host window of a small test host, shrugs off
  input and ends with the host (tests/windows/preview_host); a host that is
  no window, or no number, ends with status 2, as /s with a pace out of
  range does.
- /x: the first-run settings file is byte for byte the Linux program's;
  where the program's folder cannot be written, it is made in %APPDATA%,
  seeded from %ProgramData%.
- Every monitor: on Xorg's dummy driver with 1600 x 1200 beside 1280 x 720,
  /s starts each monitor from its own part of the desktop, draws on both
  and never into the corner that neither shows; monitors that change size,
  go or come (the pointer moved with them) leave it running over those
  there are, a new one started from the desktop; a jump after still ends it.
- --render: the picture after N ticks of a seed is the Linux render's,
  pixel for pixel, and its --trace the Linux trace byte for byte, for
  every record of tests/support/render_cases.txt (the page's renders are
  held to the same table), over a BMP background where it names one.
- --help lists the .scr's own modes and options and its settings file, and
  nothing of X11 or PNG; the start-up says what the Linux program says, and
  /x that cannot make the settings file ends with status 1; hand-made
  files the first run cannot write (a lock that is a folder, UTF-16 that is
  not whole) are said in the same words by both programs.
- The Windows-only suites: our rasterizer against GDI (windows_gdi_tests)
  and the .scr's parts and resources, its hosts and where its settings go
  (windows_saver_tests).

Each part gets a fresh Wine prefix; what Wine prints when it starts is never
looked at. Ends with a line "N passed, N failed".
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
import wine_test_support
from wine_test_support import check, finish, read_display_number, wait_status, z

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TITLE = "もけもけポルメナ光線"
SETTINGS_NAME = "もけもけ光線.ini"
ROOT_COLOUR = (0x2A, 0x55, 0x99)
SCREEN = (1024, 768)


class Wine:
    """A prefix of its own, made ahead so that no start waits for it."""

    def __init__(self, work, display):
        self.env = dict(os.environ, WINEPREFIX=os.path.join(work, "prefix"), WINEDEBUG="-all",
                        WINEDLLOVERRIDES="mscoree,mshtml=", DISPLAY=display)
        self.env.pop("WAYLAND_DISPLAY", None)
        subprocess.run(["wine", "wineboot", "-i"], env=self.env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        subprocess.run(["wineserver", "-w"], env=self.env)

    def start(self, *args, extra_env=None, **kw):
        return subprocess.Popen(["wine"] + list(args), env=dict(self.env, **(extra_env or {})),
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, **kw)

    def run(self, *args, timeout=60):
        p = self.start(*args)
        try:
            out, err = p.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            p.kill()
            out, err = p.communicate()
            return None, out, err
        return p.returncode, out, err

    def close(self):
        subprocess.run(["wineserver", "-k"], env=self.env, stderr=subprocess.DEVNULL)


def x_tool(display, *args):
    return subprocess.run(list(args), env=dict(os.environ, DISPLAY=display), capture_output=True, text=True)


def find_window(display, title, seconds):
    end = time.time() + seconds
    while time.time() < end:
        found = x_tool(display, "xdotool", "search", "--name", "^" + title + "$").stdout.split()
        if found:
            return found[0]
        time.sleep(0.2)
    return None


def pixels(display, work, name):
    """The whole screen as rows of (r, g, b)."""
    path = os.path.join(work, name + ".rgb")
    x_tool(display, "import", "-window", "root", "-depth", "8", "rgb:" + path)
    with open(path, "rb") as f:
        data = f.read()
    return [tuple(data[i:i + 3]) for i in range(0, len(data), 3)]


def start_x(work):
    server, display = wine_test_support.start_x(*SCREEN)
    x_tool(display, "xsetroot", "-solid", "#%02x%02x%02x" % ROOT_COLOUR)
    return server, display


def own_copy(scr, work):
    """The program in a folder of the part's own, where its settings file goes."""
    folder = os.path.join(work, "program")
    os.makedirs(folder, exist_ok=True)
    return shutil.copy(scr, os.path.join(folder, "mokemoke.scr"))


def measured(path):
    """The counts of a measurement file, {"time", "ticks", "frames"}, or None."""
    try:
        with open(path, encoding="ascii") as f:
            words = f.read().split("\n")
    except OSError:
        return None
    pairs = [line.split(" ") for line in words if line]
    if [p[0] for p in pairs] != ["time", "ticks", "frames"] or words[-1] != "":
        return None
    return {"time": float(pairs[0][1]), "ticks": int(pairs[1][1]), "frames": int(pairs[2][1])}


def full_screen(scr, work, display):
    scr = own_copy(scr, work)
    # A slow, thin ray (a pixel a step, 512 steps a second at the default
    # pace), so that most of the desktop is still to be seen; in UTF-8,
    # which the settings file may be in.
    with open(os.path.join(os.path.dirname(scr), SETTINGS_NAME), "w", encoding="utf-8") as f:
        f.write("[PRESET]\r\nINDEX=0\r\n[RayStyle]\r\n速度=32\r\n実行速度=8\r\n幅=2\r\n感度=3\r\n")
    wine = Wine(work, display)
    try:
        measure = os.path.join(work, "measure")
        saver = wine.start(scr, "/s", "--seed", "3", extra_env={"MOKEMOKE_MEASURE_FILE": z(measure)})
        window = find_window(display, TITLE, 60)
        if not check(window is not None, "/s shows a window titled " + TITLE):
            saver.kill()
            return
        geometry = x_tool(display, "xdotool", "getwindowgeometry", window).stdout
        check("Geometry: %dx%d" % SCREEN in geometry and "Position: 0,0" in geometry,
              "it covers the whole screen", geometry.strip())
        time.sleep(1)
        shot = pixels(display, work, "full-screen")
        desktop = sum(1 for p in shot if p == ROOT_COLOUR) / len(shot)
        check(desktop > 0.5, "it shows the copied desktop", "%.1f %% of the screen" % (100 * desktop))
        check(desktop < 0.999, "the ray draws over it", "%.2f %% of the screen changed" % (100 - 100 * desktop))
        counts = measured(measure)
        check(counts is not None and counts["ticks"] > 0 and counts["frames"] > 0,
              "$MOKEMOKE_MEASURE_FILE counts its ticks and frames", str(counts))

        began = time.time()
        status, _, _ = wine.run(scr, "/s", timeout=60)
        check(status == 0 and time.time() - began < 15, "a second /s ends at once with status 0",
              "status %s after %.1f s" % (status, time.time() - began))
        check(saver.poll() is None, "and the first goes on")

        x_tool(display, "xdotool", "key", "--window", window, "a")
        pressed = time.time()
        status = wait_status(saver, 20)
        plain_exit = time.time() - pressed
        check(status == 0, "a key ends it with status 0", "status %s" % status)
        check(find_window(display, TITLE, 1) is None, "and its window is gone")

        # A jump of the pointer beyond the tolerance (感度 3: 30 pixels) ends
        # it too; smaller moves do not, however far they add up.
        x_tool(display, "xdotool", "mousemove", "500", "400")
        saver = wine.start(scr, "/s")
        window = find_window(display, TITLE, 60)
        time.sleep(1)
        for x in (530, 560, 590):
            x_tool(display, "xdotool", "mousemove", str(x), "400")
            time.sleep(0.3)
        time.sleep(1)
        check(find_window(display, TITLE, 1) is not None and saver.poll() is None,
              "moves of 30 pixels at a time leave it running")
        x_tool(display, "xdotool", "mousemove", "590", "431")
        status = wait_status(saver, 20)
        check(status == 0, "a jump of the pointer ends it with status 0", "status %s" % status)

        # 65536 steps a tick, each painting four copies of a pen wider than
        # the screen: a tick is minutes of work, and a key still ends the
        # saver within half a second, and the 2 s Wine waits, hiding a
        # full-screen window, for a window manager (this X server has none).
        with open(os.path.join(os.path.dirname(scr), SETTINGS_NAME), "w", encoding="utf-8") as f:
            f.write("[PRESET]\r\nINDEX=0\r\n[RayStyle]\r\n実行速度=65536\r\n幅=2147483647\r\n"
                    "対称・X=1\r\n対称・Y=1\r\n対称・原=1\r\n")
        saver = wine.start(scr, "/s")
        window = find_window(display, TITLE, 60)
        time.sleep(1)
        if window is not None:
            x_tool(display, "xdotool", "key", "--window", window, "a")
        pressed = time.time()
        status = wait_status(saver, 20)
        hostile_exit = time.time() - pressed
        check(window is not None and status == 0 and hostile_exit < 2.5,
              "with a tick of minutes' work a key ends it within half a second (and Wine's 2 s)",
              "%.2f s (a plain record's %.2f s), status %s" % (hostile_exit, plain_exit, status))
    finally:
        wine.close()

DUMMY_CONFIG = os.path.join(ROOT, "tests", "linux", "desktop", "x11", "xorg-dummy.conf")


def start_dummy_xorg(work):
    """Xorg with the dummy driver, 1600 x 1200 beside 1280 x 720; the process and the display, or None."""
    read, write = os.pipe()
    server = subprocess.Popen(["Xorg", "-displayfd", str(write), "-config", DUMMY_CONFIG, "-noreset", "-nolisten",
                               "tcp", "-logfile", os.path.join(work, "xorg.log")], pass_fds=(write,),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    number = read_display_number(read)
    if not number:
        server.kill()
        server.wait()
        return None, None
    display = ":" + number
    x_tool(display, "xrandr", "--newmode", "1280x720_x", "74.25", "1280", "1390", "1430", "1650", "720", "725",
           "730", "750", "+hsync", "+vsync")
    x_tool(display, "xrandr", "--addmode", "DUMMY1", "1280x720_x")
    x_tool(display, "xrandr", "--output", "DUMMY0", "--mode", "1600x1200", "--output", "DUMMY1", "--mode",
           "1280x720_x", "--right-of", "DUMMY0")
    x_tool(display, "xsetroot", "-solid", "#%02x%02x%02x" % ROOT_COLOUR)
    # Wine may see one monitor if it starts before the server has settled.
    end = time.time() + 10
    while time.time() < end and "Monitors: 2" not in x_tool(display, "xrandr", "--listmonitors").stdout:
        time.sleep(0.2)
    time.sleep(1)
    return server, display


def every_monitor(scr, work):
    if shutil.which("Xorg") is None:
        check(False, "/s on two monitors", "Xorg is not installed (xserver-xorg-core, xserver-xorg-video-dummy)")
        return
    server, display = start_dummy_xorg(work)
    if not check(server is not None, "Xorg with the dummy driver starts", os.path.join(work, "xorg.log")):
        return
    scr = own_copy(scr, work)
    # A slow, thin ray, so that most of each monitor still shows where it started.
    with open(os.path.join(os.path.dirname(scr), SETTINGS_NAME), "w", encoding="utf-8") as f:
        f.write("[PRESET]\r\nINDEX=0\r\n[RayStyle]\r\n速度=32\r\n実行速度=8\r\n幅=2\r\n感度=3\r\n")
    wine = Wine(work, display)
    try:
        big, small, unseen = (0, 0, 1600, 1200), (1600, 0, 1280, 720), (1600, 720, 1280, 480)

        def area(shot, rect, width=2880):
            x0, y0, w, h = rect
            return [shot[y * width + x] for y in range(y0, y0 + h) for x in range(x0, x0 + w)]

        def desktop_share(shot, rect, width=2880):
            part = area(shot, rect, width)
            return sum(1 for p in part if p == ROOT_COLOUR) / len(part)

        def pointer():
            return x_tool(display, "xdotool", "getmouselocation").stdout.split(" screen")[0]

        def wait_geometry(size):
            end = time.time() + 15
            geometry = ""
            while time.time() < end and "Geometry: " + size not in geometry:
                time.sleep(0.3)
                geometry = x_tool(display, "xdotool", "getwindowgeometry", window).stdout
            return geometry

        x_tool(display, "xdotool", "mousemove", "100", "100")
        before = pixels(display, work, "monitors-before")
        saver = wine.start(scr, "/s", "--seed", "5")
        window = find_window(display, TITLE, 60)
        if not check(window is not None, "/s shows its window on two monitors"):
            saver.kill()
            return
        time.sleep(4)
        shot = pixels(display, work, "monitors")
        drawn = {name: sum(1 for p in area(shot, rect) if p != ROOT_COLOUR)
                 for name, rect in (("large", big), ("small", small))}
        check(drawn["large"] > 500 and drawn["small"] > 500, "the ray draws on each monitor",
              "%d pixels on the large one, %d on the small one" % (drawn["large"], drawn["small"]))
        shares = [desktop_share(shot, rect) for rect in (big, small)]
        check(min(shares) > 0.9, "each monitor starts from its own part of the desktop",
              "%.1f %% and %.1f %% of them show it" % (100 * shares[0], 100 * shares[1]))
        touched = sum(1 for a, b in zip(area(before, unseen), area(shot, unseen)) if a != b)
        check(touched == 0, "nothing is drawn where no monitor shows it", "%d pixels" % touched)

        # Monitors that change move the pointer (the server's or Wine's
        # doing, not the user's): /s goes on, following the screens.
        changes = [
            ("the large monitor at 800 x 600", ["--output", "DUMMY0", "--mode", "800x600"], None),
            ("the small monitor off", ["--output", "DUMMY1", "--off", "--fb", "800x600"], "800x600"),
            ("the small monitor on again", ["--output", "DUMMY1", "--mode", "1280x720_x", "--right-of", "DUMMY0"],
             "2080x720"),
            ("the large monitor off", ["--output", "DUMMY0", "--off"], "1280x720"),
        ]
        for what, args, size in changes:
            was = pointer()
            x_tool(display, "xrandr", *args)
            geometry = wait_geometry(size) if size else ""
            time.sleep(2)
            check(saver.poll() is None and (size is None or "Geometry: " + size in geometry),
                  "with " + what + " /s goes on over the monitors left",
                  "pointer %s to %s, status %s, %s" % (was, pointer(), saver.poll(), geometry.strip()))
            if what == "the small monitor on again":
                shot = pixels(display, work, "monitor-added")
                share = desktop_share(shot, (800, 0, 1280, 720), 2080)
                check(share > 0.9, "a monitor added while /s runs starts from its part of the desktop",
                      "%.1f %% of it shows it" % (100 * share))
        first = pixels(display, work, "one-monitor")
        time.sleep(1)
        later = pixels(display, work, "one-monitor-later")
        check(saver.poll() is None and first != later, "and the ray goes on")
        # A jump of the user's after the changes still ends it.
        if not check(saver.poll() is None, "/s is still running after the monitor changes"):
            return
        at = [int(v.split(":")[1]) for v in pointer().split()[:2]]
        x_tool(display, "xdotool", "mousemove", str(at[0] + 200 if at[0] < 600 else at[0] - 200), str(at[1]))
        status = wait_status(saver, 20)
        check(status == 0, "a jump of the pointer after them ends it with status 0", "status %s" % status)
    finally:
        wine.close()
        server.terminate()
        server.wait()


def preview(scr, host, work, display):
    scr = own_copy(scr, work)
    wine = Wine(work, display)
    try:
        status, out, _ = wine.run(host, z(scr), timeout=120)
        for line in out.splitlines():
            print("  preview host: " + line)
        check(status == 0, "/p fills the host's window, ignores input and ends with it", "status %s" % status)
        for args, what in ((["/p", "4000000000"], "a number that is no window"),
                           (["/p", "abc"], "no number"), (["/p"], "nothing")):
            status, _, _ = wine.run(scr, *args)
            check(status == 2, "/p with " + what + " ends with status 2", "status %s" % status)
        # A pace out of range is refused before any window is made.
        status, _, err = wine.run(scr, "/s", "--ticks-per-second", "600")
        check(status == 2 and "--ticks-per-second 600" in err, "/s with a pace of 600 ends with status 2",
              "status %s: %s" % (status, err.strip()))
        # No NT-based Windows (nor Wine) has a screen-saver password of its
        # own to change; another letter ends at once.
        for args, what in ((["/a", "0"], "/a"), (["/z"], "/z")):
            began = time.time()
            status, _, _ = wine.run(scr, *args)
            check(status == 0 and time.time() - began < 15, what + " ends at once with status 0",
                  "status %s after %.1f s" % (status, time.time() - began))
    finally:
        wine.close()


def first_run(scr, linux_program, work, display):
    """The first-run files of both programs."""
    wine = Wine(work, display)
    try:
        win_folder = os.path.join(work, "windows")
        linux_folder = os.path.join(work, "linux")
        os.makedirs(win_folder)
        os.makedirs(linux_folder)
        win_scr = os.path.join(win_folder, "mokemoke.scr")
        shutil.copy(scr, win_scr)
        linux_copy = os.path.join(linux_folder, "mokemoke")
        shutil.copy(linux_program, linux_copy)
        status, _, _ = wine.run(z(win_scr), "/x")
        check(status == 0, "/x ends with status 0", "status %s" % status)
        # Where the Linux program keeps its file depends on who owns its
        # folder (as root, every folder is a system folder): it says where.
        home = os.path.join(work, "home")
        os.makedirs(home)
        linux_env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"), DISPLAY=display)
        subprocess.run([linux_copy, "/x"], env=linux_env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        usage = subprocess.run([linux_copy, "--help"], env=linux_env, capture_output=True, text=True).stdout
        named = [line.split(": ", 1)[1] for line in usage.splitlines() if line.startswith("Settings file: ")]
        win_file = os.path.join(win_folder, SETTINGS_NAME)
        linux_file = named[0] if named else os.path.join(linux_folder, SETTINGS_NAME)
        same = os.path.exists(win_file) and os.path.exists(linux_file) and \
            open(win_file, "rb").read() == open(linux_file, "rb").read()
        check(same, "/x writes the first-run file byte for byte as the Linux program does")
        return linux_file if os.path.exists(linux_file) else None
    finally:
        wine.close()


def per_user(scr, seed_file, work):
    """Installed where the user cannot write, the .scr keeps its settings in
    %APPDATA%\\mokemoke, started as a copy of the administrator's default set
    in %ProgramData%\\mokemoke, not of a file beside it. Wine lets root write
    everywhere, so the program runs as nobody, in a prefix of nobody's."""
    if os.geteuid() != 0:
        print("skipped: the per-user settings file (needs root to run the program as nobody)")
        return
    installed = os.path.join(work, "system")
    os.makedirs(installed)
    shutil.copy(scr, os.path.join(installed, "mokemoke.scr"))
    with open(os.path.join(installed, SETTINGS_NAME), "wb") as f:
        f.write(b"[PRESET]\r\nINDEX=0\r\n[RayStyle]\r\n")
    os.chmod(installed, 0o755)
    home = os.path.join(work, "nobody")
    os.makedirs(home)
    os.chown(home, 65534, 65534)
    # nobody must reach the folders (the temporary one above is private).
    os.chmod(os.path.dirname(work), 0o755)
    os.chmod(work, 0o755)
    env = dict(os.environ, HOME=home, WINEPREFIX=os.path.join(home, "prefix"), WINEDEBUG="-all",
               WINEDLLOVERRIDES="mscoree,mshtml=", USER="nobody", LOGNAME="nobody")
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"):
        env.pop(name, None)
    as_nobody = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"]
    subprocess.run(as_nobody + ["wine", "wineboot", "-i"], env=env, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, cwd=home)
    # The default set: a whole first-run file and a preset of the administrator's.
    with open(seed_file, "rb") as f:
        seed = f.read() + b"[office]\r\nINDEX=1\r\n"
    default_set = os.path.join(home, "prefix", "drive_c", "ProgramData", "mokemoke")
    os.makedirs(default_set, exist_ok=True)
    with open(os.path.join(default_set, SETTINGS_NAME), "wb") as f:
        f.write(seed)
    try:
        done = subprocess.run(as_nobody + ["wine", z(os.path.join(installed, "mokemoke.scr")), "/x"], env=env,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, cwd=home, timeout=120)
        status = done.returncode
    except subprocess.TimeoutExpired:
        status = None
    finally:
        subprocess.run(as_nobody + ["wineserver", "-k"], env=env, stderr=subprocess.DEVNULL)
    found = [os.path.join(d, SETTINGS_NAME) for d, _, files in os.walk(os.path.join(home, "prefix", "drive_c", "users"))
             if SETTINGS_NAME in files and os.path.basename(d) == "mokemoke"]
    check(status == 0 and len(found) == 1 and os.sep.join(["AppData", "Roaming", "mokemoke"]) in found[0],
          "in a folder it cannot write, /x makes %APPDATA%\\mokemoke\\" + SETTINGS_NAME,
          "status %s, found %s" % (status, found))
    if found:
        check(open(found[0], "rb").read() == seed, "seeded byte for byte from %ProgramData%\\mokemoke")
    check(sorted(os.listdir(installed)) == sorted(["mokemoke.scr", SETTINGS_NAME]),
          "and leaves the program's folder as it was", " ".join(os.listdir(installed)))


def gradient_bmp(path):
    """The render table's "gradient" background: 300 x 200, row y of colour
    (32 + y, 64 + y / 2, 128 + y / 4) truncated, (x % 3) added to blue."""
    width, height = 300, 200
    row_bytes = width * 3  # 900, already a multiple of four
    pixels = bytearray()
    for y in range(height - 1, -1, -1):  # bottom-up
        for x in range(width):
            pixels += bytes([128 + y // 4 + x % 3, 64 + y // 2, 32 + y])  # B, G, R
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + pixels)


def render_cases():
    """The renders every front end holds to the Linux program: (seed, ticks, size, background, sets)."""
    cases = []
    with open(os.path.join(ROOT, "tests", "support", "render_cases.txt"), encoding="utf-8") as table:
        for line in table:
            words = line.split("#", 1)[0].split()
            if words:
                cases.append((words[0], words[1], words[2], words[3], words[4:]))
    return cases


def renders(scr, linux_program, settings, work, display):
    wine = Wine(work, display)
    background = os.path.join(work, "background.bmp")
    gradient_bmp(background)
    try:
        for seed, ticks, size, picture, sets in render_cases():
            common = ["--seed", seed, "--ticks", ticks, "--size", size]
            for field in sets:
                common += ["--set", field]
            linux_extra = ["--background", background] if picture == "gradient" else []
            win_extra = ["--background", z(background)] if picture == "gradient" else []
            linux_out = os.path.join(work, "linux-%s.png" % seed)
            win_out = os.path.join(work, "windows-%s.bmp" % seed)
            linux_trace = os.path.join(work, "linux-%s.csv" % seed)
            win_trace = os.path.join(work, "windows-%s.csv" % seed)
            subprocess.run([linux_program, "--render", linux_out, "--settings", settings, "--trace", linux_trace]
                           + common + linux_extra, env=dict(os.environ, HOME=work), stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
            status, _, err = wine.run(scr, "--render", z(win_out), "--settings", z(settings), "--trace",
                                      z(win_trace), *(common + win_extra))
            what = "--render seed %s, %s ticks, %s %s %s: the Linux render's picture" % (
                seed, ticks, size, picture, " ".join(sets))
            if not check(status == 0 and os.path.exists(win_out) and os.path.exists(linux_out),
                         "--render seed %s: both programs write the picture" % seed, "status %s" % status):
                continue
            diff = subprocess.run(["compare", "-metric", "AE", linux_out, win_out, "null:"], capture_output=True,
                                  text=True)
            check(diff.stderr.strip() == "0", what, "%s pixels differ" % diff.stderr.strip())
            same = os.path.exists(win_trace) and os.path.exists(linux_trace) and \
                open(win_trace, "rb").read() == open(linux_trace, "rb").read()
            check(same and os.path.getsize(linux_trace) > 1000, "--trace seed %s: the Linux trace byte for byte" % seed)
    finally:
        wine.close()


def usage(scr, work, display):
    """--help says what the .scr takes, and the start-up's lines are the Linux program's."""
    unmade = own_copy(scr, os.path.join(work, "unmade"))
    scr = own_copy(scr, work)
    wine = Wine(work, display)
    try:
        status, out, _ = wine.run(scr, "--help")
        check(status == 0 and out.startswith("Usage: mokemoke.scr "), "--help starts with the .scr's usage",
              "status %s" % status)
        wanted = ["/s ", "/p ID", "/c, or nothing", "/a [ID]", "--seed N", "--preset NAME", "--render FILE.bmp",
                  "--size WxH", "--ticks N", "--background IMAGE", "--settings INI", "--set FIELD=VALUE",
                  "--trace FILE.csv", "--help", "--version", "Settings file: " + z(os.path.dirname(scr)) + "\\" +
                  SETTINGS_NAME, "%APPDATA%\\mokemoke\\"]
        missing = [w for w in wanted if w not in out]
        check(not missing, "--help lists the .scr's modes, options and settings file", " | ".join(missing))
        refused = [w for w in ("--root", "-root", "--window-id", "--window", "XSCREENSAVER_WINDOW", "png", "PNG",
                               "XDG_CONFIG_HOME", "--frames", "--every", "webp") if w in out]
        check(not refused, "--help offers nothing the .scr refuses", " ".join(refused))

        # The .scr writes stills: a clip is refused, saying who makes clips.
        status, _, err = wine.run(scr, "--render", z(os.path.join(work, "clip.webp")), "--ticks", "4", "--frames", "2")
        check(status == 2 and "BMP stills" in err and "Linux program" in err and
              not os.path.exists(os.path.join(work, "clip.webp")), "an animated clip is refused for BMP stills",
              "status %s, %s" % (status, err.strip()))

        status, _, err = wine.run(scr, "/p", "4000000000", "--preset", "no such")
        lines = [line for line in err.splitlines() if line.startswith("mokemoke: ")]
        expected = "mokemoke: --preset: no preset named 'no such' in '%s\\%s'; the saved settings are used" % (
            z(os.path.dirname(scr)), SETTINGS_NAME)
        check(status == 2 and lines[:1] == [expected], "a preset the file lacks is said as on Linux",
              "status %s, %s" % (status, lines))

        # A folder where the file's lock goes: the first run cannot make the file.
        folder = os.path.dirname(unmade)
        os.makedirs(os.path.join(folder, "." + SETTINGS_NAME + ".lock"))
        status, _, err = wine.run(unmade, "/x")
        lines = [line for line in err.splitlines() if line.startswith("mokemoke: ")]
        expected = "mokemoke: the settings file %s\\%s cannot be created: make %s a folder you can write; until " \
            "then the defaults are used and nothing is saved" % (z(folder), SETTINGS_NAME, z(folder))
        check(status == 1 and lines == [expected], "a settings file /x cannot make is said as on Linux, status 1",
              "status %s, %s" % (status, lines))
    finally:
        wine.close()


def messages(scr, linux_program, work, display):
    """Hand-made settings files the first run cannot write: both programs say
    why in the same words, their own, with status 1."""
    wine = Wine(work, display)
    utf16 = "\ufeff[PRESET]\r\nINDEX=0\r\n".encode("utf-16-le")
    cases = [
        ("a lock file that is a folder", b"[PRESET]\r\nINDEX=0\r\n", True,
         "its lock file .%s.lock is a folder" % SETTINGS_NAME),
        ("a UTF-16 file with an odd byte count", utf16 + b"x", False, "not whole UTF-16"),
        ("a UTF-16 file with a lone surrogate", utf16 + b"k=\x00\x3d\xd8", False, "not whole UTF-16"),
    ]
    try:
        for n, (what, data, lock_folder, words) in enumerate(cases):
            said = {}
            for system in ("windows", "linux"):
                folder = os.path.join(work, "%d-%s" % (n, system))
                os.makedirs(folder)
                if system == "windows":
                    program = shutil.copy(scr, os.path.join(folder, "mokemoke.scr"))
                    settings = os.path.join(folder, SETTINGS_NAME)
                    shown = z(settings)
                else:
                    program = shutil.copy(linux_program, os.path.join(folder, "mokemoke"))
                    home = os.path.join(folder, "home")
                    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"), DISPLAY=display)
                    usage = subprocess.run([program, "--help"], env=env, capture_output=True, text=True).stdout
                    named = [line.split(": ", 1)[1] for line in usage.splitlines() if line.startswith("Settings file: ")]
                    settings = shown = named[0] if named else os.path.join(folder, SETTINGS_NAME)
                os.makedirs(os.path.dirname(settings), exist_ok=True)
                with open(settings, "wb") as f:
                    f.write(data)
                if lock_folder:
                    os.makedirs(os.path.join(os.path.dirname(settings), "." + SETTINGS_NAME + ".lock"))
                if system == "windows":
                    status, _, err = wine.run(program, "/x")
                else:
                    done = subprocess.run([program, "/x"], env=env, capture_output=True, text=True, timeout=60)
                    status, err = done.returncode, done.stderr
                lines = [line.replace(shown, "FILE") for line in err.splitlines() if line.startswith("mokemoke: ")]
                said[system] = (status, lines)
            got = said["windows"]
            check(got == said["linux"] and got[0] == 1 and len(got[1]) == 1 and words in got[1][0],
                  what + ": both programs say why in their own words, status 1",
                  "%s / %s" % (said["windows"], said["linux"]))
    finally:
        wine.close()


def suites(windows_build, work, display):
    wine = Wine(work, display)
    try:
        for suite in ("windows_gdi", "windows_saver"):
            exe = os.path.join(windows_build, "tests", suite + "_tests.exe")
            report = os.path.join(work, suite + ".xml")
            status, out, err = wine.run(exe, "--gtest_output=xml:" + z(report), timeout=600)
            summary = [line for line in out.splitlines() if line.startswith(("[  PASSED", "[  FAILED"))]
            wine_test_support.say_late_starts(suite, err)
            if status != 0:
                sys.stdout.write(out)
            check(status == 0 and os.path.exists(report), suite + "_tests under Wine", " ".join(summary))
    finally:
        wine.close()


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    wine_test_support.own_environment()
    windows_build, linux_build = (os.path.abspath(a) for a in sys.argv[1:])
    scr = os.path.join(windows_build, "src", "windows", "saver", "mokemoke.scr")
    host = os.path.join(windows_build, "tests", "preview_host.exe")
    linux_program = os.path.join(linux_build, "src", "linux", "app", "mokemoke")
    for path in (scr, host, linux_program):
        if not os.path.exists(path):
            sys.exit("scr_test: %s is missing (build first)" % path)
    with tempfile.TemporaryDirectory(prefix="mokemoke-scr-") as work:
        server, display = start_x(work)
        try:
            parts = {name: os.path.join(work, name)
                     for name in ("suites", "s", "monitors", "p", "x", "user", "render", "help", "said")}
            for folder in parts.values():
                os.makedirs(folder)
            suites(windows_build, parts["suites"], display)
            full_screen(scr, parts["s"], display)
            every_monitor(scr, parts["monitors"])
            preview(scr, host, parts["p"], display)
            usage(scr, parts["help"], display)
            messages(scr, linux_program, parts["said"], display)
            settings = first_run(scr, linux_program, parts["x"], display)
            if settings:
                per_user(scr, settings, parts["user"])
                renders(scr, linux_program, settings, parts["render"], display)
            else:
                check(False, "--render against the Linux render", "no settings file to render with")
        finally:
            server.terminate()
            server.wait()
    finish()


if __name__ == "__main__":
    main()
