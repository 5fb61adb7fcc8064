import { describe, expect, it } from "vitest";
import type { RgbaPicture } from "../raster/picture";
import type { FinishedEdge } from "../source/settings";
import type { RenderSource } from "../source/types";
import { FinishedLookRenderer } from "./renderer";
import type { FinishedLookOptions } from "./options";
import { blockChart } from "../testing/block-chart";
import { dirtyBox } from "./geometry";
import { sceneGeometry, makeScene } from "./scene";

const BORDER: FinishedEdge = { kind: "border", rounds: 2, colour: { r: 230, g: 200, b: 60 } };
const LONG_FRINGE: FinishedEdge = { kind: "fringe", length: "long" };

const same = (a: RgbaPicture, b: RgbaPicture): boolean =>
  a.width === b.width && a.height === b.height && Buffer.from(a.data).equals(Buffer.from(b.data));

/** The tiles of a region laid side by side. */
function tiled(r: FinishedLookRenderer, cellPx: number, size: number, cols: number, rows: number): RgbaPicture {
  const out = { width: cols * size, height: rows * size, data: new Uint8ClampedArray(cols * size * rows * size * 4) };
  for (let ty = 0; ty < rows; ty++)
    for (let tx = 0; tx < cols; tx++) {
      const tile = r.tile(cellPx, tx, ty, size);
      for (let y = 0; y < size; y++)
        out.data.set(
          tile.data.subarray(y * size * 4, (y + 1) * size * 4),
          ((ty * size + y) * out.width + tx * size) * 4,
        );
    }
  return out;
}

const withCell = (source: RenderSource, col: number, row: number, key: number): RenderSource => {
  const cells = source.cells.slice();
  cells[row * source.grid.cols + col] = key;
  return { ...source, cells };
};

