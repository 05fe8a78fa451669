#!/usr/bin/python3
"""A player's whole way through the built launcher with the keyboard alone.

Run inside its own session bus (dbus-run-session). Starts Xvfb, a feed on 127.0.0.1 that offers no newer
release, and the launcher from the bundle with a temporary home and a sample copy of the game as its
argument. From then on only `xdotool key` acts, never the pointer: install, switch on two mods and order
them (Alt+Up, then a row's arrow), choose a start map, play, open and cancel every dialog of the More menu,
quit with Ctrl+Q. Each step reads what it did over AT-SPI (which control has focus, names, states) or from
the files (Mods.ini, the launch log, the settings, the install marker), waiting for it with a generous
timeout, and a failure names its step. With --keep-going a failed step is reported and the run goes on,
to show every step that fails rather than the first.
"""
import contextlib
import os
import re
import subprocess
import sys
import tempfile
import time

from atspi_check import Atspi, application, feed_served, nodes

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
MODS = ("Bright Lanterns", "Deep Roads")

# Each entry of the More menu and a part of the text its dialog shows.
DIALOGS = (
    ("About Kelvane Launcher", "Kelvane runs "),
    ("Check for Updates", " is up to date."),
    ("Reset Settings\u2026", "Video, sound and control settings go back"),
    ("Reset Gamepad Bindings\u2026", "The gamepad buttons and the left stick go back"),
    ("Remove Game\u2026", "The installed game copy in "),
)


class Failed(Exception):
    pass


def wait_until(what, find, seconds=30):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = find()
        if found:
            return found
        time.sleep(0.2)
    # What was waited for is worded once the wait is over, so it tells what the window shows then.
    raise Failed(f"{what() if callable(what) else what}, not within {seconds} s")


def showing(node):
    states = node.get_state_set()
    return states.contains(Atspi.StateType.SHOWING)


def described(node):
    if node is None:
        return "nothing"
    return f"{node.get_role_name()} {node.get_name()!r}"


class Player:
    """The keyboard and the screen reader of one launcher window."""

    def __init__(self, environment, app):
        self.environment = environment
        self.app = app

    def key(self, *keys):
        subprocess.run(["xdotool", "key", "--delay", "80", *keys], env=self.environment, check=True)

    def all(self, role=None, name=None, prefix=None, part=None):
        found = []
        for node in nodes(self.app):
            if role is not None and node.get_role() != role:
                continue
            text = node.get_name() or ""
            if name is not None and text != name or prefix is not None and not text.startswith(prefix):
                continue
            if part is not None and part not in text:
                continue
            if showing(node):
                found.append(node)
        return found

    def one(self, role=None, name=None, prefix=None, part=None):
        found = self.all(role, name, prefix, part)
        return found[0] if found else None

    def focused(self):
        # A list that holds the focused row says it has focus too, so the deepest node is the control.
        found = None
        for node in nodes(self.app):
            states = node.get_state_set()
            if states.contains(Atspi.StateType.FOCUSED) and states.contains(Atspi.StateType.SHOWING):
                found = node
        return found

    def give_focus(self):
        """Gives the window the keyboard, as a desktop does when a window opens: with no window manager on
        Xvfb the run does it itself, through the X server's input focus rather than the pointer."""
        shown = wait_until("the launcher's window on the X server", lambda: subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--name", "^Kelvane Launcher$"], env=self.environment,
            capture_output=True, text=True).stdout.split())
        subprocess.run(["xdotool", "windowfocus", "--sync", shown[0]], env=self.environment, check=True)
        frame = wait_until("the launcher's frame", lambda: self.one(Atspi.Role.FRAME, "Kelvane Launcher"))
        wait_until("the window to become active", lambda: frame.get_state_set().contains(Atspi.StateType.ACTIVE))

    def focused_is(self, role, name):
        node = self.focused()
        return node is not None and node.get_role() == role and node.get_name() == name

    def focused_elsewhere(self, *left):
        """The focused control when it is a usable one and none of those just turned off."""
        node = self.focused()
        if node is None or node.get_role() in (Atspi.Role.FRAME, Atspi.Role.LIST, Atspi.Role.FILLER):
            return None
        if node.get_name() in left or not node.get_state_set().contains(Atspi.StateType.ENABLED):
            return None
        return node

    @staticmethod
    def place(node):
        # Rows hold controls of the same names, so a control is told apart by its path in the tree.
        path = []
        while node is not None and len(path) < 40:
            path.append((described(node), node.get_index_in_parent()))
            node = node.get_parent()
        return path

    def tab_to(self, role, name, limit=60):
        """Presses Tab until the control has focus; every press must move the focus somewhere."""
        visited = []
        for _ in range(limit):
            node = self.focused()
            if node is not None and node.get_role() == role and node.get_name() == name:
                return node
            visited.append(described(node))
            before = self.place(node)
            self.key("Tab")
            try:
                wait_until("focus to move", lambda: self.place(self.focused()) != before, 10)
            except Failed:
                raise Failed(f"Tab left the focus on {described(node)}; Tab visited {', '.join(visited[-8:])}")
        cycle = visited[:visited.index(visited[-1]) + 1] if visited.count(visited[-1]) > 1 else visited
        raise Failed(f"Tab never reached {name!r} in {limit} presses; it goes round {', '.join(cycle)}")


