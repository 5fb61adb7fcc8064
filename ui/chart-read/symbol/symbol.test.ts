import { describe, expect, it } from "vitest";
import { ChartImportError, readChartPicture } from "..";
import { drawSymbolChart, type Shape, type SymbolChart } from "../testing/symbol-chart";
import { matchCells, NO_SHIFT, symbolConfidence, patchOf, type Template } from "./match";
import { cutPatches, levelPatch, PATCH_BYTES, stretchPatch } from "./patches";

const read = (chart: SymbolChart) => {
  const p = drawSymbolChart(chart);
  return readChartPicture(p.data, p.width, p.height, { source: "flat" });
};

const SHAPES: readonly Shape[] = ["plus", "ring", "block"];
/** Every cell marked, shapes in a lopsided order. */
const marked = (r: number, c: number): Shape => SHAPES[(r * r + 2 * c) % 3];
/** Every fourth cell blank. */
const someBlank = (r: number, c: number): Shape | null => ((r + c) % 4 === 0 ? null : marked(r, c));

/** The key index each shape (and blank) was read as; throws when one shape went to two entries. */
function readAs(chart: SymbolChart, cells: Int16Array): Map<Shape | null, number> {
  const seen = new Map<Shape | null, number>();
  for (let r = 0; r < chart.rows; r++)
    for (let c = 0; c < chart.cols; c++) {
      const shape = chart.cell(r, c);
      const v = cells[r * chart.cols + c];
      if (seen.has(shape) && seen.get(shape) !== v) throw new Error(`${shape} read as ${seen.get(shape)} and ${v}`);
      seen.set(shape, v);
    }
  return seen;
}

describe("symbol charts", () => {
  it("reads the key from outlined boxes, its empty box as the blank cells' entry", () => {
    const chart: SymbolChart = {
      cols: 15,
      rows: 12,
      cell: someBlank,
      key: ["ring", null, "plus", "block"],
      boxes: true,
    };
    const r = read(chart);
    expect(r.mode).toBe("symbol");
    expect(r.keyFound).toBe(true);
    expect(r.key.map((e) => [e.fromKey, e.empty ?? false, !!e.keyQuad])).toEqual([
      [true, false, true],
      [true, true, true],
      [true, false, true],
      [true, false, true],
    ]);
    expect(readAs(chart, r.cells)).toEqual(
      new Map<Shape | null, number>([
        ["ring", 0],
        [null, 1],
        ["plus", 2],
        ["block", 3],
      ]),
    );
    expect(Math.min(...r.confidence)).toBeGreaterThan(0.5);
  });

  it.each([
    ["finds a key without boxes by the shapes of the chart's symbols", { key: ["block", "plus", "ring"] as Shape[] }],
    [
      "reads key symbols printed off the middle of their boxes as the chart's symbols",
      { key: ["ring", "plus", "block"] as Shape[], boxes: true, keyShift: 4 },
    ],
  ])("%s", (_, key) => {
    const chart: SymbolChart = { cols: 15, rows: 12, cell: marked, ...key };
    const r = read(chart);
    expect(r.key.map((e) => e.fromKey)).toEqual([true, true, true]);
    expect(readAs(chart, r.cells)).toEqual(new Map<Shape | null, number>(key.key.map((shape, i) => [shape, i])));
    expect(Math.min(...r.confidence)).toBeGreaterThan(0.5);
  });

  it("makes the symbols entries of their own without a key, and a mostly blank page a blank entry", () => {
    const chart: SymbolChart = { cols: 15, rows: 12, cell: (r, c) => (r === 3 && c < 6 ? marked(r, c) : null) };
    const r = read(chart);
    expect(r.keyFound).toBe(false);
    expect(r.key.every((e) => !e.fromKey && !e.keyQuad)).toBe(true);
    const blank = readAs(chart, r.cells).get(null)!;
    expect(r.key[blank]).toMatchObject({ empty: true, count: 15 * 12 - 6 });
    r.cells.forEach((v, i) => v === blank && expect(r.confidence[i]).toBe(1));
    expect(new Set(readAs(chart, r.cells).values()).size).toBe(4);
  });

  it("gives cells low confidence when two key symbols are the same shape", () => {
    const chart: SymbolChart = {
      cols: 15,
      rows: 12,
      cell: marked,
      key: ["plus", "ring", "plus", "block"],
      boxes: true,
    };
    const r = read(chart);
    const plus = r.cells.filter((_, i) => chart.cell(Math.floor(i / 15), i % 15) === "plus");
    expect(new Set(plus).size).toBeGreaterThan(0);
    r.confidence.forEach((c, i) => {
      if (chart.cell(Math.floor(i / 15), i % 15) === "plus") expect(c).toBeLessThan(0.2);
    });
  });

  it("reads a colour chart with a symbol in every cell by colour, each entry with its cells' symbol, and without a key none from the key", () => {
    // Pink cells carry rings, blue ones pluses: the colour decides the entry, the symbol gives its bitmap.
    const pink = (r: number, c: number) => (r * 3 + c * c) % 5 < 2;
    const chart: SymbolChart = {
      cols: 15,
      rows: 12,
      cell: (r, c) => (pink(r, c) ? "ring" : "plus"),
      tint: (r, c) => (pink(r, c) ? [250, 160, 170] : [150, 190, 250]),
    };
    const r = read(chart);
    expect(r.mode).toBe("color");
    expect(r.keyFound).toBe(false);
    expect(r.key.every((e) => !e.fromKey && !e.keyQuad && !e.labelQuad)).toBe(true);
    const as = readAs(chart, r.cells);
    expect(as.size).toBe(2);
    const at = (shape: Shape, x: number, y: number) => r.key[as.get(shape)!].symbolBitmap![y * 24 + x];
    // The middle of a ring is paper, of a plus ink; the ring's band is ink.
    expect(at("ring", 12, 12)).toBeGreaterThan(150);
    expect(at("ring", 17, 12)).toBeLessThan(100);
    expect(at("plus", 12, 12)).toBeLessThan(100);
    expect(at("plus", 5, 5)).toBeGreaterThan(150);
    r.key.forEach((e) => expect(e.count === 0 || e.symbolBitmap?.length === 576).toBe(true));
  });

  // 180 cells: symbols need at least 162 cells on paper and at most 1 in colour.
  it.each<[string, "symbol" | "color", number, readonly [number, number, number]]>([
    ["one cell on pink paper", "symbol", 1, [250, 160, 170]],
    ["two cells on pink paper", "color", 2, [250, 160, 170]],
    ["18 cells on grey", "symbol", 18, [120, 120, 120]],
    ["19 cells on grey", "color", 19, [120, 120, 120]],
  ])("reads a black-and-white chart with %s in %s mode", (_, mode, cells, tint) => {
    const r = read({
      cols: 15,
      rows: 12,
      cell: marked,
      tint: (row, col) => (row * 15 + col < cells ? tint : [255, 255, 255]),
    });
    expect(r.mode).toBe(mode);
  });

  it("refuses a symbol read whose cell patches would pass 256 MB, before cutting them", () => {
    const p = drawSymbolChart({ cols: 6, rows: 5, cell: marked });
    let error: unknown;
    try {
      readChartPicture(p.data, p.width, p.height, { source: "flat", mode: "symbol", grid: { cols: 1000, rows: 1000 } });
    } catch (e) {
      error = e;
    }
    expect(error).toBeInstanceOf(ChartImportError);
    expect((error as ChartImportError).kind).toBe("invalid");
  });
});

