#!/usr/bin/python3
"""The file chooser on a real X server: a process of its own, above the window, and the window without Qt Widgets.

Run inside its own session bus (dbus-run-session). Starts the launcher from the bundle on Xvfb with no
game, checks that the window's process has not loaded Qt Widgets, presses "Choose…" over AT-SPI and finds
the chooser: a child process of the window's with a window of its own, transient for the launcher's. Escape
closes it without a choice; the window then shows no error and opens the chooser again.
"""
import os
import subprocess
import sys
import tempfile

from atspi_check import Atspi, act, application, launched, named, wait_for


def x(environment, *arguments):
    return subprocess.run(list(arguments), env=environment, capture_output=True, text=True).stdout.strip()


def window_pid(environment, window):
    return int(x(environment, "xprop", "-id", window, "_NET_WM_PID").split("=")[-1])


def child_named(pid, parent, name):
    try:
        with open(f"/proc/{pid}/stat") as stat:
            command, rest = stat.read().rsplit(")", 1)
    except OSError:
        return False
    return command.split("(", 1)[1] == name and int(rest.split()[1]) == parent


def chooser_of(environment, owner):
    """The launcher's chooser helper, its window and whom that window is transient for."""
    helpers = [pid for pid in os.listdir("/proc") if pid.isdigit() and child_named(pid, owner, "kelvane-choose")]
    if len(helpers) != 1:
        return None
    for window in x(environment, "xdotool", "search", "--onlyvisible", "--pid", helpers[0], "--name", ".").split():
        transient = x(environment, "xprop", "-id", window, "WM_TRANSIENT_FOR")
        if "window id #" in transient:
            return int(helpers[0]), window, int(transient.split("#")[-1], 16)
    return None


def escape(environment, window):
    subprocess.run(["xdotool", "windowfocus", "--sync", window], env=environment, check=True)
    subprocess.run(["xdotool", "key", "Escape"], env=environment, check=True)


def main():
    home = tempfile.mkdtemp(prefix="kelvane-chooser-")
    with launched(sys.argv[1], [], home, KELVANE_RELEASES_URL="http://127.0.0.1:9/feed") as environment:
        app = wait_for("the application Kelvane Launcher", application)
        window = wait_for("the launcher's window",
                          lambda: x(environment, "xdotool", "search", "--onlyvisible", "--name", "^Kelvane Launcher$")
                          or None)
        owner = window_pid(environment, window)
        with open(f"/proc/{owner}/maps") as maps:
            if "libQt6Widgets" in maps.read():
                sys.exit("FAIL: the window's process has loaded Qt Widgets")

        for attempt in (1, 2):
            act(wait_for("the Choose button", lambda: named(app, Atspi.Role.PUSH_BUTTON, "Choose\u2026")), "Press")
            helper, chooser, parent = wait_for("the chooser's window", lambda: chooser_of(environment, owner))
            if parent != int(window):
                sys.exit(f"FAIL: the chooser is transient for {parent:#x}, not for the window {int(window):#x}")
            escape(environment, chooser)
            wait_for("the chooser's end", lambda: None if os.path.exists(f"/proc/{helper}") else True)
            if named(app, Atspi.Role.LABEL, "The file chooser could not be opened."):
                sys.exit("FAIL: a chooser closed without a choice was reported as one that could not open")
    print("PASS: the chooser opens in its helper, above the window, and closes without a choice")


if __name__ == "__main__":
    main()
