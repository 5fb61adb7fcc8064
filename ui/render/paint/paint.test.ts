import type { FractionalCell } from "../../base/vocabulary";
import { describe, expect, it } from "vitest";
import { buildPaletteLut } from "../source/palette-lut";
import type { RenderPaletteEntry } from "../source/types";
import { paintSettings } from "../testing/paint-settings";
import { recordingContext, recordingFactory } from "../testing/recording-context";
import { fractionalPieces } from "./fractional";
import { paintCells, type CellPaintSettings } from "./paint-cells";
import { SpriteAtlas } from "./sprite-atlas";
import { stitchStyleFor } from "./style";
import { symbolLabel } from "./symbol-draw";
import { SymbolPathCache } from "./symbol-path-cache";
import type { CellSource, PaintTarget } from "./target";

const entry = (
  key: number,
  rgb: [number, number, number],
  extra: Partial<RenderPaletteEntry> = {},
): RenderPaletteEntry => ({
  key,
  rgb: { r: rgb[0], g: rgb[1], b: rgb[2] },
  symbolId: "",
  abbrev: "",
  ...extra,
});

const settings = paintSettings;

function paint(
  cells: number[],
  cols: number,
  cell: number,
  palette: RenderPaletteEntry[],
  s: CellPaintSettings,
  extra: Partial<CellSource> = {},
) {
  const rec = recordingContext();
  const target: PaintTarget = {
    ctx: rec.ctx,
    cw: cell,
    ch: cell,
    originCol: 0,
    originRow: 0,
    shiftX: 0,
    shiftY: 0,
    offset: "none",
  };
  const source: CellSource = {
    cells: Uint16Array.from(cells),
    cols,
    rows: cells.length / cols,
    fractional: null,
    noStitch: null,
    ...extra,
  };
  // a path factory that works without a platform path object
  const symbols = new SymbolPathCache(
    { getPath: (id) => (id === "known" ? { d: "M0 0H1V1Z", viewBox: 100 } : null) },
    () => ({}) as Path2D,
  );
  const counts = paintCells(target, source, buildPaletteLut(palette), { col: 0, row: 0, cols, rows: source.rows }, s, {
    symbols,
  });
  return { ...rec, counts };
}

describe("blocks", () => {
  it("merges runs of equal keys and skips empty cells", () => {
    const { named, counts } = paint([3, 3, 3, 0, 3], 5, 10, [entry(3, [200, 0, 0])], settings());
    expect(named("fillRect").map((c) => c.args)).toEqual([
      [0, 0, 30, 10],
      [40, 0, 10, 10],
    ]);
    expect(counts.fills).toBe(2);
  });

  it("splits a variegated cell into at most as many bands as it has pixels", () => {
    const bands = [
      { r: 255, g: 0, b: 0 },
      { r: 0, g: 255, b: 0 },
      { r: 0, g: 0, b: 255 },
    ];
    const { named } = paint([1], 1, 2, [entry(1, [9, 9, 9], { variegated: bands })], settings());
    expect(named("fillRect").map((c) => [c.args, c.fillStyle])).toEqual([
      [[0, 0, 1, 2], "#ff0000"],
      [[1, 0, 1, 2], "#00ff00"],
    ]);
  });

  it("rotates band order by column and row so neighbours differ", () => {
    const bands = [
      { r: 255, g: 0, b: 0 },
      { r: 0, g: 255, b: 0 },
    ];
    const { named } = paint([1, 1], 2, 4, [entry(1, [9, 9, 9], { variegated: bands })], settings());
    expect(named("fillRect").map((c) => c.fillStyle)).toEqual(["#ff0000", "#00ff00", "#00ff00", "#ff0000"]);
  });
});

