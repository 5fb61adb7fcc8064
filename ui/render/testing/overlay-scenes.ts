// Overlay scenes for the golden images: a live renderer on a page canvas,
// drawn one frame at a time on a fake clock so animations are exact.
import { ChartRenderer } from "../renderer/chart-renderer";
import { librarySymbolProvider } from "../symbols/provider";
import { RENDER_THEME_DEFAULTS } from "../source/theme";
import type { RenderPaletteEntry, RenderSource } from "../source/types";
import type { FrameScheduler } from "../tiles/canvas";
import { createViewport } from "../viewport/viewport";

const hex = (h: string) => ({
  r: parseInt(h.slice(1, 3), 16),
  g: parseInt(h.slice(3, 5), 16),
  b: parseInt(h.slice(5, 7), 16),
});
const entry = (key: number, h: string, symbolId: string): RenderPaletteEntry => ({
  key,
  rgb: hex(h),
  symbolId,
  abbrev: "",
});

const PALETTE = [
  entry(1, "#1b2a6b", "circle-filled"),
  entry(2, "#ffeb3b", "star-five"),
  entry(3, "#c62828", "triangle-up-filled"),
  entry(4, "#f8bbd0", "dot-small"),
  entry(5, "#111111", "square-hollow"),
];

/** A 24 × 16 chart of stripes and a checkered patch (diagonal-only joins of key 3). */
function overlayChart(): RenderSource {
  const cols = 24;
  const rows = 16;
  const cells = new Uint16Array(cols * rows);
  for (let r = 0; r < rows; r++) {
    for (let c = 0; c < cols; c++) {
      const patch = c >= 14 && c < 20 && r >= 3 && r < 9;
      cells[r * cols + c] = patch
        ? (c + r) % 2
          ? 3
          : 4
        : r === 12
          ? 5
          : 1 + ((Math.floor(c / 4) + Math.floor(r / 3)) % 2);
    }
  }
  const lines = [
    { x0: 2, y0: 2, x1: 10, y1: 10, key: 3 },
    { x0: 10, y0: 10, x1: 18, y1: 4, key: 3 },
  ];
  return {
    grid: { cols, rows, cellAspect: 1 },
    cells,
    palette: PALETTE,
    craft: "c2c",
    backstitch: { size: lines.length, lines: () => lines },
  };
}

/** A scheduler whose clock the scene sets; frames are drawn by calling `render` directly. */
function stillClock(): FrameScheduler & { t: number } {
  const clock = {
    t: 0,
    requestFrame: () => 0,
    cancelFrame: () => {},
    setTimer: () => 0,
    clearTimer: () => {},
    now: () => clock.t,
  };
  return clock;
}

function sceneRenderer(
  zoom = 16,
  configure: (r: ChartRenderer, clock: { t: number }) => void = () => {},
): { canvas: HTMLCanvasElement; renderer: ChartRenderer; clock: { t: number } } {
  const canvas = document.createElement("canvas");
  const clock = stillClock();
  const source = overlayChart();
  const width = Math.ceil(source.grid.cols * zoom + 80);
  const height = Math.ceil(source.grid.rows * zoom + 80);
  canvas.width = width;
  canvas.height = height;
  const renderer = new ChartRenderer({
    canvas,
    scheduler: clock,
    source,
    theme: RENDER_THEME_DEFAULTS,
    mode: "blocks",
    symbols: librarySymbolProvider,
    viewport: { ...createViewport(width, height, 1, zoom), originX: 40, originY: 40 },
    getClientRect: () => ({ left: 0, top: 0, width, height }),
  });
  configure(renderer, clock);
  return { canvas, renderer, clock };
}

/** One frame at a clock time. */
function frameAt(t: number, configure: (r: ChartRenderer) => void, zoom?: number): HTMLCanvasElement {
  const { canvas, renderer, clock } = sceneRenderer(zoom);
  configure(renderer);
  clock.t = t;
  renderer.render(t);
  renderer.destroy();
  return canvas;
}

/** An L-shaped selection with a notch: ants on every edge between selected and unselected cells. */
const shapedSelection = () => {
  const bounds = { col: 2, row: 2, cols: 8, rows: 6 };
  const mask = new Uint8Array(bounds.cols * bounds.rows);
  for (let r = 0; r < bounds.rows; r++)
    for (let c = 0; c < bounds.cols; c++)
      mask[r * bounds.cols + c] = c < 3 || r >= 4 ? (c === 1 && r === 1 ? 0 : 1) : 0;
  return { bounds, mask };
};