describe("FinishedLookRenderer pictures", () => {
  it.each<[string, RenderSource, FinishedLookOptions]>([
    ["cross on fabric, plain", blockChart(12, 9, "crossStitch"), {}],
    ["cross in a hoop, draped", blockChart(12, 9, "crossStitch"), { edge: { kind: "hoop" }, drape: true }],
    ["crochet with a border, draped per pixel", blockChart(12, 9, "graphghan"), { edge: BORDER, drape: true }],
    ["tapestry with a long fringe", blockChart(12, 9, "tapestry"), { edge: LONG_FRINGE }],
    ["filet", blockChart(12, 9, "filet"), {}],
    [
      "bead loom on an offset grid",
      { ...blockChart(12, 9, "beadLoom"), grid: { cols: 12, rows: 9, cellAspect: 0.8, offset: "rows" } },
      {},
    ],
  ])("%s: tiles side by side equal the region painted directly, on every run", (_, source, options) => {
    const cellPx = 11;
    const r = new FinishedLookRenderer(source, options);
    const { width, height } = r.pieceSize(cellPx);
    const [cols, rows] = [Math.ceil(width / 64), Math.ceil(height / 64)];
    const direct = r.renderRegion(cellPx, 0, 0, cols * 64, rows * 64);
    expect(same(tiled(r, cellPx, 64, cols, rows), direct)).toBe(true);
    expect(
      same(new FinishedLookRenderer(source, options).renderRegion(cellPx, 0, 0, cols * 64, rows * 64), direct),
    ).toBe(true);
  });

  it("a hoop on a crochet look is drawn plain", () => {
    const source = blockChart(10, 10, "graphghan");
    const hoop = new FinishedLookRenderer(source, { edge: { kind: "hoop" } });
    const plain = new FinishedLookRenderer(source, {});
    expect(hoop.pieceMarginCells()).toEqual(plain.pieceMarginCells());
    expect(same(hoop.export({ cellPx: 8 }).image, plain.export({ cellPx: 8 }).image)).toBe(true);
  });

  it("a key without a palette entry draws nothing rather than throwing", () => {
    const source = blockChart(8, 8, "c2c");
    const missing = withCell(withCell(source, 2, 2, 77), 3, 3, 1000);
    const empty = withCell(withCell(source, 2, 2, 0), 3, 3, 0);
    const a = new FinishedLookRenderer(missing, { drape: true }).export({ cellPx: 10 }).image;
    expect(same(a, new FinishedLookRenderer(empty, { drape: true }).export({ cellPx: 10 }).image)).toBe(true);
  });

  it.each([
    [{ cols: 10, rows: 10, cellAspect: 0 }],
    [{ cols: 10, rows: 10, cellAspect: Number.NaN }],
    [{ cols: -1, rows: 10, cellAspect: 1 }],
    [{ cols: 2.5, rows: 10, cellAspect: 1 }],
  ])("a grid it cannot lay out (%o) is refused, not drawn forever", (grid) => {
    expect(() => new FinishedLookRenderer({ ...blockChart(10, 10), grid }, {})).toThrow(RangeError);
  });

  it.each([Number.NaN, 0, -3, Number.POSITIVE_INFINITY])("a cell size of %s is refused", (cellPx) => {
    const r = new FinishedLookRenderer(blockChart(6, 6, "crossStitch"), {});
    expect(() => r.tile(cellPx, 0, 0)).toThrow(RangeError);
    expect(() => r.renderRegion(cellPx, 0, 0, 10, 10)).toThrow(RangeError);
  });

  it("a region at a position that is not a number is refused", () => {
    const r = new FinishedLookRenderer(blockChart(6, 6, "crossStitch"), {});
    expect(() => r.renderRegion(8, Number.NaN, 0, 10, 10)).toThrow(RangeError);
  });

  it("a chart whose cells array is short draws the cells it has", () => {
    const source = blockChart(8, 8, "tapestry");
    const r = new FinishedLookRenderer({ ...source, cells: source.cells.subarray(0, 20) }, { drape: true });
    expect(r.export({ cellPx: 6 }).image.width).toBeGreaterThan(0);
  });

  it.each([
    [5000, 5000],
    [20_000, 1],
    [0, 10],
    [Number.NaN, 10],
  ])("renderRegion refuses a %s × %s picture", (w, h) => {
    const r = new FinishedLookRenderer(blockChart(4, 4), {});
    expect(() => r.renderRegion(10, 0, 0, w, h)).toThrow(RangeError);
  });

  it("export at 40 px of a piece past 16,777,216 pixels shrinks its cells to fit and says so", () => {
    const big = new FinishedLookRenderer(blockChart(110, 110, "c2c"), {}).export({ cellPx: 40 });
    expect(big.downscaled).toBe(true);
    expect(big.image.width * big.image.height).toBeLessThanOrEqual(16_777_216);
    expect(big.image.width * big.image.height).toBeGreaterThan(16_000_000);
    expect(big.cellPx).toBeLessThan(40);
  });

  it("export keeps the size within its limits, honours smaller ones and refuses a cell size it cannot use", () => {
    const r = new FinishedLookRenderer(blockChart(40, 30, "knitStranded"), {});
    const narrow = r.export({ cellPx: 40, maxSide: 500 });
    expect(narrow.downscaled).toBe(true);
    expect(Math.max(narrow.image.width, narrow.image.height)).toBeLessThanOrEqual(500);
    const small = r.export({ cellPx: 4, background: "transparent" });
    expect(small.downscaled).toBe(false);
    expect(small.cellPx).toBe(4);
    expect(small.image.data[3]).toBe(0);
    expect(() => r.export({ cellPx: Number.POSITIVE_INFINITY })).toThrow(RangeError);
  });

  it.each(["crossStitch", "c2c", "tapestry"] as const)(
    "%s: the reduced picture, stamped, shows what direct painting shows at its size",
    (craft) => {
      const r = new FinishedLookRenderer(blockChart(40, 30, craft), { drape: true });
      const mip = r.mip(r.mipCellPx)!;
      expect([mip.level, mip.complete]).toEqual([0, true]);
      const direct = r.export({ cellPx: r.mipCellPx, background: "transparent" }).image;
      expect([mip.image.width, mip.image.height]).toEqual([direct.width, direct.height]);
      // Stamps copy other stitches of the same colour, so pixels differ, but a
      // cell stamped in the wrong place or colour moves the mean of its block.
      const block = Math.round(4 * r.mipCellPx);
      let worst = 0;
      for (let by = 0; by + block <= direct.height; by += block)
        for (let bx = 0; bx + block <= direct.width; bx += block)
          for (let k = 0; k < 4; k++) {
            let a = 0;
            let b = 0;
            for (let y = by; y < by + block; y++)
              for (let x = bx; x < bx + block; x++) {
                a += mip.image.data[(y * direct.width + x) * 4 + k];
                b += direct.data[(y * direct.width + x) * 4 + k];
              }
            worst = Math.max(worst, Math.abs(a - b) / (block * block));
          }
      expect(worst).toBeLessThan(24);
    },
  );

  it("a 2000 × 2000 cross-stitch chart reduces to cells of 1 pixel, 2004 pixels a side", () => {
    const r = new FinishedLookRenderer(
      {
        grid: { cols: 2000, rows: 2000, cellAspect: 1 },
        cells: new Uint16Array(4_000_000),
        palette: [],
        craft: "crossStitch",
      },
      {},
    );
    expect(r.mipCellPx).toBe(1);
    expect(r.pieceSize(r.mipCellPx)).toEqual({ width: 2004, height: 2004 });
  });
});

