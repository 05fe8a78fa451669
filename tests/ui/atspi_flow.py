#!/usr/bin/python3
"""A player's whole way through the built launcher, taken the way a screen reader takes it.

Run inside its own session bus (dbus-run-session). Starts Xvfb and the launcher from the bundle with a
temporary home and a sample copy of the game as its argument, presses "Install" through the
accessibility action, waits for the stand-in setup tool to finish and the installed card to appear,
puts a mod into the Mods folder, presses "Refresh", switches the mod on by its check box's toggle action
(and reads Mods.ini on disk), then presses "Play" and reads "Playing" in the status line.
"""
import os
import subprocess
import sys
import tempfile

from atspi_check import Atspi, act, application, launched, named, wait_for

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def main():
    launcher = sys.argv[1]
    home = tempfile.mkdtemp(prefix="kelvane-flow-")
    copy = os.path.join(home, "copies", "Sample Game")
    subprocess.run([os.path.join(SOURCE, "scripts", "make-sample-game"), copy, "--edition", "US 1.53: exact"],
                   check=True)
    game = os.path.join(home, ".local", "share", "Kelvane", "game")
    with launched(launcher, [copy], home, KELVANE_RELEASES_URL="http://127.0.0.1:9/feed", KELVANE_STANDIN_SECONDS="4"):
        app = wait_for("the application Kelvane Launcher", application)
        wait_for("the sample copy among the inputs", lambda: named(app, Atspi.Role.LABEL, "Sample Game"))
        install = wait_for("the Install button", lambda: named(app, Atspi.Role.PUSH_BUTTON, "Install"))
        act(install, "Press")
        wait_for("the installed game", lambda: named(app, Atspi.Role.STATUS_BAR, "Ready to play"), 60)
        wait_for("the edition", lambda: named(app, Atspi.Role.LABEL, "US 1.53"))
        refresh = wait_for("the Refresh button", lambda: named(app, Atspi.Role.PUSH_BUTTON, "Refresh"))

        os.makedirs(os.path.join(game, "Mods", "Bright Lanterns", "System"))
        with open(os.path.join(game, "Mods", "Bright Lanterns", "System", "Lanterns.u"), "w") as package:
            package.write("code\n")
        act(refresh, "Press")
        switch = wait_for("the mod's switch", lambda: named(app, Atspi.Role.CHECK_BOX, "Bright Lanterns"))
        act(switch, "Toggle")
        mods_ini = os.path.join(game, "KelvaneData", "Mods.ini")

        def switched_on():
            try:
                with open(mods_ini, encoding="utf-8") as ini:
                    return True if "Bright Lanterns" in ini.read() else None
            except OSError:
                return None

        wait_for("the mod in Mods.ini", switched_on)
        play = wait_for("the Play button", lambda: named(app, Atspi.Role.PUSH_BUTTON, "Play"))
        act(play, "Press")
        wait_for("the status Playing", lambda: named(app, Atspi.Role.STATUS_BAR, "Playing"))
        print("installed the sample copy, switched on a mod (Mods.ini changed), started the game: Playing")
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
