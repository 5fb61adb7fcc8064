import { describe, expect, it } from "vitest";
import { FontError } from "../core/errors";
import { printFontPath, printFontBytes, loadTestPrintFonts } from "../testing/print-font-files";
import {
  buildTestFont,
  cmapFormat4,
  cmapFormat6,
  compositeGlyph,
  simpleGlyph,
  withSfntVersion,
} from "../testing/tiny-font";
import { run, SYSTEM_PYTHON, writeTemp } from "../testing/tools";
import type { FontKey } from "../core/target";
import { tableChecksum } from "./sfnt";
import { TrueTypeFont } from "./true-type";

const square = simpleGlyph([
  [
    [0, 0, true],
    [0, 100, true],
    [100, 100, true],
    [100, 0, true],
  ],
]);
const tiny = (extra: Partial<Parameters<typeof buildTestFont>[0]> = {}) =>
  buildTestFont({
    glyphs: [new Uint8Array(), square],
    advances: [500, 600],
    cmap: cmapFormat4(new Map([[65, 1]])),
    ...extra,
  });

describe("TrueTypeFont refuses files it cannot use", () => {
  it.each([
    ["a file under 12 bytes", new Uint8Array(8), "Font file is too short."],
    ["CFF outlines (OTTO)", withSfntVersion(tiny(), "OTTO"), "Only TrueType (glyf) fonts are supported."],
    ["no loca table", tiny({ omit: ["loca"] }), "Font is missing the loca table."],
    ["no hmtx table", tiny({ omit: ["hmtx"] }), "Font is missing the hmtx table."],
    ["only a format 6 cmap", tiny({ cmap: cmapFormat6() }), "Font has no Unicode cmap."],
  ])("%s", (_, bytes, message) => {
    const error = (() => {
      try {
        new TrueTypeFont(bytes);
      } catch (e) {
        return e;
      }
    })();
    expect(error).toBeInstanceOf(FontError);
    expect(error).toMatchObject({ name: "FontError", message });
  });

  it("accepts the 'true' version tag and a font without any cmap, which maps nothing", () => {
    const font = new TrueTypeFont(withSfntVersion(tiny({ cmap: null }), "true"));
    expect(font.glyphId(65)).toBe(0);
    expect(font.hasGlyph(65)).toBe(false);
  });

  it("treats a character mapped past the last glyph as missing", () => {
    const font = new TrueTypeFont(
      tiny({
        cmap: cmapFormat4(
          new Map([
            [65, 1],
            [66, 0x1234],
          ]),
        ),
      }),
    );
    expect([font.glyphId(65), font.glyphId(66), font.hasGlyph(66)]).toEqual([1, 0, false]);
  });

  it("fails with a font error when a glyph's data lies past the glyf table", () => {
    const bytes = tiny();
    const font = new TrueTypeFont(bytes);
    const loca = font.tables.get("loca")!.offset;
    new DataView(bytes.buffer).setUint32(loca + 8, 0x10000);
    expect(() => new TrueTypeFont(bytes).outline(1)).toThrow(FontError);
    expect(() => new TrueTypeFont(bytes).subset([1])).toThrow(FontError);
  });

  it("fails with a font error at every length the file is cut to", () => {
    const whole = tiny();
    // The last table ends at most 3 bytes of padding before the end of the file.
    for (let length = 12; length < whole.length - 3; length++) {
      const cut = whole.slice(0, length);
      const useAll = () => {
        const font = new TrueTypeFont(cut);
        font.outline(1);
        font.subset([1]);
      };
      expect(useAll, `cut to ${length} bytes`).toThrow(FontError);
    }
  });

  it("refuses a print font cut short with a font error", () => {
    const bytes = printFontBytes("sans");
    expect(() => new TrueTypeFont(bytes.slice(0, bytes.length >> 1))).toThrow(FontError);
  });
});

