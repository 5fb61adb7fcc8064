import { describe, expect, it } from "vitest";
import { RenderError } from "../errors";
import "../testing/image-data-stub";
import { recordingContext, recordingFactory } from "../testing/recording-context";
import type { AnyCanvas } from "./canvas";
import { defaultCanvasFactory } from "./canvas";
import { CellColorMap, MAP_BAND_PIXELS } from "./cell-color-map";
import { createTileZoomState, drawTiles, tilePixelBudget } from "./draw-tiles";
import { cellsPerTile, tileCells, tileRange, TileStore, zoomKey, type Tile } from "./tile-store";
import { deviceGeometry, halfEdgeY, visibleCells } from "../viewport/geometry";
import { createViewport } from "../viewport/viewport";

const bitmap = (name: string): AnyCanvas => ({ name, width: 1, height: 1 }) as unknown as AnyCanvas;
const tile = (tx: number, ty: number, n: number, pixels = 100, lastUsed = 0): Tile => ({
  tx,
  ty,
  bitmap: bitmap(`${tx},${ty}`),
  cells: { col: tx * n, row: ty * n, cols: n, rows: n },
  dirty: null,
  lastUsed,
  pixels,
});

describe("tile sizes", () => {
  it.each([
    [1, 1, 256],
    [3, 3, 128],
    [2, 8, 64],
    [600, 600, 1],
  ])("cellsPerTile(%d, %d) is %d", (cw, ch, n) => {
    expect(cellsPerTile(cw, ch)).toBe(n);
    expect(n * Math.max(cw, ch) <= 512 || n === 1).toBe(true);
  });

  it("writes zoom keys with four decimals", () => {
    expect(zoomKey(12, 12.000001)).toBe("12.0000x12.0000");
  });

  it("covers a range with tiles and clips tiles to the grid", () => {
    expect(tileRange({ col0: 5, row0: 0, col1: 70, row1: 64 }, 32)).toEqual({ col0: 0, row0: 0, col1: 3, row1: 2 });
    expect(tileRange({ col0: 0, row0: 0, col1: 0, row1: 0 }, 32)).toEqual({ col0: 0, row0: 0, col1: 0, row1: 0 });
    expect(tileCells(2, 1, 32, 70, 40)).toEqual({ col: 64, row: 32, cols: 6, rows: 8 });
  });
});

describe("TileStore", () => {
  it("refuses a tile for a bucket that was never made, naming the key", () => {
    const store = new TileStore();
    expect(() => store.set("3.0000x3.0000", tile(0, 0, 4))).toThrow(
      new RenderError("UNKNOWN_BUCKET", "TileStore: unknown bucket 3.0000x3.0000"),
    );
  });

  it("marks only tiles the rectangle meets, and unions repeated marks", () => {
    const store = new TileStore();
    store.ensureBucket("k", 4);
    store.set("k", tile(0, 0, 4));
    store.set("k", tile(1, 0, 4));
    expect(store.invalidate({ col: 20, row: 20, cols: 3, rows: 3 })).toBe(0);
    expect(store.invalidate({ col: 0, row: 0, cols: 0, rows: 5 })).toBe(0);
    expect(store.invalidate({ col: 1, row: 1, cols: 1, rows: 1 })).toBe(1);
    expect(store.invalidate({ col: 3, row: 2, cols: 3, rows: 1 })).toBe(2);
    expect(store.get("k", 0, 0)?.dirty).toEqual({ col: 1, row: 1, cols: 3, rows: 2 });
    expect(store.get("k", 1, 0)?.dirty).toEqual({ col: 4, row: 2, cols: 2, rows: 1 });
    // a rectangle larger than the bucket's tiles tests the tiles one by one
    expect(store.invalidate({ col: -100, row: -100, cols: 1000, rows: 1000 })).toBe(2);
  });

  it("evicts least recently used tiles but keeps those of the current frame", () => {
    const evicted: AnyCanvas[] = [];
    const store = new TileStore((b) => evicted.push(b));
    store.ensureBucket("k", 4);
    store.set("k", tile(0, 0, 4, 100, 3));
    store.set("k", tile(1, 0, 4, 100, 1));
    store.set("k", tile(2, 0, 4, 100, 5));
    expect(store.evict(150, 5)).toBe(2);
    expect(store.pixelCount).toBe(100);
    expect(store.evict(0, 5)).toBe(0);
    expect(store.tileCount).toBe(1);
    expect(evicted.map((b) => (b as unknown as { name: string }).name)).toEqual(["1,0", "0,0"]);
  });

  it("drops a bucket that is asked for with another tile size", () => {
    const evicted: AnyCanvas[] = [];
    const store = new TileStore((b) => evicted.push(b));
    store.ensureBucket("k", 4);
    store.set("k", tile(0, 0, 4));
    store.set("k", tile(1, 0, 4));
    expect(store.ensureBucket("k", 4).tiles.size).toBe(2);
    expect(store.ensureBucket("k", 8).tiles.size).toBe(0);
    expect(evicted).toHaveLength(2);
    expect(store.pixelCount).toBe(0);
  });

  it("replacing a tile with its own bitmap does not evict it", () => {
    const evicted: AnyCanvas[] = [];
    const store = new TileStore((b) => evicted.push(b));
    store.ensureBucket("k", 4);
    const t = tile(0, 0, 4, 50);
    store.set("k", t);
    store.set("k", { ...t, pixels: 60 });
    expect(evicted).toHaveLength(0);
    expect(store.pixelCount).toBe(60);
  });
});

