#!/usr/bin/python3
"""What a screen reader meets in the built launcher: roles, names, announcements and places.

Run inside its own session bus (dbus-run-session). Starts Xvfb and the launcher from the bundle with a
temporary home holding an installed game with a start map and a feed on 127.0.0.1 offering a release
without a package. Reads over AT-SPI: "More" as a menu button, "What's New" and "Skip This Version" as buttons, the start-map picker
as a combo box whose text and selected child are its chosen entry; clicks "Update" and hears the error
banner arrive as an alert named by its whole message, its expander named for what it does; presses "Play"
and hears the status line's new text. Then starts the launcher again at twice the scale and finds the
window and a button reported where the X server has them.
"""
import os
import subprocess
import sys
import tempfile

from atspi_check import FEED, Atspi, UNVERIFIABLE, act, application, click, launched, feed_served, named, nodes, wait_for

from gi.repository import GLib  # noqa: E402


class Heard:
    """The AT-SPI events of some kinds, as a screen reader registered for them receives them."""

    def __init__(self, *kinds):
        self.events = []
        self.listener = Atspi.EventListener.new(self.hear)
        for kind in kinds:
            self.listener.register(kind)

    def hear(self, event):
        try:
            role, name = event.source.get_role(), event.source.get_name()
        except GLib.Error:
            return
        self.events.append((event.type, role, name, event.any_data))

    def find(self, test):
        def found():
            while GLib.MainContext.default().iteration(False):
                pass
            return next((event for event in self.events if test(*event)), None)
        return found


def game_home(home):
    game = os.path.join(home, ".local", "share", "Kelvane", "game")
    os.makedirs(os.path.join(game, "Mods", "Hats", "Maps"))
    os.makedirs(os.path.join(game, "KelvaneData"))
    with open(os.path.join(game, ".kv1-installed"), "w") as marker:
        marker.write("edition=US 1.53: exact\n")
    with open(os.path.join(game, "Mods", "Hats", "Maps", "Tower.unr"), "w") as level:
        level.write("map")
    with open(os.path.join(game, "KelvaneData", "Mods.ini"), "w") as ini:
        ini.write("[Mods]\nEnabled=Hats\n")


def check(condition, failure):
    if not condition:
        sys.exit(f"FAIL: {failure}")


def roles_names_and_announcements(launcher, feed):
    home = tempfile.mkdtemp(prefix="kelvane-reader-")
    game_home(home)
    with launched(launcher, [], home, KELVANE_RELEASES_URL=feed, KELVANE_STANDIN_SECONDS="3") as environment:
        app = wait_for("the application Kelvane Launcher", application)
        heard = Heard("object:text-changed:insert", "object:state-changed:showing", "object:children-changed:add")
        # Qt's bridge carries a menu button as a push button whose role is spoken as "button menu".
        more = wait_for("the More button", lambda: named(app, Atspi.Role.PUSH_BUTTON, "More"))
        check("menu" in more.get_localized_role_name(), f"More is a {more.get_localized_role_name()!r}")
        wait_for("the What's New button", lambda: named(app, Atspi.Role.PUSH_BUTTON, "What's New"))
        wait_for("the Skip This Version button", lambda: named(app, Atspi.Role.PUSH_BUTTON, "Skip This Version"))
        picker = wait_for("the start-map combo box", lambda: named(app, Atspi.Role.COMBO_BOX, "Start map"))
        text = picker.get_text_iface()
        check(text is not None and text.get_text(0, -1) == "Game (normal start)",
              "the combo box's text is not its chosen entry")
        selected = [node.get_name() for node in nodes(picker)
                    if node.get_state_set().contains(Atspi.StateType.SELECTED)]
        check(selected == ["Game (normal start)"], f"the combo box's selected children are {selected}")

        update = wait_for("the Update button", lambda: named(app, Atspi.Role.PUSH_BUTTON, "Update"))
        click(update, environment)
        wait_for("the error banner as an alert", lambda: named(app, Atspi.Role.ALERT, UNVERIFIABLE))
        wait_for("the alert announced", heard.find(
            lambda kind, role, name, data: role == Atspi.Role.ALERT and name == UNVERIFIABLE
            or (kind.startswith("object:children-changed") and data is not None
                and data.get_role() == Atspi.Role.ALERT)))
        expander = wait_for("the expander", lambda: named(app, Atspi.Role.PUSH_BUTTON, "Show the whole message"))
        act(expander, "Press")
        wait_for("the expander, open", lambda: named(app, Atspi.Role.PUSH_BUTTON, "Show less"))

        act(wait_for("the Play button", lambda: named(app, Atspi.Role.PUSH_BUTTON, "Play")), "Press")
        wait_for("the status line's change announced", heard.find(
            lambda kind, role, name, data: kind == "object:text-changed:insert" and role == Atspi.Role.STATUS_BAR
            and data == "Playing"))
        print("menu button, link, combo box with its chosen entry, the alert and the status line heard")


def places_at_twice_the_scale(launcher, feed):
    home = tempfile.mkdtemp(prefix="kelvane-reader-2x-")
    game_home(home)
    with launched(launcher, [], home, KELVANE_RELEASES_URL=feed, QT_SCALE_FACTOR="2") as environment:
        app = wait_for("the application Kelvane Launcher", application)
        frame = wait_for("the launcher's frame", lambda: named(app, Atspi.Role.FRAME, "Kelvane Launcher"))
        # At twice the scale the window reaches below the screen's edge, where Qt calls nothing showing.
        def button(name):
            return next((node for node in nodes(app)
                         if node.get_role() == Atspi.Role.PUSH_BUTTON and node.get_name() == name), None)

        play = wait_for("the Play button", lambda: button("Play"))
        # The update bar comes with the feed's answer, after the first frame, and the window grows for it:
        # the places are read once it is there.
        wait_for("the Update button", lambda: button("Update"))
        window = wait_for("the window on the X server", lambda: subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--name", "^Kelvane Launcher$"], env=environment,
            capture_output=True, text=True).stdout.split() or None)[0]

        def sizes_agree():
            drawn = frame.get_extents(Atspi.CoordType.SCREEN)
            placed = dict(line.split("=") for line in subprocess.run(
                ["xdotool", "getwindowgeometry", "--shell", window], env=environment, capture_output=True,
                text=True).stdout.split())
            agree = (drawn.width, drawn.height) == (int(placed["WIDTH"]), int(placed["HEIGHT"]))
            return (drawn, placed) if agree else None

        # The X server hears of the grown window a moment after Qt has laid it out.
        drawn, geometry = wait_for("the frame reported at the size the X server has", sizes_agree)
        button = play.get_extents(Atspi.CoordType.SCREEN)
        left, top = int(geometry["X"]), int(geometry["Y"])
        check(left <= button.x and button.x + button.width <= left + int(geometry["WIDTH"])
              and top <= button.y and button.y + button.height <= top + int(geometry["HEIGHT"]),
              f"Play is reported at {button.x},{button.y} {button.width}x{button.height}, outside the window")
        check(button.height >= 2 * 40 - 1, f"Play is reported {button.height} tall, not at twice the scale")
        print(f"at 200 %: window {drawn.width}x{drawn.height}, Play {button.width}x{button.height}")


def main():
    launcher = sys.argv[1]
    with feed_served(FEED) as feed:
        roles_names_and_announcements(launcher, feed)
        places_at_twice_the_scale(launcher, feed)
    print("2 passed, 0 failed")


if __name__ == "__main__":
    main()
