import { describe, expect, it } from "vitest";
import type { ConversionResult } from "../../../photo";
import {
  PANE_MARGIN,
  STRIP_ROWS,
  canvasSize,
  CHANGED_HALO,
  CHANGED_INK,
  changedLook,
  chartPixels,
  displaySize,
  drawInStrips,
  outlineChanged,
  zoomIn,
  zoomOut,
} from "./preview-draw";
import { BOTH_PANES_MIN_WIDTH, panesMode, paneForStep } from "../settings/panes";

describe("the preview's size", () => {
  it("fits the grid, widened by the cell shape, into the pane less its margin, then zooms", () => {
    const pane = { width: 416, height: 316 };
    expect(displaySize(100, 50, 1, pane, 1)).toEqual({ width: 400, height: 200 });
    expect(displaySize(100, 100, 1, pane, 1)).toEqual({ width: 300, height: 300 });
    expect(displaySize(100, 100, 0.5, pane, 1)).toEqual({ width: 150, height: 300 });
    expect(displaySize(100, 50, 1, pane, 3)).toEqual({ width: 1200, height: 600 });
    expect(displaySize(10, 10, 1, { width: PANE_MARGIN - 4, height: 100 }, 1)).toEqual({ width: 0, height: 0 });
  });

  it.each([
    ["zooms in by the steps", zoomIn, [1, 1.5, 2, 3, 4, 6, 8], [1.5, 2, 3, 4, 6, 8, 8]],
    ["zooms out by the steps", zoomOut, [8, 6, 4, 3, 2, 1.5, 1], [6, 4, 3, 2, 1.5, 1, 1]],
    ["takes an off-step zoom to the next step", zoomIn, [2.5], [3]],
  ])("%s, stopping at the last", (_case, step, from, to) => expect(from.map(step)).toEqual(to));

  it.each([
    [
      "a grid shown bigger than its cells keeps one pixel per cell",
      80,
      40,
      { width: 800, height: 400 },
      1,
      { width: 80, height: 40 },
    ],
    [
      "a grid shown smaller than its cells gets the device pixels it covers",
      2000,
      1000,
      { width: 400, height: 200 },
      2,
      { width: 800, height: 400 },
    ],
    ["unmeasured, a large grid is at most 512 on its longer side", 2000, 1000, null, 1, { width: 512, height: 256 }],
    ["unmeasured, a small grid keeps its cells", 80, 40, null, 1, { width: 80, height: 40 }],
    ["a one-cell-high strip keeps a pixel", 2000, 1, { width: 100, height: 0.05 }, 1, { width: 100, height: 1 }],
  ])("%s", (_case, cols, rows, shown, ratio, expected) =>
    expect(canvasSize(cols, rows, shown, ratio)).toEqual(expected),
  );

  it.each([
    ["takes the shown size in device pixels", 80, 90, { width: 400, height: 450.5 }, 2, { width: 800, height: 901 }],
    ["keeps a cell shape other than square", 80, 40, { width: 300, height: 300 }, 1, { width: 300, height: 300 }],
    ["unmeasured, draws 6 pixels a cell", 80, 40, null, 1, { width: 480, height: 240 }],
    ["unmeasured, a larger grid is 512 on its longer side", 200, 100, null, 1, { width: 512, height: 256 }],
    ["stays within the canvas limits", 80, 80, { width: 3000, height: 3000 }, 2, { width: 4000, height: 4000 }],
  ])("the changed-stitches view %s", (_case, cols, rows, shown, ratio, expected) =>
    expect(canvasSize(cols, rows, shown, ratio, true)).toEqual(expected),
  );

  it.each([
    [80, 90, { width: 240, height: 270 }, "outline"],
    [80, 90, { width: 239, height: 400 }, "ink"],
    [80, 90, { width: 800, height: 269 }, "ink"],
    [80, 90, { width: 80, height: 90 }, "ink"],
  ] as const)("marks the changed stitches of %i × %i cells on %j as %s", (cols, rows, size, look) =>
    expect(changedLook(cols, rows, size)).toBe(look),
  );
});

describe("outlining changed stitches", () => {
  const path = () => {
    const calls: string[] = [];
    return {
      calls,
      lineWidth: 0,
      strokeStyle: "" as string | CanvasGradient | CanvasPattern,
      beginPath: () => void calls.push("begin"),
      rect: (x: number, y: number, w: number, h: number) => void calls.push(`rect ${x},${y} ${w}×${h}`),
      stroke() {
        calls.push(`stroke ${this.strokeStyle}`);
      },
    };
  };

  it("draws a rectangle inside each changed cell, one path a strip of rows, yielding between strips; small cells get no light line", async () => {
    const cols = 3;
    const rows = STRIP_ROWS + 1;
    const changed = new Uint8Array(cols * rows);
    changed[1] = 255;
    changed[STRIP_ROWS * cols + 2] = 255;
    const target = path();
    let yields = 0;
    const done = await outlineChanged(
      target,
      changed,
      cols,
      rows,
      { width: cols * 8, height: rows * 4 },
      async () => void yields++,
      () => true,
    );
    expect(done).toBe(true);
    expect(target.lineWidth).toBe(1);
    const ink = `stroke rgb(${CHANGED_INK.r}, ${CHANGED_INK.g}, ${CHANGED_INK.b})`;
    expect(target.calls).toEqual([
      "begin",
      "rect 8.5,0.5 7×3",
      ink,
      "begin",
      `rect 16.5,${STRIP_ROWS * 4 + 0.5} 7×3`,
      ink,
    ]);
    expect(yields).toBe(1);
  });

  it("widens the lines on large cells, with the light line inside the ink, and stops when a newer drawing starts", async () => {
    const target = path();
    const changed = new Uint8Array(4 * 40).fill(255);
    let strips = 0;
    const done = await outlineChanged(
      target,
      changed,
      4,
      40,
      { width: 160, height: 1600 },
      async () => void strips++,
      () => strips < 1,
    );
    expect(done).toBe(false);
    expect(target.lineWidth).toBe(5);
    expect(target.calls.slice(0, 2)).toEqual(["begin", "rect 2.5,2.5 35×35"]);
    expect(target.calls).toContain("rect 7.5,7.5 25×25");
    expect(target.calls.filter((c) => c.startsWith("stroke"))).toEqual([
      `stroke rgb(${CHANGED_INK.r}, ${CHANGED_INK.g}, ${CHANGED_INK.b})`,
      `stroke ${CHANGED_HALO}`,
    ]);
  });
});

