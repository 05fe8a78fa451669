#!/usr/bin/python3
"""The built launcher's window keeps the size it maps with, with no game and with a game holding many mods.

Starts Xvfb, follows the root window's substructure events with xev (every top-level window's creation,
mapping and each change of its geometry, as the server reports them) and starts the launcher from the
bundle with a temporary home. The launcher's window must be created at the size it maps with and never
change size once mapped; with the mods, that means the rows are there before it maps. Its icon must
arrive too. A late change of size can escape the few seconds watched after the map; a reported one is
never a false alarm.
"""
import os
import re
import subprocess
import sys
import tempfile
import time

WATCH_AFTER_MAP = 3
MODS, FILES_PER_MOD = 50, 200
GEOMETRY = re.compile(r"window (0x[0-9a-f]+), \(-?\d+,-?\d+\), width (\d+), height (\d+)")


def wait_for(what, probe, timeout=60):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        found = probe()
        if found:
            return found
        time.sleep(0.1)
    sys.exit(f"FAIL: no {what} within {timeout} s")


def install_game(home):
    game = os.path.join(home, ".local/share/Kelvane/game")
    for folder in ("System", "Maps", "Save", "KelvaneData"):
        os.makedirs(os.path.join(game, folder), exist_ok=True)
    with open(os.path.join(game, ".kv1-installed"), "w") as marker:
        marker.write("edition=US 1.53: exact\n")
    names = [f"Mod{number:02d}" for number in range(MODS)]
    for name in names:
        folder = os.path.join(game, "Mods", name, "System")
        os.makedirs(folder)
        for index in range(FILES_PER_MOD):
            open(os.path.join(folder, f"{name}_{index}.u"), "w").close()
    with open(os.path.join(game, "KelvaneData/Mods.ini"), "w") as ini:
        ini.write("[Mods]\n" + "".join(f"Enabled={name}\n" for name in names))


def launcher_window(environment):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Kelvane Launcher$"],
                           env=environment, capture_output=True, text=True).stdout.split()
    return hex(int(found[0])) if len(found) == 1 else None


def has_icon(environment, window):
    return "_NET_WM_ICON(CARDINAL) =" in subprocess.run(
        ["xprop", "-id", window, "_NET_WM_ICON"], env=environment, capture_output=True, text=True).stdout


def sizes(events, window):
    """The window's size at its creation, at its map, and each size it took after the map."""
    created = mapped = current = None
    after = []
    for block in events.split("\n\n"):
        kind = block.split(" ", 1)[0].strip()
        subjects = re.findall(r"window (0x[0-9a-f]+)", block)
        if kind not in ("CreateNotify", "MapNotify", "ConfigureNotify") or subjects[-1] != window:
            continue
        if kind == "MapNotify":
            mapped = mapped or current
            continue
        _, width, height = GEOMETRY.search(block).groups()
        current = (int(width), int(height))
        if kind == "CreateNotify":
            created = current
        elif mapped:
            after.append(current)
    return created, mapped, after


def run(launcher, display, state):
    home = tempfile.mkdtemp(prefix=f"kelvane-size-{state}-")
    runtime = os.path.join(home, "runtime")
    os.mkdir(runtime, 0o700)
    if state == "installed":
        install_game(home)
    environment = dict(os.environ, DISPLAY=display, HOME=home, XDG_DATA_HOME=f"{home}/.local/share",
                       XDG_STATE_HOME=f"{home}/.local/state", XDG_RUNTIME_DIR=runtime, QT_QPA_PLATFORM="xcb",
                       KELVANE_RELEASES_URL="http://127.0.0.1:9/feed")
    log = open(os.path.join(home, "xev.log"), "w")
    xev = subprocess.Popen(["stdbuf", "-oL", "xev", "-root", "-event", "substructure"], env=environment, stdout=log)
    # xev announces nothing once it listens; a window it then sees created proves it was listening.
    probes = []

    def listening():
        probes.append(subprocess.Popen(["xev", "-name", "probe"], env=environment, stdout=subprocess.DEVNULL))
        time.sleep(0.2)
        return "CreateNotify" in open(log.name).read()

    wait_for("sign of xev listening", listening)
    for probe in probes:
        probe.terminate()
        probe.wait(10)
    started = subprocess.Popen([launcher], env=environment)
    try:
        window = wait_for("launcher window", lambda: launcher_window(environment))
        wait_for("window icon", lambda: has_icon(environment, window))
        time.sleep(WATCH_AFTER_MAP)
    finally:
        started.terminate()
        started.wait(10)
        xev.terminate()
        xev.wait(10)
        log.close()
    events = open(log.name).read()
    subprocess.run(["rm", "-rf", home])
    return sizes(events, window)


def main():
    launcher = sys.argv[1]
    display = f":{600 + os.getpid() % 100}"
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                            stderr=subprocess.DEVNULL)
    failed = 0
    try:
        time.sleep(1)
        for state in ("fresh", "installed"):
            created, mapped, after = run(launcher, display, state)
            print(f"{state}: created at {created}, mapped at {mapped}, sizes after the map {after}")
            problems = []
            if mapped is None or mapped != created:
                problems.append(f"created at {created} but mapped at {mapped}")
            if any(size != mapped for size in after):
                problems.append(f"mapped at {mapped}, then resized to {after}")
            for problem in problems:
                print(f"FAIL: {state}: {problem}")
            failed += bool(problems)
    finally:
        xvfb.terminate()
        xvfb.wait(10)
    print(f"{2 - failed} passed, {failed} failed")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