describe("TrueTypeFont metrics", () => {
  it("repeats the last long metric for later glyphs and answers 0 outside the font", () => {
    const glyphs = Array.from({ length: 12 }, () => square);
    const font = new TrueTypeFont(
      buildTestFont({ glyphs, advances: [300, 400, 700], cmap: cmapFormat4(new Map([[65, 10]])) }),
    );
    expect(font.advance(10)).toBe(700);
    expect(font.advance(12)).toBe(0);
    expect(font.measure("AAx", 10)).toBe(17);
    expect(font.glyphs("AxA")).toEqual([10, 0, 10]);
    expect(font.postScriptName).toBe("MarrowlaceFont");
  });

  it.each<FontKey>(["sans", "sansBold", "mono", "monoBold"])(
    "%s agrees with fontTools on metrics, character map, advances and outline bounds",
    (key) => {
      const font = loadTestPrintFonts()[key];
      const script = `
import json, sys
from fontTools.ttLib import TTFont
from fontTools.pens.boundsPen import ControlBoundsPen
f = TTFont(sys.argv[1])
gs = f.getGlyphSet(); order = f.getGlyphOrder()
bounds = []
for name in order:
    pen = ControlBoundsPen(gs); gs[name].draw(pen); bounds.append(pen.bounds)
os2 = f['OS/2']; head = f['head']; hhea = f['hhea']; post = f['post']
print(json.dumps({
  'unitsPerEm': head.unitsPerEm, 'bbox': [head.xMin, head.yMin, head.xMax, head.yMax],
  'ascender': hhea.ascent, 'descender': hhea.descent, 'capHeight': os2.sCapHeight,
  'weight': os2.usWeightClass, 'italicAngle': post.italicAngle, 'fixedPitch': post.isFixedPitch != 0,
  'name': f['name'].getDebugName(6), 'cmap': f.getBestCmap() and {k: f.getGlyphID(v) for k, v in f.getBestCmap().items()},
  'advances': [f['hmtx'][n][0] for n in order], 'bounds': bounds}))`;
      const expected = JSON.parse(run(SYSTEM_PYTHON, ["-c", script, printFontPath(key)]));
      const { unitsPerEm, bbox, ascender, descender, capHeight, weight, italicAngle, fixedPitch } = font.metrics;
      expect({ unitsPerEm, bbox, ascender, descender, capHeight, weight, italicAngle, fixedPitch }).toEqual({
        unitsPerEm: expected.unitsPerEm,
        bbox: expected.bbox,
        ascender: expected.ascender,
        descender: expected.descender,
        capHeight: expected.capHeight,
        weight: expected.weight,
        italicAngle: expected.italicAngle,
        fixedPitch: expected.fixedPitch,
      });
      expect(font.postScriptName).toBe(expected.name);
      for (const [code, glyph] of Object.entries(expected.cmap)) expect(font.glyphId(Number(code))).toBe(glyph);
      expect(Array.from({ length: font.numGlyphs }, (_, g) => font.advance(g))).toEqual(expected.advances);
      const ours = Array.from({ length: font.numGlyphs }, (_, g) => controlBounds(font, g));
      expect(ours).toEqual(expected.bounds);
    },
  );
});

function controlBounds(font: TrueTypeFont, glyph: number): number[] | null {
  const xs: number[] = [];
  const ys: number[] = [];
  for (const c of font.outline(glyph)) {
    if (c.c === "Z") continue;
    if (c.c === "Q") {
      xs.push(c.x1);
      ys.push(c.y1);
    }
    xs.push(c.x);
    ys.push(c.y);
  }
  if (xs.length === 0) return null;
  return [Math.min(...xs), Math.min(...ys), Math.max(...xs), Math.max(...ys)];
}

