#!/usr/bin/env python3
"""The translators' tools on planted sources: the guard fails on a text without a finished translation
and passes once it has one; the pseudo-language lengthens every text and keeps what programs read.

usage: translation_tools_test.py <lupdate> <lrelease>
"""
import pathlib
import re
import subprocess
import sys
import tempfile
import textwrap
import unittest
import xml.etree.ElementTree as ElementTree

root = pathlib.Path(__file__).resolve().parents[2]
guard = root / "scripts/check-translations"
pseudo = root / "scripts/make-pseudo-translation"
lupdate, lrelease = sys.argv[1:3]

PLANTED_QML = textwrap.dedent("""\
    import QtQuick
    Item {
        property string kept: qsTr("Kept text")
        property string planted: qsTr("Planted text")
    }
    """)
PLANTED_CPP = textwrap.dedent("""\
    #include <QCoreApplication>
    QString note(int count) { return QCoreApplication::translate("Planted", "overridden: %n file(s)", nullptr, count); }
    """)


def ts(language, messages):
    """A .ts file; messages are (context, source, translation or None for unfinished, numerus)."""
    body = ""
    for context, source, translation, numerus in messages:
        if numerus:
            forms = "".join(f"<numerusform>{form}</numerusform>" for form in translation or [""])
            kind = "" if translation else ' type="unfinished"'
            text = f"<translation{kind}>{forms}</translation>"
        elif translation is None:
            text = '<translation type="unfinished"></translation>'
        else:
            text = f"<translation>{translation}</translation>"
        counted = ' numerus="yes"' if numerus else ""
        body += f"<context><name>{context}</name><message{counted}><source>{source}</source>{text}</message></context>"
    return f'<?xml version="1.0" encoding="utf-8"?><!DOCTYPE TS><TS version="2.1" language="{language}">{body}</TS>'


class Guard(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.root = pathlib.Path(self.folder.name)
        (self.root / "src").mkdir()
        (self.root / "src/Planted.qml").write_text(PLANTED_QML)
        (self.root / "src/planted.cpp").write_text(PLANTED_CPP)
        self.ru_forms = ["перекрыт %n файл", "перекрыты %n файла", "перекрыто %n файлов"]

    def tearDown(self):
        self.folder.cleanup()

    def check(self, *files):
        paths = []
        for name, text in files:
            (self.root / name).write_text(text, encoding="utf-8")
            paths += ["--ts", str(self.root / name)]
        before = {name: (self.root / name).read_bytes() for name, _ in files}
        run = subprocess.run([sys.executable, str(guard), "--lupdate", lupdate, *paths, str(self.root / "src")],
                             capture_output=True, text=True)
        for name, _ in files:
            self.assertEqual((self.root / name).read_bytes(), before[name], "the guard changed a shipped file")
        return run

    def test_a_planted_text_without_an_entry_fails_and_is_named(self):
        run = self.check(("kelvane_ru.ts", ts("ru", [("Planted", "Kept text", "Сохранённый текст", False),
                                                     ("Planted", "overridden: %n file(s)", self.ru_forms, True)])))
        self.assertEqual(run.returncode, 1)
        self.assertEqual(run.stdout, "kelvane_ru.ts (ru): Planted: untranslated: 'Planted text'\n")

    def test_every_text_finished_passes_and_stale_entries_do_not_count(self):
        run = self.check(("kelvane_ru.ts", ts("ru", [("Planted", "Kept text", "Сохранённый текст", False),
                                                     ("Planted", "Planted text", "Посаженный текст", False),
                                                     ("Planted", "overridden: %n file(s)", self.ru_forms, True),
                                                     ("Gone", "A text no source has", "Текст", False)])))
        self.assertEqual((run.returncode, run.stdout), (0, ""))

    def test_an_unfinished_or_empty_entry_fails(self):
        for kept, forms in ((None, self.ru_forms), ("Сохранённый текст", ["перекрыт %n файл", "", ""])):
            with self.subTest(kept=kept, forms=forms):
                run = self.check(("kelvane_de.ts", ts("de", [("Planted", "Kept text", "Behaltener Text", False),
                                                             ("Planted", "Planted text", "Gepflanzt", False),
                                                             ("Planted", "overridden: %n file(s)",
                                                              ["überschrieben: %n Datei", "überschrieben: %n Dateien"],
                                                              True)])),
                                 ("kelvane_ru.ts", ts("ru", [("Planted", "Kept text", kept, False),
                                                             ("Planted", "Planted text", "Посаженный текст", False),
                                                             ("Planted", "overridden: %n file(s)", forms, True)])))
                self.assertEqual(run.returncode, 1)
                self.assertNotIn("kelvane_de.ts", run.stdout)
                missing = "Kept text" if kept is None else "overridden: %n file(s)"
                self.assertEqual(run.stdout, f"kelvane_ru.ts (ru): Planted: untranslated: {missing!r}\n")

    def test_english_needs_only_the_texts_that_count(self):
        english = [("Planted", "overridden: %n file(s)", ["overridden: %n file", "overridden: %n files"], True)]
        self.assertEqual(self.check(("kelvane_en.ts", ts("en", english))).returncode, 0)
        run = self.check(("kelvane_en.ts", ts("en", [])))
        self.assertEqual(run.stdout, "kelvane_en.ts (en): Planted: untranslated: 'overridden: %n file(s)'\n")


class PseudoLanguage(unittest.TestCase):
    def test_every_text_longer_accented_and_what_programs_read_kept(self):
        sources = {
            "Install": None,
            "Download failed: %1": None,
            "<b>Kelvane</b> &amp; %L1 of %2": None,
            "overridden: %n file(s)": None,
        }
        counted = ', "", 2'
        with tempfile.TemporaryDirectory() as scratch:
            folder = pathlib.Path(scratch)
            (folder / "Planted.qml").write_text(
                "import QtQuick\nItem {\n" + "".join(
                    f'    property string t{index}: qsTr("{text}"{counted if "%n" in text else ""})\n'
                    for index, text in enumerate(sources)) + "}\n")
            subprocess.run([lupdate, "-silent", str(folder / "Planted.qml"), "-ts", str(folder / "source.ts")],
                           check=True)
            subprocess.run([sys.executable, str(pseudo), str(folder / "source.ts"), str(folder / "qps.ts")], check=True)
            released = subprocess.run([lrelease, str(folder / "qps.ts"), "-qm", str(folder / "qps.qm")],
                                      capture_output=True, text=True, check=True)
            self.assertIn("4 finished and 0 unfinished", released.stdout)
            for message in ElementTree.parse(folder / "qps.ts").getroot().iter("message"):
                source = message.findtext("source")
                forms = [form.text for form in message.iter("numerusform")] or [message.findtext("translation")]
                for form in forms:
                    sources[source] = form
        self.assertEqual(sources["Install"], "Ïñšţåļļ~~~")
        kept = re.compile(r"%L?\d+|%n|<[^>]*>|&[#\w]+;")
        for source, translation in sources.items():
            with self.subTest(source=source):
                self.assertIsNotNone(translation)
                self.assertEqual(kept.findall(translation), kept.findall(source))
                self.assertGreaterEqual(len(kept.sub("", translation)), 1.4 * len(kept.sub("", source)))
                self.assertFalse(re.search("[A-Za-z]{2}", kept.sub("", translation)), translation)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