def read(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as file:
            return file.read()
    except OSError:
        return None


def switched_on(game):
    text = read(os.path.join(game, "KelvaneData", "Mods.ini")) or ""
    return [line.split("=", 1)[1].strip() for line in text.splitlines() if line.lower().startswith("enabled=")]


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as file:
        file.write(text)


@contextlib.contextmanager
def session(launcher, arguments, home, feed):
    """Xvfb on a display it picks, and the launcher on it with accessibility on and its folders under home."""
    ready, told = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(told), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                            pass_fds=(told,), stderr=subprocess.DEVNULL)
    os.close(told)
    with os.fdopen(ready) as number:
        display = number.readline().strip()
    if not display:
        sys.exit("FAIL: Xvfb did not start")
    runtime = os.path.join(home, "runtime")
    os.makedirs(runtime, 0o700, exist_ok=True)
    environment = dict(os.environ, DISPLAY=f":{display}", HOME=home, XDG_DATA_HOME=f"{home}/.local/share",
                       XDG_STATE_HOME=f"{home}/.local/state", XDG_RUNTIME_DIR=runtime, QT_QPA_PLATFORM="xcb",
                       QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1", no_proxy="127.0.0.1",
                       KELVANE_RELEASES_URL=feed, KELVANE_STANDIN_SECONDS="15")
    # Under the address sanitizer a normal exit runs the leak check, which then reports what Qt's platform
    # and accessibility plugins keep until the end (their frames already unloaded, so no suppression can
    # name them); this run checks behaviour, and the launcher's own leaks are checked by the in-process
    # window tests.
    if "ASAN_OPTIONS" in environment:
        environment["ASAN_OPTIONS"] += ":detect_leaks=0"
    window = subprocess.Popen([launcher, *arguments], env=environment)
    try:
        yield environment, window
    finally:
        if window.poll() is None:
            window.terminate()
            window.wait(10)
        xvfb.terminate()
        xvfb.wait(10)


