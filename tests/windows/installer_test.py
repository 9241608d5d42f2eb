#!/usr/bin/env python3
"""The Windows installer and zip of scripts/package-windows, the installer
run under Wine as a user or a deployment tool would run it.

    tests/windows/installer_test.py PACKAGE_DIR

- The zip holds mokemoke.scr and a README.txt for Notepad (a byte-order
  mark, CRLF, the version filled in).
- setup.exe /S puts that very mokemoke.scr in System32 and the uninstaller
  in Program Files, and writes the Apps and Features entry in the 64-bit
  registry; the current screen saver is left alone.
- setup.exe /S /SETCURRENT makes it the current saver (SCRNSAVE.EXE,
  ScreenSaveActive).
- The installed .scr keeps its settings in %APPDATA%\\mokemoke, never beside
  itself in System32, though Wine lets it write there.
- No shipped file (the zip's, the installed ones, setup.exe) names a path
  of the build machine; the README the About box's link opens is installed
  beside the uninstaller.
- The QuietUninstallString it registered removes every file and registry
  key it added and gives back the saver chosen before (or none), while the
  user's settings file in %APPDATA%\\mokemoke stays, byte for byte.
- Started without /S, on a virtual X server of its own, it speaks the
  language of the session: Japanese or English.

One Wine prefix of its own. Ends with "N passed, N failed".
"""
import glob
import os
import re
import shlex
import subprocess
import sys
import tempfile
import time
import zipfile

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
import wine_test_support
from wine_test_support import check, finish, start_x, z

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
NAME = "もけもけポルメナ光線"
SETTINGS_NAME = "もけもけ光線.ini"
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\mokemoke"
DESKTOP_KEY = r"HKCU\Control Panel\Desktop"
SCR_PATH = r"C:\windows\system32\mokemoke.scr"
UNINSTALLER = r"C:\Program Files\mokemoke\uninstall.exe"
INSTALLED_README = r"C:\Program Files\mokemoke\README.txt"


def parse_reg_export(text):
    """{value name: (type, data)} of the first key of a .reg file; an empty
    name is the default value."""
    values = {}
    for line in text.splitlines():
        m = re.match(r'^(?:"((?:[^"\\]|\\.)*)"|@)=(.*)$', line)
        if not m:
            continue
        name = re.sub(r"\\(.)", r"\1", m.group(1) or "")
        data = m.group(2)
        if data.startswith('"'):
            values[name] = ("REG_SZ", re.sub(r"\\(.)", r"\1", data[1:-1]))
        elif data.startswith("dword:"):
            values[name] = ("REG_DWORD", int(data[6:], 16))
        else:
            values[name] = ("other", data)
    return values