describe("symbols", () => {
  it("drops the block under symbols once they show, and keeps it while they are too small", () => {
    const palette = [entry(1, [40, 40, 200], { symbolId: "known" })];
    const shown = paint([1], 1, 12, palette, settings({ mode: "symbols", showSymbols: true }));
    expect(shown.named("fillRect")).toHaveLength(0);
    expect(shown.named("fill")).toHaveLength(1);
    const small = paint([1], 1, 8, palette, settings({ mode: "symbols", showSymbols: false }));
    expect(small.named("fillRect")).toHaveLength(1);
    expect(small.named("fill")).toHaveLength(0);
  });

  it.each([
    [{ abbrev: "", symbolId: "" }, "?"],
    [{ abbrev: "ABCD", symbolId: "" }, "ABC"],
    [{ abbrev: "  ", symbolId: "" }, "?"],
    [{ abbrev: "", symbolId: "unknown-id" }, "unk"],
  ])("labels %o as %s", (e, want) => {
    expect(symbolLabel(e)).toBe(want);
    const { named } = paint(
      [1],
      1,
      20,
      [entry(1, [9, 9, 9], e)],
      settings({ mode: "blocksSymbols", showSymbols: true }),
    );
    expect(named("fillText")[0].args[0]).toBe(want);
  });

  it("outlines coloured symbols that contrast poorly with the backdrop", () => {
    const palette = [entry(1, [255, 235, 59], { symbolId: "known" }), entry(2, [0, 0, 128], { symbolId: "known" })];
    const { named } = paint([1, 2], 2, 20, palette, settings({ mode: "coloredSymbols", showSymbols: true }));
    const strokes = named("stroke");
    expect(strokes).toHaveLength(1);
    expect(strokes[0].strokeStyle).toBe("#000000");
    expect(named("fill").map((c) => c.fillStyle)).toEqual(["#ffeb3b", "#000080"]);
  });

  it("draws a symbol in place when its sprite is wider than the atlas", () => {
    const atlas = new SpriteAtlas(16, recordingFactory());
    expect(atlas.get("x", 17, 4, () => {})).toBeNull();
    expect(atlas.get("y", 0, 4, () => {})).toBeNull();
    const rec = recordingContext();
    const symbols = new SymbolPathCache({ getPath: () => ({ d: "M0 0Z", viewBox: 100 }) }, () => ({}) as Path2D);
    const target: PaintTarget = {
      ctx: rec.ctx,
      cw: 20,
      ch: 20,
      originCol: 0,
      originRow: 0,
      shiftX: 0,
      shiftY: 0,
      offset: "none",
    };
    const source: CellSource = { cells: Uint16Array.of(1), cols: 1, rows: 1, fractional: null, noStitch: null };
    const s = settings({ mode: "blocksSymbols", showSymbols: true });
    const lut = buildPaletteLut([entry(1, [9, 9, 9], { symbolId: "a" })]);
    const counts = paintCells(target, source, lut, { col: 0, row: 0, cols: 1, rows: 1 }, s, { symbols, atlas });
    expect(counts.sprites).toBe(0);
    expect(rec.named("drawImage")).toHaveLength(0);
    expect(rec.named("fill")).toHaveLength(1);
  });
});

describe("symbol path cache", () => {
  it("parses each id once, remembers failures and forgets all with a new provider", () => {
    const asked: string[] = [];
    const parsed: string[] = [];
    const provider = {
      getPath: (id: string) => (asked.push(id), id === "bad" || id === "ok" ? { d: id, viewBox: 100 } : null),
    };
    const cache = new SymbolPathCache(provider, (d) => (parsed.push(d), d === "ok" ? ({} as Path2D) : null));
    for (let i = 0; i < 3; i++) {
      expect(cache.path("ok")).not.toBeNull();
      expect(cache.path("bad")).toBeNull();
      expect(cache.path("missing")).toBeNull();
    }
    expect(asked).toEqual(["ok", "bad", "missing"]);
    expect(parsed).toEqual(["ok", "bad"]);
    cache.setProvider(null);
    expect(cache.path("ok")).toBeNull();
  });
});