def steps(player, home, copy, window):
    game = os.path.join(home, ".local", "share", "Kelvane", "game")
    launch_log = os.path.join(home, ".local", "state", "Kelvane", "Kelvane.log")
    status = Atspi.Role.STATUS_BAR
    button, switch, menu_item = Atspi.Role.PUSH_BUTTON, Atspi.Role.CHECK_BOX, Atspi.Role.MENU_ITEM

    def install():
        wait_until("the sample copy among the inputs", lambda: player.one(name=os.path.basename(copy)))
        player.give_focus()
        player.key("Return")
        wait_until("the status Ready to play after installing", lambda: player.one(status, "Ready to play"), 90)
        if not os.path.exists(os.path.join(game, ".kv1-installed")):
            raise Failed("the window says Ready to play but the game has no install marker")
        # Settings a player has after playing, rebound gamepad keys among them, for the resets to offer.
        write(os.path.join(game, "KelvaneData", "DefUser.ini"), "[Engine.Input]\nJoyX=Axis aStrafe\n")
        write(os.path.join(game, "KelvaneData", "Default.ini"), "[Kelvane]\nGamepadBindingsSaved=True\n")

    def mods_appear():
        # Put in the Mods folder as a player does, with no refresh pressed: the window watches the folder.
        write(os.path.join(game, "Mods", MODS[0], "System", "Lanterns.u"), "code\n")
        write(os.path.join(game, "Mods", MODS[1], "Maps", "Tower.unr"), "map\n")
        for mod in MODS:
            wait_until(f"the switch of {mod} without a refresh", lambda: player.one(switch, mod))

    def switch_on(index):
        def step():
            player.tab_to(switch, MODS[index])
            player.key("space")
            wait_until(lambda: f"Mods.ini to list {list(MODS[:index + 1])} (it lists {switched_on(game)})",
                       lambda: switched_on(game) == list(MODS[:index + 1]))
            wait_until(lambda: f"the focus to stay on the switch of {MODS[index]} (it is on "
                       f"{described(player.focused())})", lambda: player.focused_is(switch, MODS[index]), 10)
        return step

    def move_with_alt_up():
        if not player.focused_is(switch, MODS[1]):
            player.tab_to(switch, MODS[1])
        player.key("alt+Up")
        wait_until(lambda: f"Alt+Up to move {MODS[1]} first in Mods.ini (it lists {switched_on(game)})",
                   lambda: switched_on(game) == [MODS[1], MODS[0]])
        wait_until(lambda: f"the focus to move with the row, on the switch of {MODS[1]} "
                   f"(it is on {described(player.focused())})", lambda: player.focused_is(switch, MODS[1]), 10)

    def move_with_the_arrow():
        name = f"Move {MODS[1]} down"
        player.tab_to(button, name)
        player.key("space")
        wait_until(lambda: f"{name} to put it last in Mods.ini again (it lists {switched_on(game)})",
                   lambda: switched_on(game) == list(MODS))
        # Last now, its down arrow is disabled, so the focus goes on to the next usable control.
        wait_until(lambda: f"the focus on a usable control after the arrow turned off (it is on "
                   f"{described(player.focused())})", lambda: player.focused_elsewhere(name), 10)

    def choose_start_map():
        picker = player.tab_to(Atspi.Role.COMBO_BOX, "Start map")
        player.key("space")
        tower = wait_until("the picker's list with the map Tower",
                           lambda: player.one(prefix="Tower") or None)
        player.key("Down")
        wait_until(lambda: f"the Tower entry to take the focus or the selection as the arrow moves (focus: "
                   f"{described(player.focused())})",
                   lambda: any(tower.get_state_set().contains(state)
                               for state in (Atspi.StateType.FOCUSED, Atspi.StateType.SELECTED)), 10)
        player.key("Return")
        wait_until(lambda: f"the list to close and the focus to come back to the picker (it is on "
                   f"{described(player.focused())})", lambda: player.focused_is(Atspi.Role.COMBO_BOX, "Start map"))

        def chosen():
            for index in range(picker.get_child_count()):
                child = picker.get_child_at_index(index)
                if child is not None and child.get_state_set().contains(Atspi.StateType.SELECTED):
                    return (child.get_name() or "").startswith("Tower")
            text = picker.get_text_iface()
            return text is not None and text.get_text(0, -1).startswith("Tower")
        wait_until("the picker to tell a screen reader that Tower is chosen (a selected child or its text)", chosen,
                   10)

    def play():
        player.tab_to(button, "Play")
        player.key("space")
        wait_until("the status Playing", lambda: player.one(status, "Playing"))
        # The stand-in engine plays for fifteen seconds, so the focus is read while the game runs.
        wait_until(lambda: f"the focus on a usable control while Play is Playing\u2026 (it is on "
                   f"{described(player.focused())})",
                   lambda: player.one(status, "Playing") and player.focused_elsewhere("Play", "Playing\u2026"), 10)
        wait_until("the engine to end and the window to say Ready to play", lambda: player.one(status, "Ready to play"),
                   60)
        log = read(launch_log) or ""
        played = re.findall(r"^(Mod|Map): (.*)$", log, re.MULTILINE)
        expected = [("Mod", MODS[0]), ("Mod", MODS[1]), ("Map", "Tower")]
        if played != expected:
            raise Failed(f"the engine was started with {played}, not {expected}")

    def dialog(entry, text):
        def step():
            more = player.focused()
            if more is None or more.get_role() != button or not (more.get_name() or "").startswith("More"):
                shown = player.one(button, prefix="More")
                if shown is None:
                    raise Failed("no button More in the window")
                more = player.tab_to(button, shown.get_name())
            opener = more.get_name()
            player.key("space")
            wait_until("the More menu", lambda: player.one(menu_item, entry))
            for _ in range(12):
                item = player.one(menu_item, entry)
                if item is not None and item.get_state_set().contains(Atspi.StateType.FOCUSED):
                    break
                player.key("Down")
                time.sleep(0.1)
            else:
                raise Failed(f"Down never reached {entry!r} in the menu (focus: {described(player.focused())})")
            player.key("Return")
            shown = wait_until(f"the dialog of {entry!r} with the text \u2026{text!r}\u2026",
                               lambda: player.one(part=text))
            wait_until(f"the menu to be gone behind the dialog of {entry!r}", lambda: not player.all(menu_item), 10)
            message = shown.get_name()
            player.key("Escape")
            wait_until(f"Escape to close the dialog of {entry!r}", lambda: not player.one(name=message), 10)
            wait_until(lambda: f"the focus back on {opener!r} after the dialog of {entry!r} (it is on "
                       f"{described(player.focused())})", lambda: player.focused_is(button, opener), 10)
            settings = os.path.join(game, "KelvaneData")
            kept = {
                "Reset Settings\u2026": os.path.exists(os.path.join(settings, "Default.ini")),
                "Reset Gamepad Bindings\u2026": "JoyX" in (read(os.path.join(settings, "DefUser.ini")) or ""),
                "Remove Game\u2026": os.path.exists(os.path.join(game, ".kv1-installed")),
            }
            if not kept.get(entry, True):
                raise Failed(f"cancelling {entry!r} with Escape still changed the game's files")
            if player.one(prefix="Settings reset") or player.one(prefix="Gamepad bindings reset") or \
                    player.one(prefix="Game removed"):
                raise Failed(f"cancelling {entry!r} with Escape reports that it was done")
        return step

    def quit_with_ctrl_q():
        player.key("ctrl+q")
        try:
            code = window.wait(30)
        except subprocess.TimeoutExpired:
            raise Failed("the launcher is still running 30 s after Ctrl+Q")
        if code != 0:
            raise Failed(f"the launcher ended with status {code} after Ctrl+Q")

    yield "install from the argument with Return", install
    yield "two mods appear in the list", mods_appear
    yield f"switch on {MODS[0]} with Space", switch_on(0)
    yield f"switch on {MODS[1]} with Space", switch_on(1)
    yield f"move {MODS[1]} up with Alt+Up", move_with_alt_up
    yield f"move {MODS[1]} down with its arrow", move_with_the_arrow
    yield "choose the start map Tower", choose_start_map
    yield "play on Tower", play
    for entry, text in DIALOGS:
        yield f"open and cancel {entry}", dialog(entry, text)
    yield "quit with Ctrl+Q", quit_with_ctrl_q


