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

  it("keeps composite letters of ordinary size", async () => {
    const glyphs = { a: { contours: [ring(100, 300)] }, b: { components: ["a", "a"] }, c: { components: ["b", "a"] } };
    expect(await probeFontFile(makeTestFont({ glyphs }), 1 << 24)).toMatchObject({ ok: true, facts: { letters: 3 } });
  });
});