describe("FinishedLookRenderer after edits", () => {
  it.each<[string, RenderSource, FinishedLookOptions, [number, number]]>([
    ["tapestry carries strands along the row", blockChart(30, 12, "tapestry"), {}, [14, 6]],
    ["tapestry, draped", blockChart(30, 12, "tapestry"), { drape: true }, [14, 6]],
    ["a fringed end follows its edge cell", blockChart(30, 12, "graphghan"), { edge: LONG_FRINGE }, [29, 4]],
    ["cross stitch on fabric", blockChart(30, 12, "crossStitch"), {}, [3, 3]],
  ])("%s: repaired tiles equal a fresh picture", (_, source, options, [col, row]) => {
    const cellPx = 9;
    const r = new FinishedLookRenderer(source, options);
    const { width, height } = r.pieceSize(cellPx);
    const [cols, rows] = [Math.ceil(width / 48), Math.ceil(height / 48)];
    tiled(r, cellPx, 48, cols, rows);
    const edited = withCell(source, col, row, 2 + (source.cells[row * source.grid.cols + col] % 2));
    r.setSource(edited);
    tiled(r, cellPx, 48, cols, rows);
    const before = { ...r.stats };
    r.setSource({ ...edited, cells: edited.cells.slice() });
    const fresh = tiled(new FinishedLookRenderer(edited, options), cellPx, 48, cols, rows);
    expect(same(tiled(r, cellPx, 48, cols, rows), fresh)).toBe(true);
    expect(r.stats.tilesRendered).toBeGreaterThan(before.tilesRendered);
  });

  it("one cell edit repairs only the tiles its dirty box touches, and the mip reports that box", () => {
    const cellPx = 9;
    const source = blockChart(40, 30, "tapestry");
    const r = new FinishedLookRenderer(source, { drape: true });
    const { width, height } = r.pieceSize(cellPx);
    const [cols, rows] = [Math.ceil(width / 32), Math.ceil(height / 32)];
    tiled(r, cellPx, 32, cols, rows);
    const mip = r.mip(1)!;
    expect(mip.complete).toBe(true);
    expect(r.mipChangesSince(mip.version)).toEqual([]);

    const edited = withCell(source, 20, 15, 3);
    (source.cells as Uint16Array).set(edited.cells);
    const rect = { col: 20, row: 15, cols: 1, rows: 1 };
    r.invalidate(rect);
    const scene = makeScene(source, { drape: true });
    const box = dirtyBox(sceneGeometry(scene, cellPx), rect, { drape: true, carries: "row", fringe: "none" })!;
    let touched = 0;
    for (let ty = 0; ty < rows; ty++)
      for (let tx = 0; tx < cols; tx++) {
        const touches = box[0] < (tx + 1) * 32 && box[2] > tx * 32 && box[1] < (ty + 1) * 32 && box[3] > ty * 32;
        expect(r.tileIsDirty(cellPx, tx, ty, 32)).toBe(touches);
        if (touches) touched++;
      }
    const before = { ...r.stats };
    const repaired = tiled(r, cellPx, 32, cols, rows);
    expect(r.stats.tilesRepaired - before.tilesRepaired).toBe(touched);
    expect(r.stats.tilesRendered).toBe(before.tilesRendered);
    expect(same(repaired, tiled(new FinishedLookRenderer(source, { drape: true }), cellPx, 32, cols, rows))).toBe(true);

    r.mip(1);
    const mipBox = dirtyBox(sceneGeometry(scene, r.mipCellPx), rect, { drape: true, carries: "row", fringe: "none" });
    expect(r.mipChangesSince(mip.version)).toEqual([mipBox]);
    expect(r.mipChangesSince(-5)).toBeNull();
  });

  it("a filet chart repaints its empty cells when an edit changes the dominant colour", () => {
    const cellPx = 10;
    const cells = new Uint16Array(36).fill(0);
    cells.set([1, 1, 1, 2, 2], 0);
    const source: RenderSource = { ...blockChart(6, 6, "filet"), cells };
    const r = new FinishedLookRenderer(source, {});
    const first = r.tile(cellPx, 0, 0, 128);
    cells.set([2, 2, 2], 6);
    r.invalidate({ col: 0, row: 1, cols: 3, rows: 1 });
    const fresh = new FinishedLookRenderer(source, {}).tile(cellPx, 0, 0, 128);
    expect(same(first, fresh)).toBe(false);
    expect(same(r.tile(cellPx, 0, 0, 128), fresh)).toBe(true);
  });

  it("a new palette array with the same cells keeps the masks and repaints in the new colours", () => {
    const source = blockChart(10, 10, "c2c");
    const r = new FinishedLookRenderer(source, {});
    const before = r.tile(12, 0, 0, 128);
    const palette = source.palette.map((p) => (p.key === 1 ? { ...p, rgb: { r: 20, g: 160, b: 90 } } : p));
    r.setSource({ ...source, palette });
    expect(r.prepare(12, -Infinity)).toBe(true);
    expect(r.hasTile(12, 0, 0, 128)).toBe(false);
    const after = r.tile(12, 0, 0, 128);
    expect(same(before, after)).toBe(false);
    expect(same(after, new FinishedLookRenderer({ ...source, palette }, {}).tile(12, 0, 0, 128))).toBe(true);
    r.setSource(blockChart(11, 10, "c2c"));
    expect(r.prepare(12, -Infinity)).toBe(false);
  });

  it("a new fabric colour repaints the reduced picture on the new fabric", () => {
    const source = { ...blockChart(30, 20, "crossStitch"), fabric: { count: 14, color: { r: 250, g: 250, b: 250 } } };
    const r = new FinishedLookRenderer(source, {});
    const drawn = r.mip(r.mipCellPx)!.image;
    const before = { ...drawn, data: drawn.data.slice() };
    const navy = { ...source, fabric: { count: 14, color: { r: 30, g: 40, b: 90 } } };
    r.setSource(navy);
    const after = r.mip(r.mipCellPx)!.image;
    expect(same(before, after)).toBe(false);
    const fresh = new FinishedLookRenderer(navy, {});
    expect(same(after, fresh.mip(fresh.mipCellPx)!.image)).toBe(true);
  });

  it("the tile cache stays inside its byte budget", () => {
    const r = new FinishedLookRenderer(blockChart(40, 40, "knitStranded"), { tileCacheBytes: 5 * 64 * 64 * 4 });
    for (let ty = 0; ty < 4; ty++) for (let tx = 0; tx < 4; tx++) r.tile(8, tx, ty, 64);
    expect(r.hasTile(8, 3, 3, 64)).toBe(true);
    expect(r.hasTile(8, 0, 0, 64)).toBe(false);
  });
});