def main():
    launcher = sys.argv[1]
    keep_going = "--keep-going" in sys.argv[2:]
    home = tempfile.mkdtemp(prefix="kelvane-keyboard-")
    copy = os.path.join(home, "copies", "Sample Game")
    subprocess.run([os.path.join(SOURCE, "scripts", "make-sample-game"), copy, "--edition", "US 1.53: exact"],
                   check=True)
    passed, failed = 0, []
    try:
        with feed_served("[]") as feed, session(launcher, [copy], home, feed) as (environment, window):
            app = application()
            # A loaded machine can take most of a minute to start the window and its accessibility bridge.
            deadline = time.monotonic() + 90
            while app is None and time.monotonic() < deadline:
                time.sleep(0.2)
                app = application()
            if app is None:
                sys.exit("FAIL: the application Kelvane Launcher did not appear over AT-SPI")
            player = Player(environment, app)
            for name, step in steps(player, home, copy, window):
                try:
                    step()
                    passed += 1
                    print(f"ok: {name}")
                except Failed as failure:
                    failed.append(name)
                    print(f"FAIL: step '{name}': {failure}")
                    if not keep_going:
                        break
                    # Whatever the step left open is closed, so the next one starts from the window.
                    player.key("Escape", "Escape")
                    try:
                        player.give_focus()
                    except Failed as lost:
                        print(f"FAIL: after step '{name}': {lost}")
                        break
    finally:
        subprocess.run(["rm", "-rf", home])
    print(f"{passed} passed, {len(failed)} failed")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
