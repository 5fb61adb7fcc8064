# Builds a small TrueType font for the font tests with fontTools, from a JSON
# description on standard input; writes the font file in base64 to standard
# output. Glyphs are lists of contours of [x, y, on-curve] points, or lists
# of components: the characters whose glyphs they are built from (a glyph
# may name itself: bounds are then not computed).
import base64
import io
import json
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import newTable
from fontTools.ttLib.tables._k_e_r_n import KernTable_format_0

spec = json.load(sys.stdin)
upm = spec.get("unitsPerEm", 1000)
glyphs = spec.get("glyphs", {})
order = [".notdef"] + [f"g{ord(ch)}" for ch in glyphs]
fb = FontBuilder(upm, isTTF=True)
fb.setupGlyphOrder(order)
fb.setupCharacterMap({ord(ch): f"g{ord(ch)}" for ch in glyphs})


def draw(contours):
    pen = TTGlyphPen(None)
    for contour in contours:
        pts = contour
        start = next((i for i, p in enumerate(pts) if p[2]), 0)
        pts = pts[start:] + pts[:start]
        pen.moveTo(tuple(pts[0][:2]))
        pending = []
        for x, y, on in pts[1:]:
            if on:
                if pending:
                    pen.qCurveTo(*pending, (x, y))
                    pending = []
                else:
                    pen.lineTo((x, y))
            else:
                pending.append((x, y))
        if pending:
            pen.qCurveTo(*pending, tuple(pts[0][:2]))
        pen.closePath()
    return pen.glyph()


outlines = {".notdef": TTGlyphPen(None).glyph()}
metrics = {".notdef": (upm // 2, 0)}
for ch, glyph in glyphs.items():
    name = f"g{ord(ch)}"
    if "components" in glyph:
        pen = TTGlyphPen(set(order))
        for part in glyph["components"]:
            pen.addComponent(f"g{ord(part)}", (1, 0, 0, 1, 0, 0))
        outlines[name] = pen.glyph()
        outlines[name].xMin = outlines[name].yMin = outlines[name].xMax = outlines[name].yMax = 0
        fb.font.recalcBBoxes = False
    else:
        outlines[name] = draw(glyph.get("contours", []))
    metrics[name] = (glyph.get("advance", upm // 2), 0)
if not fb.font.recalcBBoxes:
    for outline in outlines.values():
        if not outline.isComposite() and outline.numberOfContours > 0:
            outline.recalcBounds(None)
fb.setupGlyf(outlines, calcGlyphBounds=fb.font.recalcBBoxes)
fb.setupHorizontalMetrics({n: (adv, 0 if outlines[n].isComposite() else getattr(outlines[n], "xMin", 0)) for n, (adv, _) in metrics.items()})
ascent = spec.get("ascender", int(upm * 0.8))
descent = spec.get("descender", -int(upm * 0.2))
fb.setupHorizontalHeader(ascent=ascent, descent=descent)
names = {"familyName": "Test Font", "styleName": "Regular"}
names.update(spec.get("names", {}))
fb.setupNameTable(names)
fb.setupOS2(fsType=spec.get("fsType", 0), sCapHeight=spec.get("capHeight", 0), sTypoAscender=ascent, sTypoDescender=descent, usWinAscent=ascent, usWinDescent=-descent)
fb.setupPost()
if spec.get("kerning"):
    kern = newTable("kern")
    kern.version = 0
    sub = KernTable_format_0()
    sub.version, sub.coverage, sub.format = 0, 1, 0
    sub.kernTable = {(f"g{ord(k[0])}", f"g{ord(k[1])}"): v for k, v in spec["kerning"].items()}
    kern.kernTables = [sub]
    fb.font["kern"] = kern
if spec.get("noOs2"):
    del fb.font["OS/2"]
out = io.BytesIO()
fb.save(out)
sys.stdout.write(base64.b64encode(out.getvalue()).decode("ascii"))
