import { describe, expect, it } from "vitest";
import { buildPaletteLut } from "../source/palette-lut";
import { DISPLAY_SETTINGS_DEFAULTS, type DisplaySettings } from "../source/settings";
import { deriveThemePaints, RENDER_THEME_DEFAULTS, type RenderTheme } from "../source/theme";
import type { RenderSource } from "../source/types";
import { recordingContext, recordingFactory } from "../testing/recording-context";
import { deviceGeometry, visibleCells } from "../viewport/geometry";
import { createViewport } from "../viewport/viewport";
import { AccentOutlines } from "./accent-outline";
import type { OverlayFrame } from "./context";
import { diagonalCells, diagonalOf } from "./diagonals";
import { drawOverlays } from "./draw-overlays";
import { OverlayLayers } from "./mask-layers";
import { flashPhase } from "./masks";
import { selectionOutline } from "./selection";
import { SpotlightJoins } from "./spotlight-joins";
import { emptyOverlayState, type OverlayState } from "./types";

function chart(cols: number, rows: number, fill: (col: number, row: number) => number): RenderSource {
  const cells = new Uint16Array(cols * rows);
  for (let r = 0; r < rows; r++) for (let c = 0; c < cols; c++) cells[r * cols + c] = fill(c, r);
  return {
    grid: { cols, rows, cellAspect: 1 },
    cells,
    palette: [
      { key: 1, rgb: { r: 0, g: 0, b: 0 }, symbolId: "", abbrev: "" },
      { key: 2, rgb: { r: 250, g: 215, b: 230 }, symbolId: "", abbrev: "" },
    ],
  };
}

interface FrameSetup {
  readonly source?: RenderSource;
  readonly zoom?: number;
  readonly dpr?: number;
  readonly overlays?: Partial<OverlayState>;
  readonly theme?: Partial<RenderTheme>;
  readonly display?: Partial<DisplaySettings>;
  readonly joins?: SpotlightJoins | null;
}

/** One overlay frame on a recording context: the calls it made and the wake-ups it asked for. */
function drawFrame(setup: FrameSetup = {}) {
  const source = setup.source ?? chart(20, 20, () => 2);
  const { ctx, calls, named } = recordingContext();
  const vp = createViewport(400, 400, setup.dpr ?? 1, setup.zoom ?? 20);
  const g = deviceGeometry(vp, source.grid);
  const theme = { ...RENDER_THEME_DEFAULTS, ...setup.theme };
  const wakes: number[] = [];
  const f: OverlayFrame = {
    ctx,
    g,
    range: visibleCells(g),
    source,
    lut: buildPaletteLut(source.palette),
    theme,
    paints: deriveThemePaints(theme),
    display: { ...DISPLAY_SETTINGS_DEFAULTS, ...setup.display },
    now: 1000,
    factory: recordingFactory(),
    overlays: { ...emptyOverlayState(), ...setup.overlays },
    layers: new OverlayLayers(recordingFactory()),
    outlines: new AccentOutlines(),
    cellsVersion: 1,
    joins: setup.joins ?? null,
    wake: (ms) => wakes.push(ms),
  };
  drawOverlays(f);
  return { f, calls, named, wakes };
}

describe("diagonals", () => {
  it("numbers diagonals from the start corner and lists their cells from the start side", () => {
    expect(diagonalOf(3, 2, 4, 3, "bottomRight")).toBe(1);
    expect(diagonalOf(0, 0, 4, 3, "bottomRight")).toBe(6);
    expect(diagonalCells(1, 4, 3, "bottomRight")).toEqual([{ col: 3, row: 2 }]);
    expect(diagonalCells(6, 4, 3, "bottomRight")).toEqual([{ col: 0, row: 0 }]);
    expect(diagonalCells(3, 4, 3, "topLeft")).toEqual([
      { col: 2, row: 0 },
      { col: 1, row: 1 },
      { col: 0, row: 2 },
    ]);
    expect(diagonalCells(0, 4, 3, "topLeft")).toEqual([]);
    expect(diagonalCells(7, 4, 3, "topLeft")).toEqual([]);
  });

  it("limits a diagonal to a range of cells", () => {
    const within = { col0: 1, row0: 0, col1: 3, row1: 2 };
    expect(diagonalCells(3, 4, 3, "topLeft", within)).toEqual([
      { col: 2, row: 0 },
      { col: 1, row: 1 },
    ]);
  });
});