describe("CellColorMap", () => {
  it("doubles pixels along a staggered axis and shifts odd lines by one", () => {
    const map = new CellColorMap(recordingFactory(), 0, 0, 3, 2, "rows");
    expect([map.pixelWidth, map.pixelHeight]).toEqual([7, 2]);
    expect(map.pixelOf(0, 1)).toEqual({ x: 1, y: 1 });
    const columns = new CellColorMap(recordingFactory(), 10, 4, 3, 2, "columns");
    expect([columns.pixelWidth, columns.pixelHeight]).toEqual([3, 5]);
    expect(columns.pixelOf(11, 4)).toEqual({ x: 1, y: 1 });
  });

  it.each([
    ["plain", "none", 1],
    ["staggered columns", "columns", 2],
  ] as const)(
    "holds a large %s map in bands made as their rows are filled, drawn edge to edge",
    (_name, offset, sy) => {
      const factory = recordingFactory();
      const map = new CellColorMap(factory, 0, 0, 2000, 2000, offset);
      expect(factory.made).toHaveLength(0);
      const lut = new Uint32Array([0, 0xff0000ff]);
      map.fillFromCells(new Uint16Array(2000 * 2000).fill(1), 2000, lut, 0, { col: 0, row: 0, cols: 2000, rows: 40 });
      expect(map.bandRows * map.pixelWidth).toBeLessThanOrEqual(MAP_BAND_PIXELS);
      expect(map.bandsMade).toBe(Math.ceil((40 * sy + sy - 1) / map.bandRows));
      map.fillFromCells(new Uint16Array(2000 * 2000).fill(1), 2000, lut, 0);
      expect(map.bandsMade).toBe(Math.ceil(map.pixelHeight / map.bandRows));
      expect(factory.made.every((m) => m.width * m.height <= MAP_BAND_PIXELS)).toBe(true);

      const g = deviceGeometry(createViewport(800, 800, 1, 0.37), {
        cols: 2000,
        rows: 2000,
        cellAspect: 1,
        ...(offset === "none" ? {} : { offset }),
      });
      const { ctx, named } = recordingContext();
      map.draw(ctx, g, visibleCells(g), true);
      const spans = named("drawImage").map((c) => [c.args[6] as number, (c.args[6] as number) + (c.args[8] as number)]);
      expect(spans).toHaveLength(map.bandsMade);
      for (let i = 1; i < spans.length; i++) expect(spans[i][0]).toBe(spans[i - 1][1]);
      expect([spans[0][0], spans[spans.length - 1][1]]).toEqual([halfEdgeY(g, 0), halfEdgeY(g, 4000 + sy - 1)]);
    },
  );
});

