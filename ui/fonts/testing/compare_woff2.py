# Compares a font file converted from WOFF2 by the program with fontTools'
# own conversion of the same WOFF2 file. Prints JSON: the tables compared,
# the tables that differ and whether the converted file's checksums hold.
import io
import json
import struct
import sys

from fontTools.ttLib import TTFont

woff2_path, ours_path = sys.argv[1], sys.argv[2]
theirs_font = TTFont(woff2_path, recalcTimestamp=False, recalcBBoxes=False)
theirs_font.flavor = None
buffer = io.BytesIO()
theirs_font.save(buffer, reorderTables=True)
theirs = TTFont(io.BytesIO(buffer.getvalue()))
data = open(ours_path, "rb").read()
ours = TTFont(ours_path, checkChecksums=2)

words = data + b"\0" * (-len(data) % 4)
total = sum(struct.unpack(f">{len(words) // 4}I", words)) & 0xFFFFFFFF

tags = sorted(set(theirs.reader.keys()) - {"DSIG"})
different = []
if sorted(ours.reader.keys()) != tags:
    different.append("table list")
for tag in tags:
    if tag not in ours.reader:
        continue
    if tag == "glyf":
        order = theirs.getGlyphOrder()
        a, b = theirs["glyf"], ours["glyf"]
        for name in order:
            ga, gb = a[name], b[name]
            ga.expand(a)
            gb.expand(b)
            if ga.compile(a) != gb.compile(b):
                different.append(f"glyf/{name}")
                break
    elif tag == "loca":
        continue
    elif tag == "head":
        fields = lambda f: {k: v for k, v in vars(f["head"]).items() if k not in ("checkSumAdjustment", "tableTag")}
        if fields(theirs) != fields(ours):
            different.append(tag + ": " + ", ".join(k for k in fields(theirs) if fields(theirs)[k] != fields(ours).get(k)))
    elif tag == "hmtx":
        if theirs["hmtx"].metrics != ours["hmtx"].metrics:
            different.append(tag)
    elif theirs.reader[tag] != ours.reader[tag]:
        different.append(tag)
print(json.dumps({"tables": tags, "different": different, "fileSum": total == 0xB1B0AFBA}))
