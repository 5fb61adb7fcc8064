import { describe, expect, it } from "vitest";
import { gradientBand, gradientPosition } from "../../chart-tools";
import type { CellStamp } from "../raster/types";
import { applyTextEffects } from "./apply";
import { effectLayers, outlineCells } from "./layers";
import { effectsChange, outlineState } from "./outline-switch";
import type { TextEffectsSpec } from "./types";

const SQUARE = { cellAspect: 1, offset: "none" as const };

/** A grid of cols × rows with a filled rectangle. */
function block(cols: number, rows: number, r: { col: number; row: number; cols: number; rows: number }) {
  const mask = new Uint8Array(cols * rows);
  for (let y = r.row; y < r.row + r.rows; y++) for (let x = r.col; x < r.col + r.cols; x++) mask[y * cols + x] = 1;
  return mask;
}

/** The filled columns and rows of a mask. */
function extent(mask: Uint8Array, cols: number) {
  const cells = [...mask.keys()].filter((i) => mask[i]);
  const xs = cells.map((i) => i % cols);
  const ys = cells.map((i) => Math.floor(i / cols));
  return { left: Math.min(...xs), right: Math.max(...xs), top: Math.min(...ys), bottom: Math.max(...ys) };
}

describe("text effects", () => {
  it("puts every cell of a radial gradient whose end is its start on step 0", () => {
    const geometry = { start: { col: 3, row: 3 }, end: { col: 3, row: 3 }, cellAspect: 1 };
    const steps = [0, 5, 9].flatMap((c) =>
      [0, 4].map((r) => gradientBand(gradientPosition("radial", c, r, geometry), 6, "bands", c, r, 0)),
    );
    expect(new Set(steps)).toEqual(new Set([0]));
  });

  it("uses only steps 0, 6 and 11 for 12 bands from the first to the last of 3 columns", () => {
    const layers = effectLayers(
      block(3, 1, { col: 0, row: 0, cols: 3, rows: 1 }),
      3,
      1,
      {
        fill: {
          kind: "gradient",
          gradient: { type: "linear", blend: "bands" },
          swatchKeys: Array.from({ length: 12 }, (_, k) => k + 1),
          start: { col: 0, row: 0 },
          end: { col: 2, row: 0 },
          fallbackKey: 99,
        },
      },
      SQUARE,
    );
    expect(layers.map((l) => l.key - 1)).toEqual([0, 6, 11]);
  });

  it("draws a 2-cell outline on cells twice as wide as tall 2 cells across and 4 rows up and down", () => {
    const [cols, rows] = [20, 20];
    const ring = outlineCells(
      block(cols, rows, { col: 8, row: 8, cols: 3, rows: 3 }),
      cols,
      rows,
      { enabled: true, key: 2, width: 2, position: "outside", corners: "square" },
      { cellAspect: 2, offset: "none" },
    );
    expect(extent(ring, cols)).toEqual({ left: 6, right: 12, top: 4, bottom: 14 });
  });

  it("makes a centre outline of width 1 an outside ring of 1 and an inside ring of 1", () => {
    const [cols, rows] = [12, 12];
    const shape = block(cols, rows, { col: 3, row: 3, cols: 5, rows: 5 });
    const ring = outlineCells(
      shape,
      cols,
      rows,
      { enabled: true, key: 2, width: 1, position: "center", corners: "square" },
      SQUARE,
    );
    expect(extent(ring, cols)).toEqual({ left: 2, right: 8, top: 2, bottom: 8 });
    expect([ring[5 * cols + 5], ring[3 * cols + 3], ring[4 * cols + 4]]).toEqual([0, 1, 0]);
  });

  it("grows the stamp up and left for a 5-cell north-west shadow and moves its offset as far", () => {
    const stamp: CellStamp = { cols: 6, rows: 3, cells: new Uint16Array(18).fill(1) };
    const shadow = { enabled: true, key: 7, direction: "nw", distance: 5, soft: false } as const;
    const done = applyTextEffects(stamp, { shadow }, SQUARE);
    expect([done.stamp.cols, done.stamp.rows, done.dx, done.dy]).toEqual([11, 8, -5, -5]);
    expect([done.stamp.cells[0], done.stamp.cells[done.stamp.cells.length - 1]]).toEqual([7, 1]);
  });

  it("moves the simple outline into the effects when a shadow turns on, and keeps it when the shadow goes", () => {
    const shadow = { enabled: true, key: 5, direction: "se", distance: 1, soft: false } as const;
    const on = effectsChange({ outlineKey: 3 }, { shadow });
    expect(on).toEqual({
      outlineKey: null,
      effects: { shadow, outline: { enabled: true, key: 3, width: 1, position: "outside", corners: "square" } },
    });
    const off = effectsChange(on, { ...on.effects, shadow: { ...shadow, enabled: false } });
    expect(outlineState(off)).toMatchObject({ on: true, key: 3, styled: true });
  });

  it("leaves out layers without a colour and the soft edge without its own", () => {
    const fx: TextEffectsSpec = {
      shadow: { enabled: true, key: 4, direction: "se", distance: 2, soft: true },
      innerShading: { enabled: true, highlightKey: 0, shadeKey: 6 },
    };
    const names = effectLayers(block(10, 10, { col: 2, row: 2, cols: 4, rows: 4 }), 10, 10, fx, SQUARE).map(
      (l) => l.name,
    );
    expect(names).toEqual(["shadow", "shade"]);
  });
});
