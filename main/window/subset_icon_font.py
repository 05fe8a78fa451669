"""The window's symbol font: the icon font's symbols that Theme.qml names, under a family of its own.

The window draws some twenty of the icon font's two thousand symbols; the bundle carries only those, which
Qt registers and lays out faster and keeps in less memory. The family is renamed because a desktop that
has the whole icon font installed would otherwise match the window's symbols to that copy, which may be
one Qt has to unpack first (Debian's is also a WOFF2 file).
   subset_icon_font.py <Theme.qml> <the whole font> <the subset>
"""
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

FAMILY = "Kelvane Symbols"

theme, whole, output = sys.argv[1:]
with open(theme, encoding="utf-8") as source:
    code_points = sorted({int(found, 16) for found in re.findall(r'"\\u([0-9a-fA-F]{4})"', source.read())})
if not code_points:
    sys.exit(f"no symbol found in {theme}")

font = TTFont(whole)
options = subset.Options()
# Symbols are asked for by code point, so the font's ligatures (its symbols by name) are left out.
options.layout_features = []
cutter = subset.Subsetter(options)
cutter.populate(unicodes=code_points)
cutter.subset(font)
names = font["name"]
for record in list(names.names):
    if record.nameID in (1, 16):
        names.setName(FAMILY, record.nameID, record.platformID, record.platEncID, record.langID)
    elif record.nameID == 4:
        names.setName(FAMILY + " Regular", record.nameID, record.platformID, record.platEncID, record.langID)
    elif record.nameID == 6:
        names.setName(FAMILY.replace(" ", "") + "-Regular", record.nameID, record.platformID, record.platEncID,
                      record.langID)
font.save(output)