describe("spotlight joins", () => {
  const key = 1;
  it("finds corners where the colour meets itself only diagonally, and recounts only around an edit", () => {
    // 1 0 0
    // 0 1 0
    // 0 0 0
    const cells = Uint16Array.of(1, 0, 0, 0, 1, 0, 0, 0, 0);
    const joins = new SpotlightJoins(cells, 3, 3, key);
    expect([...joins.joins.values()]).toEqual([{ col: 1, row: 1 }]);
    cells[1] = 1; // now the pair also touches across an edge
    joins.update({ col: 1, row: 0, cols: 1, rows: 1 });
    expect(joins.count).toBe(0);
    cells[8] = 1;
    joins.update({ col: 2, row: 2, cols: 1, rows: 1 });
    expect([...joins.joins.values()]).toEqual([{ col: 2, row: 2 }]);
  });

  it.each([
    [0, 3, 3],
    [1, 1, 3],
  ])("counts nothing for key %d on a %d × %d grid", (k, cols, rows) => {
    expect(new SpotlightJoins(new Uint16Array(cols * rows).fill(1), cols, rows, k).count).toBe(0);
  });

  it("draws no joins when cells are 8 device pixels (radius 1.12 < 1.25) and draws them at 10", () => {
    const source = chart(4, 4, (c, r) => ((c + r) % 2 === 0 ? 1 : 2));
    const joins = new SpotlightJoins(source.cells, 4, 4, 1);
    expect(drawFrame({ source, zoom: 8, joins }).named("arc")).toHaveLength(0);
    expect(drawFrame({ source, zoom: 10, joins }).named("arc")).toHaveLength(joins.count);
  });
});

describe("flash timing", () => {
  const flash = { key: 1, start: 0, times: 2, period: 700 };
  it.each([
    [0, true, 350],
    [349, true, 1],
    [350, false, 350],
    [700, true, 350],
    [1049, true, 1],
    [1050, false, 350],
    [1399, false, 1],
  ])("at %d ms the mask shows: %s, next wake-up after %d ms", (now, visible, wake) => {
    expect(flashPhase(flash, now, false)).toEqual({ ended: false, visible, wakeAfterMs: wake });
  });

  it("ends at 1400 ms and with reduced motion stays on until then", () => {
    expect(flashPhase(flash, 1400, false).ended).toBe(true);
    expect(flashPhase(flash, 400, true)).toEqual({ ended: false, visible: true, wakeAfterMs: 1000 });
  });
});

describe("accent outlines", () => {
  it.each([
    ["black rows", () => 1, 1],
    ["pastel rows", () => 2, 0],
  ])("the current-row frame over %s has %s white outline(s)", (_, fill, outlines) => {
    const source = chart(10, 10, fill);
    const { calls } = drawFrame({ source, overlays: { progress: { unit: "rows", done: new Set(), current: 4 } } });
    const fills = calls.filter((c) => c.name === "fill");
    expect(fills.filter((c) => c.fillStyle === "#ffffff")).toHaveLength(outlines);
    expect(fills.filter((c) => c.fillStyle === "#000000")).toHaveLength(1);
  });

  it("answers from its cache until the cells version changes, and starts over past 256 answers", () => {
    const outlines = new AccentOutlines();
    let asked = 0;
    const around = () => {
      asked++;
      return [{ r: 0, g: 0, b: 0 }];
    };
    const black = { r: 0, g: 0, b: 0 };
    expect(outlines.needs(black, "row:1", 1, 20, around)).toBe(true);
    outlines.needs(black, "row:1", 1, 20, around);
    outlines.needs(black, "row:1", 2, 20, around);
    expect(asked).toBe(2);
    for (let i = 0; i < 300; i++) outlines.needs(black, `row:${i}`, 3, 20, around);
    expect(outlines.size).toBeLessThanOrEqual(256);
    expect(outlines.needs(null, "row:1", 1, 20, around)).toBe(true);
  });
});