describe("TrueTypeFont outlines", () => {
  it("walks contours from their first on-curve point and closes over pending control points", () => {
    const font = new TrueTypeFont(
      buildTestFont({
        glyphs: [
          new Uint8Array(),
          simpleGlyph([
            [
              [0, 0, false],
              [10, 0, true],
              [20, 10, false],
              [20, 20, false],
            ],
            [
              [0, 0, false],
              [40, 0, false],
              [40, 40, false],
              [0, 40, false],
            ],
          ]),
          compositeGlyph([
            { glyph: 1, dx: 100, dy: 5 },
            { glyph: 1, dx: 0, dy: 0, scale: 0.5 },
          ]),
        ],
        advances: [0, 500, 500],
      }),
    );
    expect(font.outline(1)).toEqual([
      { c: "M", x: 10, y: 0 },
      { c: "Q", x1: 20, y1: 10, x: 20, y: 15 },
      { c: "Q", x1: 20, y1: 20, x: 10, y: 10 },
      { c: "Q", x1: 0, y1: 0, x: 10, y: 0 },
      { c: "Z" },
      { c: "M", x: 20, y: 0 },
      { c: "Q", x1: 40, y1: 0, x: 40, y: 20 },
      { c: "Q", x1: 40, y1: 40, x: 20, y: 40 },
      { c: "Q", x1: 0, y1: 40, x: 0, y: 20 },
      { c: "Q", x1: 0, y1: 0, x: 20, y: 0 },
      { c: "Z" },
    ]);
    const composite = font.outline(2);
    expect(composite).toHaveLength(22);
    expect(composite[0]).toEqual({ c: "M", x: 110, y: 5 });
    expect(composite[11]).toEqual({ c: "M", x: 5, y: 0 });
    expect(font.outline(0)).toEqual([]);
    expect(font.outline(99)).toEqual([]);
  });

  it("stops composites nested deeper than 8 levels, so a glyph made of itself ends", () => {
    const font = new TrueTypeFont(
      buildTestFont({ glyphs: [new Uint8Array(), compositeGlyph([{ glyph: 1, dx: 1, dy: 0 }])], advances: [0, 0] }),
    );
    expect(font.outline(1)).toEqual([]);
    expect(new TrueTypeFont(font.subset([1])).glyphData(1)).not.toBeNull();
  });
});

describe("TrueTypeFont subsets", () => {
  it("keep glyph 0, A, é and é's components, with long loca and a file that sums to 0xB1B0AFBA", () => {
    const font = loadTestPrintFonts().sans;
    const wanted = font.glyphs("Aé");
    const bytes = font.subset(wanted);
    const subset = new TrueTypeFont(bytes);
    expect(subset.numGlyphs).toBe(font.numGlyphs);
    expect(subset.tables.get("loca")!.length).toBe(4 * (font.numGlyphs + 1));
    expect(tableChecksum(bytes)).toBe(0xb1b0afba);
    const kept = Array.from({ length: subset.numGlyphs }, (_, g) => g).filter((g) => subset.glyphData(g) !== null);

    // The subset has no glyph names (post 3.0), so names are looked up in the original.
    const script = `
import json, sys
from fontTools.ttLib import TTFont
original = TTFont(sys.argv[1])
ids = {n: i for i, n in enumerate(original.getGlyphOrder())}
f = TTFont(sys.argv[2], checkChecksums=2)
for tag in f.keys(): f[tag]  # reading a table checks its checksum
glyf = f['glyf']
print(json.dumps({
  'tables': sorted(f.keys()),
  'nonEmpty': [i for i, n in enumerate(f.getGlyphOrder()) if glyf[n].numberOfContours != 0],
  'components': [ids[c.glyphName] for c in original['glyf']['eacute'].components],
  'A': ids['A'], 'eacute': ids['eacute'],
  'post': f['post'].formatType, 'loca': f['head'].indexToLocFormat}))`;
    const checked = JSON.parse(
      run(SYSTEM_PYTHON, ["-c", script, printFontPath("sans"), writeTemp("subset-Ae.ttf", bytes)]),
    );
    expect(wanted).toEqual([checked.A, checked.eacute]);
    expect(checked.components).toHaveLength(2);
    expect(kept).toEqual([0, checked.A, checked.eacute, ...checked.components].sort((a, b) => a - b));
    expect(checked.nonEmpty).toEqual(kept);
    expect(checked.tables).toEqual([
      "GlyphOrder",
      "OS/2",
      "glyf",
      "head",
      "hhea",
      "hmtx",
      "loca",
      "maxp",
      "name",
      "post",
      "prep",
    ]);
    expect(checked.post).toBe(3);
    expect(checked.loca).toBe(1);
    expect(subset.outline(checked.eacute)).toEqual(font.outline(checked.eacute));
  });

  it("keep only glyph 0 when nothing is asked for, and ignore ids outside the font", () => {
    const subset = new TrueTypeFont(new TrueTypeFont(printFontBytes("mono")).subset([-1, 70000, 1.5]));
    const kept = Array.from({ length: subset.numGlyphs }, (_, g) => g).filter((g) => subset.glyphData(g) !== null);
    expect(kept).toEqual([0]);
  });
});
