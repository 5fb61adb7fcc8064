import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { NoStitchMask, noStitchOf, paletteKey, writeNoStitch, type PaletteEntry, type Pattern } from "../../document";
import { chart } from "../../document/testing/fixtures";
import { materialIdentity } from "../garment/materials";
import { combineSizeCharts, placeSizes, type SizedChart } from "./combined-charts";

const COLOURS = [
  { r: 200, g: 30, b: 30 },
  { r: 30, g: 30, b: 200 },
  { r: 30, g: 160, b: 60 },
  { r: 240, g: 240, b: 240 },
];

/**
 * Sizes cut from one design, each a window of it as the sizes nest
 * (centred across, bottom rows aligned), with some cells changed, some
 * marked no-stitch, and its palette keys shuffled.
 */
const sizesArbitrary = fc
  .record({
    count: fc.integer({ min: 1, max: 6 }),
    design: fc.array(fc.nat(COLOURS.length), { minLength: 16 * 14, maxLength: 16 * 14 }),
    edits: fc.array(fc.tuple(fc.nat(5), fc.nat(400), fc.nat(COLOURS.length)), { maxLength: 12 }),
    shuffles: fc.array(fc.nat(3), { minLength: 6, maxLength: 6 }),
  })
  .map(({ count, design, edits, shuffles }): SizedChart[] =>
    Array.from({ length: count }, (_, s) => {
      const cols = 16 - 2 * (count - 1 - s);
      const rows = 14 - (count - 1 - s);
      const x0 = (16 - cols) / 2;
      const y0 = 14 - rows;
      const values = Array.from(
        { length: cols * rows },
        (_, i) => design[(y0 + Math.floor(i / cols)) * 16 + x0 + (i % cols)],
      );
      for (const [size, at, value] of edits) if (size === s) values[at % values.length] = value;
      // Keys shifted round by the size's shuffle: the same colour under another key.
      const shift = shuffles[s];
      const keyOf = (c: number) => 1 + ((c + shift) % COLOURS.length);
      const palette: PaletteEntry[] = COLOURS.map((rgb, c) => ({
        key: paletteKey(keyOf(c)),
        name: `C${c}`,
        abbrev: `C${c}`,
        rgb,
        symbolId: "",
        order: c,
      }));
      const base = chart({ cols, rows, colors: 1, craft: "graphghan" });
      const pattern: Pattern = { ...base, palette };
      const mask = new NoStitchMask(cols, rows);
      values.forEach((v, i) => {
        if (v === COLOURS.length) mask.mask[i] = 1;
        else pattern.cells[i] = keyOf(v);
      });
      mask.marksChanged();
      writeNoStitch(pattern, mask);
      return { label: `S${s}`, pattern };
    }),
  );

const identityAt = (pattern: Pattern, i: number): string | null => {
  if (noStitchOf(pattern)?.mask[i]) return null;
  const key = pattern.cells[i];
  return key === 0 ? "empty" : materialIdentity(pattern.palette.find((e) => e.key === key)!);
};

/** First fit: each size into the first group it agrees with, else a new group. */
function greedyGroups(sizes: readonly SizedChart[]): number {
  const placed = placeSizes(sizes);
  const clash = (a: number, b: number) => {
    const [p, q] = [placed[a], placed[b]];
    const P = p.size.pattern.grid;
    const Q = q.size.pattern.grid;
    for (let y = Math.max(p.y, q.y); y < Math.min(p.y + P.rows, q.y + Q.rows); y++)
      for (let x = Math.max(p.x, q.x); x < Math.min(p.x + P.cols, q.x + Q.cols); x++) {
        const ia = identityAt(p.size.pattern, (y - p.y) * P.cols + x - p.x);
        const ib = identityAt(q.size.pattern, (y - q.y) * Q.cols + x - q.x);
        if (ia !== null && ib !== null && ia !== ib) return true;
      }
    return false;
  };
  const groups: number[][] = [];
  sizes.forEach((_, i) => {
    const open = groups.find((g) => g.every((j) => !clash(i, j)));
    if (open) open.push(i);
    else groups.push([i]);
  });
  return groups.length;
}

describe("combined size charts, random nested sizes", () => {
  it("read every worked cell back through its line in its own material, in no more groups than first fit", () => {
    fc.assert(
      fc.property(sizesArbitrary, (sizes) => {
        const charts = combineSizeCharts(sizes);
        const seen = charts.flatMap((c) => c.lines.map((l) => l.label));
        expect([...seen].sort()).toEqual(sizes.map((s) => s.label).sort());
        for (const combined of charts) {
          const { cols } = combined.pattern.grid;
          for (const line of combined.lines) {
            const own = sizes.find((s) => s.label === line.label)!.pattern;
            for (let i = 0; i < own.cells.length; i++) {
              const id = identityAt(own, i);
              if (id === null) continue;
              const r = Math.floor(i / own.grid.cols) + line.offsetY;
              const c = (i % own.grid.cols) + line.offsetX;
              expect(identityAt(combined.pattern, r * cols + c)).toBe(id);
            }
          }
        }
        expect(charts.length).toBeLessThanOrEqual(greedyGroups(sizes));
      }),
      { numRuns: 150 },
    );
  });
});