describe("cutting cell patches", () => {
  // Random bytes; a grid of 3 x 2 square cells whose top-left cells reach over the picture's top and left edges.
  const W = 200;
  const H = 160;
  let seed = 7;
  const data = Float32Array.from({ length: W * H }, () => (seed = (seed * 1103515245 + 12345) >>> 0) >>> 24);
  const pixel = (x: number, y: number) => data[Math.max(0, y) * W + Math.max(0, x)];

  // A cell of 24 f pixels samples f x f pixel centres per patch byte, from 3 bytes (3 f pixels) before the cell.
  it.each([
    [24, 1],
    [48, 2],
  ])("cuts %i-pixel cells into byte means of pixel blocks, the picture's edge repeated beyond it", (size, f) => {
    const [cols, rows, x0, y0] = [3, 2, -10, -5];
    const mesh = new Float32Array((cols + 1) * (rows + 1) * 2);
    for (let r = 0; r <= rows; r++)
      for (let c = 0; c <= cols; c++) mesh.set([x0 + c * size, y0 + r * size], (r * (cols + 1) + c) * 2);
    const steps = cutPatches({ width: W, height: H, data }, mesh, cols, rows, size);
    let step = steps.next();
    while (!step.done) step = steps.next();
    const wrong: string[] = [];
    for (let r = 0; r < rows; r++)
      for (let c = 0; c < cols; c++)
        for (let j = 0; j < 30; j++)
          for (let i = 0; i < 30; i++) {
            let sum = 0;
            for (let b = 0; b < f; b++)
              for (let a = 0; a < f; a++)
                sum += pixel(x0 + c * size + f * (i - 3) + a, y0 + r * size + f * (j - 3) + b);
            const got = step.value[(r * cols + c) * PATCH_BYTES + j * 30 + i];
            if (got !== Math.round(sum / (f * f))) wrong.push(`cell ${r},${c} byte ${i},${j}: ${got}`);
          }
    expect(wrong).toEqual([]);
  });
});

