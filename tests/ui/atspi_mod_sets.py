#!/usr/bin/python3
"""Mod sets as a screen reader meets them in the built launcher on a real X server.

Run inside its own session bus (dbus-run-session). Starts the launcher on an installed game with Hats
switched on, opens "Mod Sets" (a menu button), chooses "Save Current Set…", fills the name panel's field
"Set name" through the accessible text interface and presses "Save"; then the menu lists the set as a
checked entry (it is the set that is on) with its "Delete …" entry, and the set's file is in ModSets.
"""
import os
import subprocess
import sys
import tempfile

from atspi_check import Atspi, act, application, launched, named, nodes, wait_for


def check(condition, failure):
    if not condition:
        sys.exit(f"FAIL: {failure}")


def main():
    launcher = sys.argv[1]
    home = tempfile.mkdtemp(prefix="kelvane-modsets-")
    game = os.path.join(home, ".local", "share", "Kelvane", "game")
    for folder in ("System", "Maps", "KelvaneData"):
        os.makedirs(os.path.join(game, folder))
    with open(os.path.join(game, ".kv1-installed"), "w") as marker:
        marker.write("edition=US 1.53: exact\n")
    for name in ("Hats", "Boots"):
        os.makedirs(os.path.join(game, "Mods", name, "System"))
        with open(os.path.join(game, "Mods", name, "System", name + ".u"), "w") as package:
            package.write("code\n")
    with open(os.path.join(game, "KelvaneData", "Mods.ini"), "w") as mods:
        mods.write("[Mods]\nEnabled=Hats\n")
    with launched(launcher, [], home, KELVANE_RELEASES_URL="http://127.0.0.1:9/feed") as environment:
        app = wait_for("the application Kelvane Launcher", application)
        button = wait_for("the Mod Sets button", lambda: named(app, Atspi.Role.PUSH_BUTTON, "Mod Sets"))
        check("menu" in button.get_localized_role_name(), f"Mod Sets is a {button.get_localized_role_name()!r}")
        act(button, "Press")
        save = wait_for("the entry Save Current Set…",
                        lambda: named(app, Atspi.Role.MENU_ITEM, "Save Current Set\u2026"))
        act(save, "Press")
        panel = wait_for("the name panel", lambda: named(app, Atspi.Role.DIALOG, "Save Current Set"))
        field = wait_for("the field Set name", lambda: named(panel, Atspi.Role.TEXT, "Set name"))
        check(field.get_state_set().contains(Atspi.StateType.FOCUSED), "the field does not have the keyboard")
        # Qt's bridge offers no editable text, so the name is typed, as a player would.
        window = subprocess.run(["xdotool", "search", "--class", "org.kelvane.launcher"], env=environment, text=True,
                                capture_output=True).stdout.split()
        check(window, "no X window of the launcher")
        for last in window:
            subprocess.run(["xdotool", "windowfocus", last], env=environment, stderr=subprocess.DEVNULL)
        subprocess.run(["xdotool", "type", "--delay", "30", "Travel"], env=environment, check=True)
        wait_for("the name typed", lambda: True if field.get_text_iface().get_text(0, -1) == "Travel" else None)
        act(wait_for("the Save button", lambda: named(panel, Atspi.Role.PUSH_BUTTON, "Save")), "Press")
        wait_for("the set's file", lambda: os.listdir(os.path.join(game, "KelvaneData", "ModSets")) or None)
        wait_for("the name panel to close", lambda: None if named(app, Atspi.Role.DIALOG, "Save Current Set") else True)
        act(button, "Press")
        entry = wait_for("the set's entry", lambda: named(app, Atspi.Role.MENU_ITEM, "Travel")
                         or named(app, Atspi.Role.CHECK_MENU_ITEM, "Travel"))
        wait_for("the set that is on marked checked", lambda: next(
            (node for node in nodes(app) if node.get_name() == "Travel"
             and node.get_state_set().contains(Atspi.StateType.CHECKED)), None), 10)
        wait_for("the set's delete entry", lambda: named(app, Atspi.Role.MENU_ITEM, "Delete \u201cTravel\u201d\u2026"))
        print("Mod Sets is a menu button; the name panel's field filled and saved; Travel listed, checked")
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
