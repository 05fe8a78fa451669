#!/usr/bin/python3
"""The built launcher in a player's language, read the way a screen reader reads it.

usage: atspi_language_walk.py <Launcher> <language> <locale> <translations folder>

Run inside its own session bus (dbus-run-session). Starts Xvfb and the launcher under LANGUAGE=<language>
LANG=<locale>, and walks every shown node's name and description over AT-SPI in four states: a fresh
home, a game installed with mods, the same with a newer launcher offered, and the game being played.
Fails on any English word there, English being a word of the sources' texts that the language's own
translations never use ("Mods" is German too). What stays as it is in every language is let through: the
game's name, "Kelvane", mod names, paths, edition names and version numbers.
"""
import json
import os
import re
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

from atspi_check import Atspi, Feed, act, application, feed_served, launched, nodes, wait_for

RELEASE = "99.0.0"
FEED = json.dumps([{"tag_name": f"v{RELEASE}", "html_url": f"https://example.org/releases/{RELEASE}",
                    "assets": [], "body": "Faster starts."}])
MODS = ["Bright Lanterns", "Deep Roads", "Old Harbour"]
KEPT = ["Tamsin Vale and the Sunken Crown", "Tamsin Vale and the Hollow Crown", "Tamsin Vale",
        "Kelvane Launcher", "Kelvane", *MODS]
# Edition names ("US 1.53", "RU EA"), versions, paths and file names.
KEPT_PATTERN = re.compile(r"\b(?:US|UK|RU)\b(?: EA)?|\bv?\d+(?:\.\d+)+\b|\S*/\S*|\S+\.\w{2,4}\b")
WORD = re.compile(r"[A-Za-z][A-Za-z']+")


def vocabulary(ts_file):
    """The words of the sources' texts, the words of the translations, and each source's translation."""
    english, own, translated = set(), set(), {}
    for message in ElementTree.parse(ts_file).getroot().iter("message"):
        source = message.findtext("source", "")
        translation = message.find("translation")
        if translation is None:
            continue
        forms = [form.text or "" for form in translation.iter("numerusform")] or [translation.text or ""]
        english.update(word.lower() for word in WORD.findall(source))
        for form in forms:
            own.update(word.lower() for word in WORD.findall(form))
        translated.setdefault(source, forms[0])
    # Arguments and the names kept in every language are no words of either side.
    return english - own, translated


def english_words(text, english):
    for kept in KEPT:
        text = text.replace(kept, " ")
    text = KEPT_PATTERN.sub(" ", text)
    return [word for word in WORD.findall(text) if word.lower() in english]


def walk(app, state, english):
    """Every English word a screen reader reads out in the window now, with the node it is on."""
    found = []
    for node in nodes(app):
        if not node.get_state_set().contains(Atspi.StateType.SHOWING):
            continue
        for what, text in (("name", node.get_name() or ""), ("description", node.get_description() or "")):
            words = english_words(text, english)
            if words:
                found.append(f"{state}: {node.get_role_name()} {what} {text!r}: {', '.join(words)}")
    return found


def either(translated, source):
    """A test for a control's name that is the source's translation, or the source while it has none, so
    that an untranslated control is reported by the walk rather than waited for in vain."""
    return lambda name: name in (translated.get(source), source)


def shown(app, role, test):
    for node in nodes(app):
        if node.get_role() == role and test(node.get_name() or ""):
            if node.get_state_set().contains(Atspi.StateType.SHOWING):
                return node
    return None


def install_with_mods(home):
    game = os.path.join(home, ".local", "share", "Kelvane", "game")
    os.makedirs(os.path.join(game, "System"))
    with open(os.path.join(game, ".kv1-installed"), "w") as marker:
        marker.write("edition=US 1.53: exact\n")
    for mod in MODS:
        os.makedirs(os.path.join(game, "Mods", mod, "Textures"))
        with open(os.path.join(game, "Mods", mod, "Textures", "Shared.utx"), "w") as package:
            package.write("texture\n")
    os.makedirs(os.path.join(game, "KelvaneData"))
    with open(os.path.join(game, "KelvaneData", "Mods.ini"), "w") as ini:
        ini.write("".join(f"Enabled={mod}\n" for mod in MODS[:2]))


def main():
    launcher, language, locale, translations = sys.argv[1:5]
    english, translated = vocabulary(os.path.join(translations, f"kelvane_{language}.ts"))
    found = []
    with feed_served("[]") as feed:
        settings = dict(KELVANE_RELEASES_URL=feed, KELVANE_STANDIN_SECONDS="60",
                        LANGUAGE=language, LANG=locale, LC_ALL="", LC_MESSAGES="")
        with launched(launcher, [], tempfile.mkdtemp(prefix="kelvane-language-"), **settings):
            app = wait_for("the application Kelvane Launcher", application, 90)
            wait_for("the status line", lambda: shown(app, Atspi.Role.STATUS_BAR, bool))
            wait_for("the Install button", lambda: shown(app, Atspi.Role.PUSH_BUTTON, either(translated, "Install")))
            found += walk(app, "fresh", english)

        Feed.body = FEED
        home = tempfile.mkdtemp(prefix="kelvane-language-")
        install_with_mods(home)
        with launched(launcher, [], home, **settings):
            app = wait_for("the application Kelvane Launcher", application, 90)
            wait_for("the mods", lambda: shown(app, Atspi.Role.CHECK_BOX, MODS[2].__eq__))
            wait_for("the update offer", lambda: shown(app, Atspi.Role.LABEL, lambda name: RELEASE in name))
            found += walk(app, "installed with mods, update offered", english)
            play = wait_for("the Play button", lambda: shown(app, Atspi.Role.PUSH_BUTTON, either(translated, "Play")))
            act(play, "Press")
            wait_for("the game being played", lambda: shown(app, Atspi.Role.STATUS_BAR, either(translated, "Playing")))
            found += walk(app, "playing", english)
    for line in found:
        print(f"FAIL: {line}")
    if found:
        sys.exit(f"{len(found)} English text(s) in the {language} window")
    print(f"no English word in the {language} window in any of the four states")
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