describe("canvas services", () => {
  it("says so when the platform has no canvas", () => {
    expect(() => defaultCanvasFactory.create(0, 0)).toThrow(
      "@marrowlace/render: no canvas implementation available; pass a canvasFactory",
    );
  });
});

describe("tile frames", () => {
  const g20 = { cols: 2000, rows: 2000, cellAspect: 1 };

  function frame(store: TileStore, state = createTileZoomState(), zoom = 20, frameNo = 1, clock = { t: 0 }) {
    const vp = createViewport(1920, 1080, 1, zoom);
    const geometry = deviceGeometry(vp, g20);
    const factory = recordingFactory();
    const recording = recordingContext();
    return {
      factory,
      recording,
      result: drawTiles({
        ctx: recording.ctx,
        geometry,
        range: visibleCells(geometry),
        store,
        state,
        factory,
        frame: frameNo,
        frameStart: clock.t,
        now: () => (clock.t += 1),
        frameBudgetMs: 8,
        zoomSettleMs: 120,
        paint: () => 0,
        overview: () => null,
      }),
    };
  }

  it("renders new tiles only in the first 0.75 of the budget, at least one", () => {
    const store = new TileStore();
    const { result, factory } = frame(store);
    // the clock ticks 1 ms per question: tiles rendered while it reads below 6 ms
    expect(result.rendered).toBe(6);
    // a tile is at most 512 device pixels on a side
    expect(factory.made.every((s) => s.width <= 512 && s.height <= 512)).toBe(true);
    expect(store.pixelCount).toBe(factory.made.reduce((n, s) => n + s.width * s.height, 0));
    expect(result.pending).toBeGreaterThan(0);
    expect(result.level).toBe("tiles");
  });

  it("shows the settled zoom scaled for a moment after a zoom change", () => {
    const store = new TileStore();
    const state = createTileZoomState();
    let n = 1;
    while (frame(store, state, 20, n++).result.pending > 0);
    expect(state.settledKey).toBe(zoomKey(20, 20));
    const { result } = frame(store, state, 25, n++, { t: 1000 });
    expect(result.level).toBe("scaled");
    expect(result.wakeAfterMs).toBe(121);
  });

  it("once the moment has passed, draws the settled zoom scaled only inside each pending tile, with bilinear smoothing", () => {
    const store = new TileStore();
    const state = createTileZoomState();
    let n = 1;
    while (frame(store, state, 20, n++).result.pending > 0);
    expect(frame(store, state, 25, n++, { t: 1000 }).result.level).toBe("scaled");
    const { result, recording } = frame(store, state, 25, n++, { t: 1200 });
    expect([result.level, result.rendered]).toEqual(["tiles", 6]);
    // one clip per pending tile, each at most a tile of 16 cells of 25 pixels
    const clips = recording.named("rect");
    expect(clips.length).toBe(result.pending);
    expect(clips.every((c) => (c.args[2] as number) <= 400 && (c.args[3] as number) <= 400)).toBe(true);
    expect(recording.named("save").length).toBe(recording.named("restore").length);
    const scaled = recording.named("drawImage").filter((c) => c.args.length === 5);
    expect(scaled.length).toBeGreaterThanOrEqual(result.pending);
    expect(recording.ctx.imageSmoothingQuality).toBe("low");
  });

  it("keeps tile memory within a quarter of the cache budget after eviction", () => {
    const budget = tilePixelBudget(100_663_296);
    expect(budget).toBe(25_165_824);
    const store = new TileStore();
    const state = createTileZoomState();
    let n = 1;
    for (const zoom of [20, 9, 33, 4.5, 61]) {
      for (let i = 0; i < 40; i++) {
        frame(store, state, zoom, n, { t: n * 1000 });
        store.evict(budget, n);
        expect(store.pixelCount).toBeLessThanOrEqual(budget);
        n++;
      }
    }
    // one 1920 × 1080 view never needs more than its tiles plus a ring of partly visible ones
    expect(store.pixelCount).toBeLessThanOrEqual((1920 + 1024) * (1080 + 1024));
  });
});