/** A canvas context that records its calls. */
function recorder() {
  const calls: string[] = [];
  return {
    calls,
    putImageData: (data: ImageData, _x: number, dy: number) => void calls.push(`put ${dy}+${data.height}`),
    drawImage: (
      _i: CanvasImageSource,
      _sx: number,
      sy: number,
      _sw: number,
      sh: number,
      _dx: number,
      dy: number,
      _dw: number,
      dh: number,
    ) => void calls.push(`draw ${sy}+${sh} → ${dy}+${dh}`),
    clearRect: (_x: number, y: number, _w: number, h: number) => void calls.push(`clear ${y}+${h}`),
  };
}
/** A grid whose pixels are asked for row runs, noted with the calls. */
const grid = (cols: number, rows: number, calls: string[] = []) => ({
  cols,
  rows,
  pixels: (from: number, to: number) =>
    (calls.push(`rows ${from}–${to}`), { width: cols, height: to - from }) as ImageData,
});
const whole =
  (calls: string[] = []) =>
  () => ({
    image: {} as CanvasImageSource,
    put: (data: ImageData, row: number) => void calls.push(`whole ${row}+${data.height}`),
  });

describe("drawing in strips", () => {
  it("puts a grid at the canvas's size strip by strip, making each strip's pixels only, yielding between strips only", async () => {
    const target = recorder();
    let yields = 0;
    const done = await drawInStrips(
      target,
      grid(10, 40, target.calls),
      { width: 10, height: 40 },
      whole(),
      async () => void yields++,
      () => true,
    );
    expect(done).toBe(true);
    expect(target.calls).toEqual([
      `rows 0–${STRIP_ROWS}`,
      "put 0+16",
      "rows 16–32",
      "put 16+16",
      "rows 32–40",
      "put 32+8",
    ]);
    expect(yields).toBe(2);
  });

  it("scales a larger grid down, putting into the whole grid only the rows each strip reads, clearing each strip so empty cells stay empty", async () => {
    const target = recorder();
    let made = 0;
    const counted = () => (made++, whole(target.calls)());
    await drawInStrips(
      target,
      grid(100, 64, target.calls),
      { width: 50, height: 32 },
      counted,
      async () => undefined,
      () => true,
    );
    expect(target.calls).toEqual([
      "rows 0–33",
      "whole 0+33",
      "clear 0+16",
      "draw 0+32 → 0+16",
      "rows 33–64",
      "whole 33+31",
      "clear 16+16",
      "draw 32+32 → 16+16",
    ]);
    expect(made).toBe(1);
  });

  it("stops when a newer drawing starts between strips", async () => {
    const target = recorder();
    let current = true;
    const done = await drawInStrips(
      target,
      grid(10, 64),
      { width: 10, height: 64 },
      whole(),
      async () => void (current = false),
      () => current,
    );
    expect(done).toBe(false);
    expect(target.calls).toEqual(["put 0+16"]);
  });
});

describe("the panes", () => {
  it.each<[string, "compact" | "medium" | "regular", number, number, boolean, "both" | "switch"]>([
    ["a wide area holds both", "regular", 900, 16, false, "both"],
    ["exactly the narrowest width holds both", "medium", BOTH_PANES_MIN_WIDTH, 16, false, "both"],
    ["a pixel less shows one at a time", "regular", BOTH_PANES_MIN_WIDTH - 1, 16, false, "switch"],
    ["larger text needs a wider area", "regular", 700, 20, false, "switch"],
    ["the compact layout shows one at a time however wide", "compact", 900, 16, false, "switch"],
    ["a portrait shows one at a time however wide", "regular", 1600, 16, true, "switch"],
  ])("%s", (_case, layout, width, font, portrait, mode) => expect(panesMode(layout, width, font, portrait)).toBe(mode));

  it("shows the picture while cropping and the chart after", () => {
    expect(["crop", "size", "colors"].map((s) => paneForStep(s as "crop"))).toEqual(["photo", "chart", "chart"]);
  });
});

describe("the preview's pixels", () => {
  const chart = {
    cols: 2,
    rows: 2,
    cells: Uint16Array.from([1, 0, 2, 7]),
    colors: [
      { rgb: { r: 10, g: 20, b: 30 }, count: 1 },
      { rgb: { r: 200, g: 100, b: 0 }, count: 1 },
    ],
  } as unknown as ConversionResult;

  it.each([
    ["the whole grid", 0, 2, [10, 20, 30, 255, 0, 0, 0, 0, 200, 100, 0, 255, 0, 0, 0, 0]],
    ["the second row alone", 1, 2, [200, 100, 0, 255, 0, 0, 0, 0]],
  ])(
    "gives each cell of %s its colour, empty cells and keys past the colours transparent",
    (_case, from, to, expected) => {
      expect([...chartPixels(chart, from, to)]).toEqual(expected);
    },
  );
});