describe("sprite atlas", () => {
  it("packs sprites on shelves of equal height and starts over when full", () => {
    const atlas = new SpriteAtlas(20, recordingFactory());
    const a = atlas.get("a", 8, 5, () => {});
    const b = atlas.get("b", 8, 5, () => {});
    const c = atlas.get("c", 4, 6, () => {});
    expect([a, b, c].map((s) => s && [s.x, s.y])).toEqual([
      [0, 0],
      [9, 0],
      [0, 6],
    ]);
    expect(atlas.get("a", 8, 5, () => {})).toBe(a);
    atlas.get("d", 4, 7, () => {});
    expect(atlas.resets).toBe(0);
    atlas.get("e", 4, 9, () => {});
    expect(atlas.resets).toBe(1);
    expect(atlas.count).toBe(1);
  });

  it("makes its pages one at a time as the earlier ones fill, and starts over only when every page is full", () => {
    const factory = recordingFactory();
    const atlas = new SpriteAtlas(32, factory, 16);
    expect([atlas.maxPages, factory.made.length]).toEqual([4, 0]);
    const placed = ["a", "b", "c", "d", "e"].map((k) => atlas.get(k, 15, 15, () => {}));
    expect(factory.made).toEqual([0, 1, 2, 3].map(() => ({ width: 16, height: 16 })));
    expect(new Set(placed.slice(0, 4).map((s) => s?.canvas)).size).toBe(4);
    expect([atlas.resets, atlas.count, atlas.pixels]).toEqual([1, 1, 4 * 16 * 16]);
    expect(placed[4]?.canvas).toBe(placed[0]?.canvas);
  });
});

describe("part stitches", () => {
  const cell = (halves: [number, number], quarters: [number, number, number, number]): FractionalCell => ({
    halves,
    quarters,
  });

  it("turns half 0 toward the bottom-left when the top-right quarter holds a stitch", () => {
    const [half, quarter] = fractionalPieces(cell([5, 0], [0, 6, 0, 0]));
    expect(half).toMatchObject({ kind: "half", slot: 0, points: [0, 0, 1, 1, 0, 1], line: [0, 0, 1, 1] });
    expect(quarter).toMatchObject({ kind: "quarter", slot: 1, line: [1, 0, 0.5, 0.5] });
    expect(fractionalPieces(cell([5, 0], [0, 0, 0, 0]))[0].points).toEqual([0, 0, 1, 1, 1, 0]);
    expect(fractionalPieces(cell([0, 5], [0, 0, 0, 0]))[0].points).toEqual([0, 1, 1, 0, 0, 0]);
    expect(fractionalPieces(cell([0, 5], [7, 0, 0, 0]))[0].points).toEqual([0, 1, 1, 0, 1, 1]);
  });

  it("paints part stitches after the cells and counts the cells that have them", () => {
    const view = {
      size: 1,
      get: (i: number) => (i === 1 ? cell([2, 0], [0, 0, 0, 0]) : undefined),
      entries: () => [[1, cell([2, 0], [0, 0, 0, 0])] as const],
    };
    const { named, counts } = paint([1, 0], 2, 10, [entry(1, [200, 0, 0]), entry(2, [0, 0, 200])], settings(), {
      fractional: view,
    });
    expect(counts.fractional).toBe(1);
    expect(named("fill").map((c) => c.fillStyle)).toEqual(["#0000c8"]);
  });
});

describe("no-stitch marks", () => {
  it("puts no edge strip along the chart's outer edge", () => {
    const marks = { mask: Uint8Array.of(1, 0), under: Uint16Array.of(1, 0) };
    const paintNo = { showUnder: true, fill: null, wash: null, hatch: null, edge: "#ff00ff" };
    const { calls } = paint([0, 1], 2, 20, [entry(1, [0, 200, 0])], settings({ noStitch: paintNo }), {
      noStitch: marks,
    });
    const strips = calls.filter((c) => c.name === "fillRect" && c.fillStyle === "#ff00ff").map((c) => c.args);
    // edge width max(1.5, 20 × 0.12) = 2.4: half on each side of the boundary at x = 20
    expect(strips).toEqual([
      [18.8, 0, 1.2, 20],
      [20, 0, 1.2, 20],
    ]);
    const under = calls.filter((c) => c.name === "fillRect" && c.fillStyle === "#00c800").map((c) => c.args);
    expect(under).toContainEqual([0, 0, 20, 20]);
  });
});

describe("stitch styles", () => {
  it.each([
    [undefined, "cross"],
    ["c2c", "c2c"],
    ["knitIntarsia", "knit"],
    ["diamondPainting", "drill"],
    ["beadPeyote", "bead"],
    ["beadBrick", "beadUpright"],
    ["weaving", "weave"],
    ["tunisian", "crochet"],
  ] as const)("%s draws %s", (craft, style) => {
    expect(stitchStyleFor(craft)).toBe(style);
  });
});