describe("matching a cell against templates", () => {
  const cross = Float32Array.from({ length: 576 }, (_, i) =>
    Math.abs((i % 24) - 11.5) < 2 || Math.abs(Math.floor(i / 24) - 11.5) < 2 ? 0 : 255,
  ) as Template;
  const ring = Float32Array.from({ length: 576 }, (_, i) => {
    const d = Math.hypot((i % 24) - 11.5, Math.floor(i / 24) - 11.5);
    return d > 5 && d < 8 ? 0 : 255;
  }) as Template;
  const shifted = (t: Template, dx: number, dy: number) => {
    const moved = new Float32Array(576).fill(255);
    for (let y = 0; y < 24; y++)
      for (let x = 0; x < 24; x++)
        if (x - dx >= 0 && x - dx < 24 && y - dy >= 0 && y - dy < 24) moved[y * 24 + x] = t[(y - dy) * 24 + x - dx];
    return patchOf(moved);
  };

  it.each([
    [0, 0, NO_SHIFT],
    [2, -2, 0 * 5 + 4],
    [-1, 2, 4 * 5 + 1],
  ])("finds a cross moved by (%i, %i) with its shift", (dx, dy, code) => {
    const m = matchCells(shifted(cross, dx, dy), [0], [ring, cross]);
    expect([m.labels[0], m.shift[0]]).toEqual([1, code]);
    expect(m.best[0]).toBeGreaterThan(0.8);
    expect(symbolConfidence(m.best[0], m.second[0])).toBeGreaterThan(0.8);
  });

  // A dim copy (paper 180, ink 90) with a heavy line over its top rows and a
  // thin one down its right margin reads as the flat print; the cross's arm
  // reaches into the top band but does not run across the patch.
  it.each([
    ["a ring", ring, 5],
    ["a cross", cross, 3],
  ])("levels and stretches %s under grid lines back to its flat print", (_, t, lineRows) => {
    const flat = patchOf(t);
    const dim = flat.map((v, i) => (Math.floor(i / 30) < lineRows ? 60 : i % 30 === 27 ? 120 : v ? 180 : 90));
    levelPatch(dim, 0);
    stretchPatch(dim, 0);
    expect([...dim]).toEqual([...flat]);
  });

  // The score of a window: the normalised correlation of its 16 x 16 with the template's middle 16 x 16, each as (v - mean) / (deviation + 8).
  const normalised = (v: number[]) => {
    const mean = v.reduce((a, b) => a + b, 0) / v.length;
    const spread = Math.sqrt(v.reduce((a, b) => a + (b - mean) ** 2, 0) / v.length) + 8;
    return v.map((x) => (x - mean) / spread);
  };
  const square = (get: (x: number, y: number) => number, x0: number, y0: number) =>
    Array.from({ length: 256 }, (_, i) => get(x0 + (i % 16), y0 + Math.floor(i / 16)));

  it.each([1, 2])("scores a noisy cell as the best window within %i pixels, with its shift", (radius) => {
    let seed = 11;
    const noise = () => ((seed = (seed * 1103515245 + 12345) >>> 0) >>> 24) - 128;
    const patch = shifted(cross, 1, -1).map((v) => Math.min(255, Math.max(0, v + noise() / 2)));
    const t = normalised(square((x, y) => cross[y * 24 + x], 4, 4));
    let best = -Infinity;
    let code = NO_SHIFT;
    for (let dy = -radius; dy <= radius; dy++)
      for (let dx = -radius; dx <= radius; dx++) {
        const w = normalised(square((x, y) => patch[y * 30 + x], 7 + dx, 7 + dy));
        const score = w.reduce((a, v, i) => a + v * t[i], 0) / 256;
        if (score > best) [best, code] = [score, (dy + 2) * 5 + dx + 2];
      }
    const m = matchCells(patch, [0], [cross], radius);
    expect(m.best[0]).toBeCloseTo(best, 5);
    expect(m.shift[0]).toBe(code);
  });

  it("scores two identical templates alike, so the cell's confidence is 0", () => {
    const m = matchCells(patchOf(cross), [0], [cross, ring, cross]);
    expect(m.second[0]).toBe(m.best[0]);
    expect(symbolConfidence(m.best[0], m.second[0])).toBe(0);
    expect(PATCH_BYTES).toBe(900);
  });

  it.each([
    [0.9, 0.2, 1],
    [0.5, 0.45, (0.05 / 0.22) * 0.75],
    [0.6, -1, 1],
    [0.15, -1, 0],
  ])("rates best %f and second %f as %f", (best, second, expected) => {
    expect(symbolConfidence(best, second)).toBeCloseTo(expected, 5);
  });
});