describe("overlay drawing", () => {
  it.each([
    [3, 1, 5],
    [1, 1, 0],
    [8, 1, 1],
  ])("corner-to-corner guides at %d CSS pixels a cell (ratio %d) step every %d diagonals", (zoom, dpr, step) => {
    const source = chart(40, 40, () => 2);
    const { calls } = drawFrame({
      source,
      zoom,
      dpr,
      overlays: { c2c: { startCorner: "bottomRight", showDiagonals: true, highlightHover: false, current: null } },
    });
    const strokes = calls.filter((c) => c.name === "stroke");
    const lines = calls.filter((c) => c.name === "moveTo").length;
    if (step === 0) expect(strokes).toHaveLength(0);
    else expect(lines).toBe(Math.floor(79 / step));
  });

  it("drops backstitch lines below 3 device pixels a cell while the preview and the snap point remain", () => {
    const base = chart(20, 20, () => 2);
    const source: RenderSource = {
      ...base,
      backstitch: { size: 1, lines: () => [{ x0: 0, y0: 0, x1: 4, y1: 4, key: 1 }] },
    };
    const overlays = { backstitchPreview: { x0: 0, y0: 0, x1: 2, y1: 0, key: 0 }, latticeSnap: { x: 2, y: 2 } };
    const at = (zoom: number) =>
      drawFrame({ source, zoom, overlays })
        .calls.filter((c) => c.name === "stroke")
        .map((c) => c.strokeStyle);
    expect(at(2)).toEqual(["#000000", "#ffffff"]);
    expect(at(10)).toEqual(["#000000", "#000000", "#ffffff"]);
  });

  it("adds a 12-pixel marker square to a 1 × 1 ghost at 4 CSS pixels a cell", () => {
    const { calls } = drawFrame({
      zoom: 4,
      overlays: { ghost: { key: 1, rects: [{ col: 2, row: 2, cols: 1, rows: 1 }] } },
    });
    const frames = calls.filter((c) => c.name === "fill" && c.fillStyle === "#000000" && c.globalAlpha === 1);
    expect(frames).toHaveLength(2);
    const rects = calls.filter((c) => c.name === "rect" && c.args[2] === 14);
    expect(rects.length).toBeGreaterThan(0);
  });

  it("draws a reference picture turned once into a 10 × 4 cell box 4 × 10 cells before turning", () => {
    const image = {} as CanvasImageSource;
    const { named } = drawFrame({
      zoom: 10,
      overlays: { referenceImages: [{ image, x: 1, y: 1, w: 10, h: 4, opacity: 2, quarterTurns: 1, flipX: true }] },
    });
    expect(named("drawImage")[0].args.slice(1)).toEqual([-20, -50, 40, 100]);
    expect(named("drawImage")[0].globalAlpha).toBe(1);
    expect(named("rotate")[0].args[0]).toBeCloseTo(Math.PI / 2);
    expect(named("scale")[0].args).toEqual([-1, 1]);
  });

  it("marches the ants one step per 90 ms and wakes for the next step; reduced motion keeps them still", () => {
    const overlays = { selection: { bounds: { col: 2, row: 2, cols: 3, rows: 2 } } };
    const moving = drawFrame({ overlays });
    expect(moving.wakes).toEqual([90 - (1000 % 90) + 1]);
    const still = drawFrame({ overlays, display: { reducedMotion: true } });
    expect(still.wakes).toEqual([]);
  });

  it("outlines a shaped selection along the edges between selected and unselected cells, merged into runs", () => {
    // an L: (0,0) (0,1) (1,1)
    const selection = { bounds: { col: 0, row: 0, cols: 2, rows: 2 }, mask: Uint8Array.of(1, 0, 1, 1) };
    const { f } = drawFrame({});
    const runs = selectionOutline(f, selection);
    // top of (0,0), top of (1,1), bottom of both; left of both, right of (0,0), right of (1,1)
    expect(runs).toHaveLength(6);
    // the bottom edge of both cells is one run, centred on the one-pixel band at y = 40
    expect(runs).toContainEqual([0, 40.5, 40, 40.5]);
  });
});
