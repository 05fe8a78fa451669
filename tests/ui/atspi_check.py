#!/usr/bin/python3
"""The built launcher on a real X server, read and driven the way a screen reader does.

Run inside its own session bus (dbus-run-session). Starts Xvfb and the launcher from the bundle with a
temporary home and a feed on 127.0.0.1 that offers a release without a package, finds the window over
AT-SPI by its accessible names, clicks "Update" at its on-screen extents and reads the error banner it
brings, then presses the banner's expander ("Show the whole message") through the accessibility action
and finds it named "Show less".
"""
import contextlib
import http.server
import json
import os
import subprocess
import sys
import tempfile
import threading
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
warnings.simplefilter("ignore", DeprecationWarning)
from gi.repository import Atspi, GLib  # noqa: E402

FEED = json.dumps([{"tag_name": "v99.0.0", "html_url": "https://example.org/releases/99.0.0", "assets": []}])
UNVERIFIABLE = "This update can't be verified automatically. Download it from the release page."


class Feed(http.server.BaseHTTPRequestHandler):
    # What the feed answers; a check may change it between two windows.
    body = "[]"

    def do_GET(self):
        body = Feed.body.encode()
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


@contextlib.contextmanager
def feed_served(body):
    """A release feed on 127.0.0.1 answering `body`; yields its URL."""
    Feed.body = body
    server = http.server.HTTPServer(("127.0.0.1", 0), Feed)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    try:
        yield f"http://127.0.0.1:{server.server_port}/feed"
    finally:
        server.shutdown()


def nodes(node):
    yield node
    for index in range(node.get_child_count()):
        child = node.get_child_at_index(index)
        if child is not None:
            yield from nodes(child)


def wait_for(what, find, seconds=30):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        # An object that goes away while the tree is read (a card replaced, rows rebuilt) is not there yet.
        try:
            found = find()
        except GLib.Error:
            found = None
        if found is not None:
            return found
        time.sleep(0.2)
    sys.exit(f"FAIL: {what} did not appear")


def application():
    desktop = Atspi.get_desktop(0)
    for index in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(index)
        if app is not None and app.get_name() == "Kelvane Launcher":
            return app
    return None


def named(app, role, name):
    for node in nodes(app):
        if node.get_role() == role and node.get_name() == name:
            if node.get_state_set().contains(Atspi.StateType.SHOWING):
                return node
    return None


def act(node, action):
    names = [node.get_action_name(index) for index in range(node.get_n_actions())]
    if action not in names:
        sys.exit(f"FAIL: {node.get_name()!r} offers no {action} action, only {names}")
    node.do_action(names.index(action))


def click(node, environment):
    """Clicks the node's middle with the pointer, once its place holds: a control that has just appeared is
    reported where it was made until its window lays it out, which takes a frame or more under load."""
    def settled():
        before = node.get_extents(Atspi.CoordType.SCREEN)
        time.sleep(0.25)
        after = node.get_extents(Atspi.CoordType.SCREEN)
        place = (after.x, after.y, after.width, after.height)
        return place if place == (before.x, before.y, before.width, before.height) else None

    x, y, width, height = wait_for(f"{node.get_name()!r} in its place", settled)
    subprocess.run(["xdotool", "mousemove", "--sync", str(x + width // 2), str(y + height // 2), "click", "1"],
                   env=environment, check=True)


@contextlib.contextmanager
def launched(launcher, arguments, home, **settings):
    """The launcher on an Xvfb display of its own with accessibility on and its folders under home."""
    # Xvfb picks a free display and writes its number once it takes connections, so neither another run
    # on the same machine nor a slow start can hand the launcher a display that is not there.
    ready, told = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(told), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                            pass_fds=(told,), stderr=subprocess.DEVNULL)
    os.close(told)
    with os.fdopen(ready) as number:
        display = number.readline().strip()
    if not display:
        sys.exit("FAIL: Xvfb did not start")
    display = f":{display}"
    environment = dict(os.environ, DISPLAY=display, HOME=home, XDG_DATA_HOME=f"{home}/.local/share",
                       XDG_STATE_HOME=f"{home}/.local/state", QT_QPA_PLATFORM="xcb",
                       QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1", no_proxy="127.0.0.1",
                       **settings)
    window = subprocess.Popen([launcher, *arguments], env=environment)
    try:
        yield environment
    finally:
        window.terminate()
        window.wait(10)
        xvfb.terminate()
        xvfb.wait(10)
        subprocess.run(["rm", "-rf", home])


def main():
    launcher = sys.argv[1]
    home = tempfile.mkdtemp(prefix="kelvane-atspi-")
    with feed_served(FEED) as feed:
        with launched(launcher, [], home, KELVANE_RELEASES_URL=feed) as environment:
            app = wait_for("the application Kelvane Launcher", application)
            wait_for("the status line", lambda: named(app, Atspi.Role.STATUS_BAR, "Not installed"))
            frame = wait_for("the launcher's frame", lambda: named(app, Atspi.Role.FRAME, "Kelvane Launcher"))
            update = wait_for("the Update button", lambda: named(app, Atspi.Role.PUSH_BUTTON, "Update"))
            if not update.get_state_set().contains(Atspi.StateType.ENABLED):
                sys.exit("FAIL: Update is not enabled")
            click(update, environment)
            wait_for("the error banner", lambda: named(app, Atspi.Role.LABEL, UNVERIFIABLE))
            more = wait_for("the expander", lambda: named(app, Atspi.Role.PUSH_BUTTON, "Show the whole message"))
            act(more, "Press")
            wait_for("the open expander", lambda: named(app, Atspi.Role.PUSH_BUTTON, "Show less"))
            print(f"window {frame.get_name()!r}: clicked Update, opened the banner, found Show less")
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
