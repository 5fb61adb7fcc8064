#!/usr/bin/env python3
"""Writes small TrueType fonts and collections for the installed-font tests.

Reads a JSON array from standard input; each entry writes one file:
  {"path": ..., "family": ..., "typographic": ..., "style": "Regular",
   "weight": 400, "width": 5, "italic": false, "oblique": false,
   "chars": "AEMZ...", "symbol_cmap": false, "panose": [family, serif],
   "family_class": 0, "fs_type": 0, "os2_version": 4, "os2": true,
   "fvar": false, "mono": false}
or {"path": ..., "collection": [entry, entry, ...]} for a .ttc file.
"""
import json
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTCollection
from fontTools.ttLib.tables import _c_m_a_p
from fontTools.ttLib.tables.O_S_2f_2 import Panose


def box():
    pen = TTGlyphPen(None)
    pen.moveTo((50, 0))
    pen.lineTo((50, 700))
    pen.lineTo((550, 700))
    pen.lineTo((550, 0))
    pen.closePath()
    return pen.glyph()


def build(spec):
    chars = spec.get("chars", "AEMZaez019")
    names = [".notdef"] + ["g%d" % i for i in range(len(chars))]
    fb = FontBuilder(1000, isTTF=True)
    fb.setupGlyphOrder(names)
    mapping = {ord(c): names[i + 1] for i, c in enumerate(chars)}
    fb.setupCharacterMap(mapping)
    fb.setupGlyf({n: box() for n in names})
    fb.setupHorizontalMetrics({n: (600, 50) for n in names})
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    name_strings = {"familyName": spec["family"], "styleName": spec.get("style", "Regular")}
    if spec.get("typographic"):
        name_strings["typographicFamily"] = spec["typographic"]
    fb.setupNameTable(name_strings)
    selection = 0
    if spec.get("italic"):
        selection |= 1
    if spec.get("oblique"):
        selection |= 1 << 9
    if not selection:
        selection = 1 << 6
    family_type, serif = spec.get("panose", [0, 0])
    panose = Panose()
    for field in ("bWeight", "bProportion", "bContrast", "bStrokeVariation", "bArmStyle", "bLetterForm",
                  "bMidline", "bXHeight"):
        setattr(panose, field, 0)
    panose.bFamilyType = family_type
    panose.bSerifStyle = serif
    fb.setupOS2(version=spec.get("os2_version", 4), usWeightClass=spec.get("weight", 400),
                usWidthClass=spec.get("width", 5), fsType=spec.get("fs_type", 0),
                fsSelection=selection, panose=panose,
                sFamilyClass=spec.get("family_class", 0) << 8)
    fb.setupPost(isFixedPitch=1 if spec.get("mono") else 0)
    if spec.get("fvar"):
        fb.setupFvar(axes=[("wght", 100, 400, 900, "Weight")], instances=[])
    font = fb.font
    if spec.get("symbol_cmap"):
        table = _c_m_a_p.CmapSubtable.newSubtable(4)
        table.platformID, table.platEncID, table.language = 3, 0, 0
        table.cmap = {0xF000 + code: name for code, name in mapping.items() if code < 0x100}
        font["cmap"].tables = [table]
    if not spec.get("os2", True):
        del font["OS/2"]
    return font


def main():
    for spec in json.load(sys.stdin):
        if "collection" in spec:
            collection = TTCollection()
            collection.fonts = [build(inner) for inner in spec["collection"]]
            collection.save(spec["path"])
        else:
            build(spec).save(spec["path"])


if __name__ == "__main__":
    main()
