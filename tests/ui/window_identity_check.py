#!/usr/bin/python3
"""The built launcher's window as the desktop knows it, and what a second start does.

Run inside its own session bus (dbus-run-session). Starts Xvfb and the launcher from the bundle with a
temporary home and runtime folder, reads the window's class with xprop, starts the launcher again with a
file and finds that file among the first window's inputs over AT-SPI while the second start has ended
without a window of its own; then kills the first launcher and finds that the socket it left does not keep
a new start from opening its window.
"""
import os
import stat
import subprocess
import sys
import tempfile
import time

from atspi_check import Atspi, application, named, wait_for

CLASS = 'WM_CLASS(STRING) = "org.kelvane.launcher", "org.kelvane.launcher"'


def windows(environment):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Kelvane Launcher$"],
                           env=environment, capture_output=True, text=True)
    return found.stdout.split()


def one_window(environment):
    shown = windows(environment)
    return shown[0] if len(shown) == 1 else None


def window_class(environment, window):
    return subprocess.run(["xprop", "-id", window, "WM_CLASS"], env=environment, capture_output=True,
                          text=True).stdout.strip()


def sockets(runtime):
    return [name for name in os.listdir(runtime) if name.startswith("kelvane-launcher-")]


def main():
    launcher = sys.argv[1]
    home = tempfile.mkdtemp(prefix="kelvane-identity-")
    runtime = os.path.join(home, "runtime")
    os.mkdir(runtime, 0o700)
    copy = os.path.join(home, "Tamsin Vale.iso")
    with open(copy, "wb") as image:
        image.write(b"\0" * 2048)
    display = f":{500 + os.getpid() % 100}"
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                            stderr=subprocess.DEVNULL)
    environment = dict(os.environ, DISPLAY=display, HOME=home, XDG_DATA_HOME=f"{home}/.local/share",
                       XDG_STATE_HOME=f"{home}/.local/state", XDG_RUNTIME_DIR=runtime, QT_QPA_PLATFORM="xcb",
                       QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1",
                       KELVANE_RELEASES_URL="http://127.0.0.1:9/feed")
    started = []
    try:
        time.sleep(1)
        started.append(subprocess.Popen([launcher], env=environment))
        first = wait_for("the launcher's window", lambda: one_window(environment))
        if window_class(environment, first) != CLASS:
            sys.exit(f"FAIL: the window's class is {window_class(environment, first)!r}, not {CLASS!r}")
        socket = wait_for("the launcher's socket", lambda: sockets(runtime) or None)
        mode = os.stat(os.path.join(runtime, socket[0])).st_mode
        if not stat.S_ISSOCK(mode) or mode & 0o077:
            sys.exit(f"FAIL: the socket's mode is {oct(mode)}, open to others than its user")

        second = subprocess.run([launcher, copy], env=environment, timeout=30)
        if second.returncode != 0:
            sys.exit(f"FAIL: the second start ended with {second.returncode}")
        app = wait_for("the application Kelvane Launcher", application)
        wait_for("the handed-over file among the inputs", lambda: named(app, Atspi.Role.LABEL, "Tamsin Vale.iso"))
        if windows(environment) != [first]:
            sys.exit(f"FAIL: windows {windows(environment)} after the second start, not only {first}")

        started[0].kill()
        started[0].wait(10)
        if not sockets(runtime):
            sys.exit("FAIL: the killed launcher left no socket behind, so this run proves nothing")
        started.append(subprocess.Popen([launcher], env=environment))
        again = wait_for("a window after the killed one", lambda: one_window(environment))
        if window_class(environment, again) != CLASS:
            sys.exit(f"FAIL: the new window's class is {window_class(environment, again)!r}")
        print(f"window {first}: {CLASS}; the second start handed its file over and ended; "
              f"after a kill a new start opened window {again}")
    finally:
        for process in started:
            process.terminate()
            process.wait(10)
        xvfb.terminate()
        xvfb.wait(10)
        subprocess.run(["rm", "-rf", home])
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
