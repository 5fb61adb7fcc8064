import { readFileSync } from "node:fs";
import { describe, expect, it } from "vitest";
import { box, makeTestFont, type Point } from "../testing/make-font";
import { probeFontFile } from "../worker/probe";

// Letters whose outlines would cost the font library far more than any real
// letter (the doubling chain is 65 million points): each font is refused
// before a glyph is decoded.
const ring = (cx: number, n: number): Point[] =>
  Array.from({ length: n }, (_, i): Point => [cx + Math.round(Math.cos(i) * 50), Math.round(Math.sin(i) * 50), true]);
const doubling: Record<string, { contours?: Point[][]; components?: string[] }> = {
  a: { contours: [ring(100, 2000)] },
};
const chain = "abcdefghijklmnop";
for (let i = 1; i < chain.length; i++) doubling[chain[i]!] = { components: [chain[i - 1]!, chain[i - 1]!] };

describe("glyphs that would cost too much to draw", () => {
  it.each([
    ["composite glyphs that double at every level", doubling],
    ["a glyph made of itself", { A: { components: ["A"] }, B: { contours: [box(0, 0, 100, 700)] } }],
    [
      "a glyph of thousands of contours",
      { A: { contours: Array.from({ length: 2100 }, (_, i) => box(i, 0, i + 1, 9)) } },
    ],
  ])("refuses %s", async (_, glyphs) => {
    expect(await probeFontFile(makeTestFont({ glyphs }), 1 << 24)).toEqual({ ok: false, reason: "notAFont" });
  });

  // Damage the font library would read past: it draws every glyph the
  // locations reach, whatever the glyph count says, and takes a glyph's
  // points from wherever its header sends it.
  const thousands = Array.from({ length: 2100 }, (_, i) => box(i, 0, i + 1, 9));
  it.each([
    [
      "a letter beyond the glyph count the font declares",
      { A: { contours: [box(0, 0, 9, 9)] }, B: { contours: thousands } },
      (font: Uint8Array) => view(font).setUint16(tableAt(font, "maxp") + 4, 1),
    ],
    [
      "a letter whose points run past its own bytes",
      { A: { contours: [box(0, 0, 9, 9)] }, B: { contours: [ring(100, 8000)] } },
      (font: Uint8Array) => view(font).setUint16(glyphAt(font, 1) + 10, 3000),
    ],
    ["a letter of more points than any font draws", { A: { contours: [ring(100, 20_000)] } }, () => undefined],
  ])("refuses %s", async (_, glyphs, damage) => {
    const font = makeTestFont({ glyphs });
    damage(font);
    expect(await probeFontFile(font, 1 << 24)).toEqual({ ok: false, reason: "notAFont" });
  });

  it.each(["DejaVuSans.ttf", "DejaVuSansMono.ttf", "DejaVuSerif-Bold.ttf"])(
    "keeps the full TrueType font %s",
    async (name) => {
      const font = new Uint8Array(readFileSync(`/usr/share/fonts/truetype/dejavu/${name}`));
      expect(await probeFontFile(font, 1 << 24)).toMatchObject({ ok: true, format: "truetype" });
    },
  );

  it("keeps composite letters of ordinary size", async () => {
    const glyphs = { a: { contours: [ring(100, 300)] }, b: { components: ["a", "a"] }, c: { components: ["b", "a"] } };
    expect(await probeFontFile(makeTestFont({ glyphs }), 1 << 24)).toMatchObject({ ok: true, facts: { letters: 3 } });
  });
});

const view = (font: Uint8Array) => new DataView(font.buffer, font.byteOffset, font.byteLength);

/** Where a table of a TrueType file begins. */
function tableAt(font: Uint8Array, tag: string): number {
  for (let i = 0; i < view(font).getUint16(4); i++) {
    const record = 12 + 16 * i;
    if (String.fromCharCode(...font.subarray(record, record + 4)) === tag) return view(font).getUint32(record + 8);
  }
  throw new Error(`no ${tag} table`);
}

/** Where glyph `id` begins, by the font's locations. */
function glyphAt(font: Uint8Array, id: number): number {
  const loca = tableAt(font, "loca");
  const long = view(font).getInt16(tableAt(font, "head") + 50) === 1;
  const offset = long ? view(font).getUint32(loca + 4 * id) : 2 * view(font).getUint16(loca + 2 * id);
  return tableAt(font, "glyf") + offset;
}