const FLASH_TIMES = [100, 400, 800, 1100, 1400] as const;

export const OVERLAY_SCENES: Record<string, () => HTMLCanvasElement> = {
  // the ants one step (90 ms) apart: the dashes move by one pixel
  "overlay-ants-0ms": () => frameAt(0, (r) => r.setSelection(shapedSelection())),
  "overlay-ants-270ms": () => frameAt(270, (r) => r.setSelection(shapedSelection())),
  "overlay-c2c-guides": () =>
    frameAt(
      0,
      (r) => {
        r.setC2C({ startCorner: "bottomLeft", showDiagonals: true, highlightHover: true, current: 9 });
        r.setHover({ col: 18, row: 5 });
      },
      9,
    ),
  "overlay-c2c-every-fifth": () =>
    frameAt(
      0,
      (r) => r.setC2C({ startCorner: "bottomRight", showDiagonals: true, highlightHover: false, current: null }),
      4,
    ),
  "overlay-ghost": () =>
    frameAt(
      0,
      (r) => {
        r.setGhost({
          key: 3,
          mode: "contact",
          groups: [{ key: 4, cells: [5 * 24 + 3, 5 * 24 + 4, 6 * 24 + 4] }],
          rects: [
            { col: 10, row: 9, cols: 1, rows: 1 },
            { col: 3, row: 8, cols: 4, rows: 3 },
          ],
        });
      },
      8,
    ),
  ...Object.fromEntries(
    FLASH_TIMES.map((t) => [
      `overlay-flash-${t}ms`,
      () =>
        frameAt(t, (r) => {
          r.flashColor(1, { times: 2, periodMs: 700 });
        }),
    ]),
  ),
  "overlay-progress-review": () =>
    frameAt(0, (r) => {
      r.setProgress({ unit: "rows", done: new Set([0, 1, 2, 3, 5]), current: 12 });
      r.setLineHighlight({ col: 20 });
      r.setReview({
        cells: [9 * 24 + 3, 9 * 24 + 4],
        flagged: [10 * 24 + 6],
        focus: { col: 6, row: 10, cols: 1, rows: 1 },
      });
      r.setCellCursor({ col: 1, row: 14 });
      r.setInsertionPreview({ kind: "column", at: 12 });
    }),
  "overlay-spotlight-backstitch": () =>
    frameAt(0, (r) => {
      r.setSpotlight({ key: 3 });
      r.setBackstitchPreview({ x0: 30, y0: 4, x1: 40, y1: 14, key: 0 });
      r.setLatticeSnap({ x: 40, y: 14 });
    }),
  "overlay-frames-tags-margins": () =>
    frameAt(0, (r) => {
      r.setFrames([
        {
          rect: { col: 3, row: 3, cols: 6, rows: 4 },
          handles: true,
          label: "Motif",
          selection: [{ col: 4, row: 4, cols: 2, rows: 1 }],
          caret: { col: 6, row: 4, cols: 0, rows: 2 },
        },
        { rect: { col: 12, row: 9, cols: 5, rows: 3 }, tone: "quiet", handles: false, grips: [{ col: 17, row: 9 }] },
      ]);
      r.setPieceTags({ tags: [{ tag: "A", name: "Front", col: 18, row: 2, current: true, below: false }] });
      r.setMarginPreview({ top: 1, bottom: 0, left: 2, right: 0 });
    }),
};

/** The frame stats of the flash scenes' clock times, read by the timing test. */
export function flashTimeline(): { t: number; flashOn: boolean }[] {
  return FLASH_TIMES.map((t) => {
    const { canvas, renderer, clock } = sceneRenderer();
    renderer.flashColor(1, { times: 2, periodMs: 700 });
    clock.t = t;
    renderer.render(t);
    renderer.destroy();
    // cell (0, 0) has key 1: the flash veils it white (a dark colour)
    const px = canvas.getContext("2d")!.getImageData(40 + 8, 40 + 8, 1, 1).data;
    return { t, flashOn: px[0] > 150 };
  });
}