class Wine:
    def __init__(self, work):
        self.work = work
        self.prefix = os.path.realpath(os.path.join(work, "prefix"))
        self.env = dict(os.environ, WINEPREFIX=self.prefix, WINEDEBUG="-all",
                        WINEDLLOVERRIDES="mscoree,mshtml=")
        for name in ("DISPLAY", "WAYLAND_DISPLAY"):
            self.env.pop(name, None)
        subprocess.run(["wine", "wineboot", "-i"], env=self.env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        self.settle()

    def settle(self):
        """Waits until every program of the prefix has ended (an NSIS
        uninstaller runs on from a copy of itself) and the registry is saved."""
        subprocess.run(["wineserver", "-w"], env=self.env)

    def run(self, *args, settle=False, timeout=120):
        """(status, stdout) of a program. Its output goes through a file:
        the wineserver that the first start leaves running would hold a
        pipe open for seconds after the program ends."""
        with tempfile.TemporaryFile(dir=self.work) as out:
            status = subprocess.run(["wine"] + list(args), env=self.env, stdout=out,
                                    stderr=subprocess.DEVNULL, timeout=timeout).returncode
            out.seek(0)
            text = out.read().decode("utf-8", "replace")
        if settle:
            self.settle()
        return status, text

    def unix(self, windows_path):
        with tempfile.TemporaryFile(dir=self.work) as out:
            subprocess.run(["winepath", "-u", windows_path], env=self.env, stdout=out,
                           stderr=subprocess.DEVNULL)
            out.seek(0)
            return os.path.realpath(out.read().decode("utf-8").strip())

    def reg_values(self, key, view="64"):
        """The key's values, or None when there is no such key."""
        if self.run("reg", "query", key, "/reg:" + view)[0] != 0:
            return None
        exported = os.path.join(self.work, "export.reg")
        if os.path.exists(exported):
            os.remove(exported)
        self.run("reg", "export", key, z(exported), "/y", "/reg:" + view)
        with open(exported, encoding="utf-16") as f:
            return parse_reg_export(f.read())

    def reg_add(self, key, name, data):
        self.run("reg", "add", key, "/v", name, "/d", data, "/f")

    def reg_delete(self, key, name):
        self.run("reg", "delete", key, "/v", name, "/f")



def find_window(display, title, seconds):
    """Whether a window of that title shows in time. The title is read from
    _NET_WM_NAME, in UTF-8 whatever the locale: Wine writes WM_NAME in the
    locale's charset, which for a language this machine has no locale of
    is Latin-1 with question marks."""
    env = dict(os.environ, DISPLAY=display)
    end = time.time() + seconds
    while time.time() < end:
        windows = subprocess.run(["xdotool", "search", "--name", "."], capture_output=True, text=True,
                                 env=env).stdout.split()
        for window in windows:
            prop = subprocess.run(["xprop", "-id", window, "_NET_WM_NAME"], capture_output=True,
                                  env=env).stdout.decode("utf-8", "replace")
            if prop.strip().endswith('= "%s"' % title):
                return True
        time.sleep(0.3)
    return False


def check_languages(wine, setup):
    """The first page's title, in the session's language."""
    server, display = start_x()
    try:
        for lang, title in (("ja_JP.UTF-8", NAME + " セットアップ"), ("C.UTF-8", NAME + " Setup")):
            env = dict(wine.env, DISPLAY=display, LANG=lang, LC_ALL=lang)
            started = subprocess.Popen(["wine", setup], env=env, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
            check(find_window(display, title, 30), "under %s the installer's window is titled %s" % (lang, title))
            subprocess.run(["wineserver", "-k"], env=wine.env, stderr=subprocess.DEVNULL)
            started.wait()
    finally:
        server.terminate()
        server.wait()


def read_version():
    with open(os.path.join(ROOT, "CMakeLists.txt")) as f:
        return re.search(r"^project\(mokemoke VERSION ([0-9.]+)", f.read(), re.M).group(1)


def build_paths(data):
    """The paths of this machine's clone that `data` names, in the forms a
    program could hold them."""
    forms = [ROOT, "Z:" + ROOT.replace("/", "\\")]
    return [text for text in forms for encoding in ("utf-8", "utf-16-le") if text.encode(encoding) in data]


def check_no_build_paths(what, data):
    check(not build_paths(data), what + " names no path of the build machine", build_paths(data))


def check_zip(path, version):
    """The bare .scr and its README; returns the .scr's and the README's bytes."""
    folder = "mokemoke-%s/" % version
    with zipfile.ZipFile(path) as z_:
        names = sorted(i.filename for i in z_.infolist() if not i.is_dir())
        check(names == [folder + "README.txt", folder + "mokemoke.scr"], "the zip holds the .scr and README",
              names)
        scr = z_.read(folder + "mokemoke.scr") if folder + "mokemoke.scr" in names else b""
        readme = z_.read(folder + "README.txt") if folder + "README.txt" in names else b""
    check(scr[:2] == b"MZ" and b"PE\0\0" in scr[:1024], "the zip's mokemoke.scr is a Windows program")
    text = readme.decode("utf-8", "replace")
    check(readme.startswith(b"\xef\xbb\xbf") and b"\n" in readme and
          readme.count(b"\r\n") == readme.count(b"\n"), "README.txt is UTF-8 with a byte-order mark and CRLF")
    check(version in text and "@VERSION@" not in text and NAME in text and "Install" in text,
          "README.txt names the version and tells how to install")
    for name, data in (("mokemoke.scr", scr), ("README.txt", readme)):
        check_no_build_paths("the zip's " + name, data)
    return scr, readme


def check_entry(wine, version, scr_size, readme_size):
    entry = wine.reg_values(UNINSTALL_KEY)
    if not check(entry is not None, "Apps and Features has the key " + UNINSTALL_KEY):
        return
    expected = {
        "DisplayName": ("REG_SZ", NAME),
        "DisplayVersion": ("REG_SZ", version),
        "Publisher": ("REG_SZ", "the mokemoke developers"),
        "DisplayIcon": ("REG_SZ", SCR_PATH),
        "UninstallString": ("REG_SZ", '"%s"' % UNINSTALLER),
        "QuietUninstallString": ("REG_SZ", '"%s" /S' % UNINSTALLER),
    }
    for name, value in expected.items():
        got = entry.get(name)
        same = got is not None and got[0] == value[0] and got[1].lower() == value[1].lower()
        check(same, "%s is %s" % (name, value[1]), got)
    size = entry.get("EstimatedSize", ("absent", 0))
    uninstaller = os.path.getsize(wine.unix(UNINSTALLER))
    low = (scr_size + uninstaller + readme_size) // 1024
    # Rounded file by file.
    check(size[0] == "REG_DWORD" and low - 3 <= size[1] <= low + 3,
          "EstimatedSize is what the three files take, in KiB", "%s, files %d KiB" % (size, low))
    check(wine.reg_values(UNINSTALL_KEY, view="32") is None, "no entry in the 32-bit view of the registry")


def saver_setting(wine):
    values = wine.reg_values(DESKTOP_KEY) or {}
    return values.get("SCRNSAVE.EXE"), values.get("ScreenSaveActive")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    wine_test_support.own_environment()
    package = sys.argv[1]
    version = read_version()
    setups = glob.glob(os.path.join(package, "mokemoke-%s-setup.exe" % version))
    zips = glob.glob(os.path.join(package, "mokemoke-%s-windows-x64.zip" % version))
    if not setups or not zips:
        sys.exit("no installer or zip of version %s in %s (run scripts/package-windows)" % (version, package))
    scr, readme = check_zip(zips[0], version)
    with open(setups[0], "rb") as f:
        check_no_build_paths("setup.exe", f.read())

    with tempfile.TemporaryDirectory(prefix="mokemoke-installer-") as work:
        wine = Wine(work)
        setup = z(setups[0])
        system32 = wine.unix(r"C:\windows\system32")
        other = os.path.join(system32, "other.scr")
        with open(other, "wb") as f:
            f.write(scr[:64])
        appdata = wine.unix(wine.run("cmd", "/c", "echo %APPDATA%")[1].strip())
        settings = os.path.join(appdata, "mokemoke", SETTINGS_NAME)
        settings_bytes = "\ufeff[もけもけ光線]\r\n".encode("utf-16-le")

        # Before: another saver, or none; after the uninstall, the same.
        for before in (r"C:\windows\system32\other.scr", None):
            print("-- the current saver before: %s" % (before or "none"))
            if before:
                wine.reg_add(DESKTOP_KEY, "SCRNSAVE.EXE", before)
            else:
                wine.reg_delete(DESKTOP_KEY, "SCRNSAVE.EXE")
            wine.reg_add(DESKTOP_KEY, "ScreenSaveActive", "0")
            previous = saver_setting(wine)

            status, _ = wine.run(setup, "/S")
            check(status == 0, "setup.exe /S ends with status 0", status)
            installed = os.path.join(system32, "mokemoke.scr")
            check(os.path.isfile(installed) and open(installed, "rb").read() == scr,
                  "System32\\mokemoke.scr is the zip's mokemoke.scr")
            check(os.path.isfile(wine.unix(UNINSTALLER)), "the uninstaller is in Program Files\\mokemoke")
            installed_readme = wine.unix(INSTALLED_README)
            check(os.path.isfile(installed_readme) and open(installed_readme, "rb").read() == readme,
                  "the zip's README.txt is in Program Files\\mokemoke, where the About box's link leads")
            with open(wine.unix(UNINSTALLER), "rb") as f:
                check_no_build_paths("the uninstaller", f.read())
            check_entry(wine, version, len(scr), len(readme))
            check(saver_setting(wine) == previous, "without /SETCURRENT the current saver stays",
                  saver_setting(wine))

            status, _ = wine.run(setup, "/S", "/SETCURRENT")
            check(status == 0, "setup.exe /S /SETCURRENT ends with status 0", status)
            current, active = saver_setting(wine)
            check(current is not None and current[1].lower() == SCR_PATH.lower(),
                  "/SETCURRENT makes SCRNSAVE.EXE the installed .scr", current)
            check(active == ("REG_SZ", "1"), "/SETCURRENT sets ScreenSaveActive to 1", active)

            # Run from System32, which Wine lets it write, it still keeps its
            # settings in the user's own file.
            status, _ = wine.run(SCR_PATH, "/x")
            check(status == 0 and os.path.isfile(settings), "the installed .scr's /x makes %APPDATA%\\mokemoke\\" +
                  SETTINGS_NAME, "status %s" % status)
            beside = [n for n in os.listdir(system32) if SETTINGS_NAME in n]
            check(not beside, "and writes nothing beside itself in System32", beside)

            os.makedirs(os.path.dirname(settings), exist_ok=True)
            with open(settings, "wb") as f:
                f.write(settings_bytes)
            quiet = wine.reg_values(UNINSTALL_KEY)["QuietUninstallString"][1]
            # It goes on from a copy of itself in %TEMP%: wait for every program.
            status, _ = wine.run(*shlex.split(quiet, posix=True), settle=True)
            check(status == 0, "the QuietUninstallString ends with status 0", status)
            check(not os.path.exists(installed), "System32\\mokemoke.scr is gone")
            check(not os.path.exists(os.path.dirname(wine.unix(UNINSTALLER))), "Program Files\\mokemoke is gone")
            check(wine.reg_values(UNINSTALL_KEY) is None, "the Apps and Features key is gone")
            check(saver_setting(wine) == previous, "the saver chosen before is chosen again",
                  "%s, before %s" % (saver_setting(wine), previous))
            check(os.path.isfile(settings) and open(settings, "rb").read() == settings_bytes,
                  "the settings file stays as it was")
            wine.settle()
            with open(os.path.join(wine.prefix, "system.reg"), encoding="utf-8", errors="replace") as f:
                registry = f.read()
            with open(os.path.join(wine.prefix, "user.reg"), encoding="utf-8", errors="replace") as f:
                registry += f.read()
            check("mokemoke" not in registry.lower(), "nothing in the registry names mokemoke",
                  [l for l in registry.splitlines() if "mokemoke" in l.lower()][:3])
            left = sorted(os.path.relpath(os.path.join(d, n), wine.prefix)
                          for d, dirs, files in os.walk(os.path.join(wine.prefix, "drive_c"))
                          for n in dirs + files if "mokemoke" in n.lower() or SETTINGS_NAME in n)
            # The settings' folder stays with what is in it (the file, its lock).
            keep = os.path.relpath(os.path.dirname(settings), wine.prefix)
            left = [p for p in left if not p.startswith(keep + os.sep)]
            check(left == [keep], "no file or folder of ours is left but the settings' folder", left)

        print("-- languages")
        check_languages(wine, setup)
        subprocess.run(["wineserver", "-k"], env=wine.env, stderr=subprocess.DEVNULL)

    finish()


if __name__ == "__main__":
    main()
