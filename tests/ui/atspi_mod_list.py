#!/usr/bin/python3
"""The mod list as a screen reader reads it from the built launcher on a real X server.

Run inside its own session bus (dbus-run-session). Starts the launcher on an installed game with one mod,
adds two more to the Mods folder and presses "Refresh", then reads the list "Mods": its rows in the list's
order, each with its place ("2 of 3"), and as many rows as mods.
"""
import os
import sys
import tempfile

from atspi_check import Atspi, act, application, launched, named, nodes, wait_for


def make_mod(game, name):
    os.makedirs(os.path.join(game, "Mods", name, "System"), exist_ok=True)
    with open(os.path.join(game, "Mods", name, "System", name + ".u"), "w") as package:
        package.write("code\n")


def rows(app):
    lists = [node for node in nodes(app) if node.get_role() == Atspi.Role.LIST and node.get_name() == "Mods"]
    if len(lists) != 1:
        return None
    found = [lists[0].get_child_at_index(index) for index in range(lists[0].get_child_count())]
    return [(row.get_role(), row.get_name(), row.get_description(), row.get_index_in_parent()) for row in found]


def main():
    launcher = sys.argv[1]
    home = tempfile.mkdtemp(prefix="kelvane-modlist-")
    game = os.path.join(home, ".local", "share", "Kelvane", "game")
    for folder in ("System", "Maps"):
        os.makedirs(os.path.join(game, folder))
    with open(os.path.join(game, ".kv1-installed"), "w") as marker:
        marker.write("edition=US 1.53: exact\n")
    make_mod(game, "Old Harbour")
    with launched(launcher, [], home, KELVANE_RELEASES_URL="http://127.0.0.1:9/feed"):
        app = wait_for("the application Kelvane Launcher", application)
        wait_for("the first mod", lambda: named(app, Atspi.Role.CHECK_BOX, "Old Harbour"))
        make_mod(game, "Bright Lanterns")
        make_mod(game, "Deep Roads")
        act(wait_for("the Refresh button", lambda: named(app, Atspi.Role.PUSH_BUTTON, "Refresh")), "Press")
        wanted = [(Atspi.Role.LIST_ITEM, name, f"{place + 1} of 3", place)
                  for place, name in enumerate(["Bright Lanterns", "Deep Roads", "Old Harbour"])]
        wait_for("the rows in the list's order", lambda: True if rows(app) == wanted else None)
        print("rows:", ", ".join(f"{name} ({description})" for _, name, description, _ in rows(app)))
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
