import type { GridOffset } from "../../base/vocabulary";
import fc from "fast-check";
import { describe, expect, it } from "vitest";
import type { RenderGrid } from "../source/types";
import {
  canvasSizeFor,
  canvasTransform,
  cellIndexAt,
  cellLeft,
  cellTop,
  deviceGeometry,
  halfEdgeX,
  halfEdgeY,
  visibleCells,
} from "./geometry";
import { cellToClientPoint, cellViewRect, clientPointToCell, hitTestCell, type CellHit } from "./hit-test";
import { physicalCellPx, physicalCellSize, zoomPercentOf, zoomViewportToPhysical } from "./physical";
import {
  clampPan,
  createViewport,
  fitViewportToGrid,
  fitViewportToRect,
  fitViewportToSelection,
  fitZoom,
  panViewport,
  pinchViewport,
  rotateViewport,
  wheelZoomFactor,
  zoomLimitsFor,
  zoomViewportTo,
  type Viewport,
} from "./viewport";

const grid = (cols: number, rows: number, offset: GridOffset | "none" = "none", cellAspect = 1): RenderGrid => ({
  cols,
  rows,
  cellAspect,
  ...(offset === "none" ? {} : { offset }),
});
const hit = (): CellHit => ({ col: -1, row: -1, fx: -1, fy: -1 });

describe("zoom and pan", () => {
  it.each([
    [120, 0, false, 0.8353],
    [3, 1, false, 0.9305],
    [10, 0, true, 0.9048],
    [-1000, 0, false, 2],
    [5000, 0, false, 0.5],
  ])("wheelZoomFactor(%d, %d, %s) ≈ %d", (delta, mode, pinch, want) => {
    expect(wheelZoomFactor(delta, mode, pinch)).toBeCloseTo(want, 4);
  });

  it("fits a tiny view on an available size of 1", () => {
    const vp = createViewport(10, 10);
    expect(fitZoom(vp, grid(4, 2))).toBeCloseTo(1 / 4);
    expect(fitZoom(vp, grid(4, 2, "rows"))).toBeCloseTo(1 / 4.5);
  });

  it("lets very large charts zoom out below the minimum, to half their fit", () => {
    const vp = createViewport(1000, 800);
    expect(zoomLimitsFor(vp, grid(2000, 2000))).toEqual({ min: 0.2, max: 400 });
    expect(zoomLimitsFor(vp, grid(20, 20)).min).toBe(0.5);
  });

  it("keeps the anchor's content in place when zooming", () => {
    const vp = { ...createViewport(400, 300), originX: 13, originY: -7 };
    const g = grid(50, 40);
    const before = clientPointToCell(vp, g, 123, 77);
    const after = clientPointToCell(zoomViewportTo(vp, g, 47, 123, 77), g, 123, 77);
    expect(after.col).toBeCloseTo(before.col, 9);
    expect(after.row).toBeCloseTo(before.row, 9);
  });

  it("keeps all of a small chart and 48 pixels of a large one in view", () => {
    const vp = createViewport(400, 300, 1, 10);
    const small = clampPan({ ...vp, originX: -500, originY: 1000 }, grid(2, 2));
    expect([small.originX, small.originY]).toEqual([0, 280]);
    const big = clampPan({ ...vp, originX: -5000, originY: 5000 }, grid(100, 100));
    expect([big.originX, big.originY]).toEqual([48 - 1000, 300 - 48]);
    const inside = { ...vp, originX: 5, originY: 5 };
    expect(clampPan(inside, grid(10, 10))).toBe(inside);
  });

  it("pans in content space under rotation", () => {
    const vp = { ...createViewport(400, 300), rotation: 1 };
    expect(panViewport(vp, 10, 3)).toMatchObject({ originX: 3, originY: -10 });
  });

  it("rotates by −1 to rotation 3 keeping the cell under the anchor", () => {
    const g = grid(30, 20);
    const vp = fitViewportToGrid(createViewport(500, 400), g);
    const turned = rotateViewport(vp, g, -1, 170, 90);
    expect(turned.rotation).toBe(3);
    const a = clientPointToCell(vp, g, 170, 90);
    const b = clientPointToCell(turned, g, 170, 90);
    expect(b.col).toBeCloseTo(a.col, 9);
    expect(b.row).toBeCloseTo(a.row, 9);
  });
});

describe("physical size", () => {
  const gauge = { stitchesPer4in: 20, rowsPer4in: 24 };
  it("asks cross stitch for the fabric first and other crafts for the gauge first", () => {
    expect(physicalCellSize({ craft: "crossStitch", fabric: { count: 14 }, gauge })).toEqual({
      widthIn: 1 / 14,
      heightIn: 1 / 14,
      basis: "fabric",
    });
    expect(physicalCellSize({ craft: "c2c", fabric: { count: 14 }, gauge })).toEqual({
      widthIn: 0.2,
      heightIn: 4 / 24,
      basis: "gauge",
    });
    expect(physicalCellPx({ craft: "c2c" })).toBe(20);
    expect(physicalCellSize({ gauge: { stitchesPer4in: 0, rowsPer4in: 4 } })).toBeNull();
  });
});

describe("canvas size", () => {
  it.each([
    [500, 300, 2, 1001, undefined, 1001, 600, 2],
    [500, 300, 2, 1004, undefined, 1000, 600, 2],
    [500, 300, 0, undefined, undefined, 500, 300, 1],
  ])("css %d×%d at %d measuring %s", (w, h, dpr, dw, dh, ww, wh, wr) => {
    expect(canvasSizeFor(w, h, dpr, dw, dh)).toEqual({ width: ww, height: wh, dpr: wr });
  });

  it("scales a canvas over the pixel budget down", () => {
    const s = canvasSizeFor(5000, 4000, 1);
    expect([s.width, s.height]).toEqual([4579, 3663]);
    expect(s.dpr).toBeCloseTo(0.9158, 4);
  });
});

describe("cell edges", () => {
  const offsets: (GridOffset | "none")[] = ["none", "rows", "columns"];
  const viewports = fc.record({
    zoom: fc.double({ min: 0.3, max: 90, noNaN: true }),
    originX: fc.double({ min: -500, max: 500, noNaN: true }),
    originY: fc.double({ min: -500, max: 500, noNaN: true }),
    dpr: fc.constantFrom(1, 1.25, 1.5, 2, 3),
    rotation: fc.integer({ min: -5, max: 5 }),
    aspect: fc.double({ min: 0.5, max: 2, noNaN: true }),
    offset: fc.constantFrom(...offsets),
  });

  it("puts every cell edge on a whole device pixel at origin + round(k × cell / 2)", () => {
    fc.assert(
      fc.property(viewports, fc.integer({ min: -3, max: 40 }), fc.integer({ min: -3, max: 40 }), (v, col, row) => {
        const vp: Viewport = {
          ...createViewport(300, 200, v.dpr, v.zoom),
          originX: v.originX,
          originY: v.originY,
          rotation: v.rotation,
        };
        const g = deviceGeometry(vp, grid(40, 40, v.offset, v.aspect));
        const sx = v.offset === "rows" ? Math.abs(row % 2) : 0;
        const sy = v.offset === "columns" ? Math.abs(col % 2) : 0;
        const left = cellLeft(g, col, row);
        const top = cellTop(g, row, col);
        expect(Number.isInteger(left) && Number.isInteger(top)).toBe(true);
        expect(left).toBe(Math.round(v.originX * v.dpr) + Math.round(((2 * col + sx) * g.cw) / 2));
        expect(top).toBe(Math.round(v.originY * v.dpr) + Math.round(((2 * row + sy) * g.ch) / 2));
        // neighbours share the boundary pixel, and widths vary by at most one pixel
        expect(cellLeft(g, col + 1, row) - left).toBeLessThanOrEqual(Math.ceil(g.cw));
        expect(cellLeft(g, col + 1, row) - left).toBeGreaterThanOrEqual(Math.floor(g.cw));
        expect(halfEdgeX(g, 2 * col + sx)).toBe(left);
        expect(halfEdgeY(g, 2 * row + sy)).toBe(top);
      }),
    );
  });

  it("finds the cell whose rounded edges contain a position", () => {
    fc.assert(
      fc.property(
        fc.integer({ min: -2000, max: 2000 }),
        fc.integer({ min: -50, max: 50 }),
        fc.double({ min: 0.2, max: 60, noNaN: true }),
        fc.constantFrom(0, 1),
        (pos, origin, size, shift) => {
          const a = cellIndexAt(pos, origin, size, shift);
          const edge = (k: number): number => origin + Math.round(((2 * k + shift) * size) / 2);
          expect(edge(a)).toBeLessThanOrEqual(pos);
          expect(edge(a + 1)).toBeGreaterThan(pos);
        },
      ),
    );
  });

  it("hit-tests the centre of every cell back to that cell, for rotations and offset grids", () => {
    fc.assert(
      fc.property(viewports, fc.integer({ min: 0, max: 29 }), fc.integer({ min: 0, max: 19 }), (v, col, row) => {
        const g = grid(30, 20, v.offset, v.aspect);
        // cells of at least 4 device pixels, so rounding cannot move a centre into a neighbour
        const zoom = Math.max(v.zoom, 4 / (v.dpr * Math.min(1, v.aspect)));
        const vp: Viewport = {
          ...createViewport(300, 200, v.dpr, zoom),
          originX: v.originX,
          originY: v.originY,
          rotation: v.rotation,
        };
        const p = cellToClientPoint(vp, g, col + 0.5, row + 0.5);
        const out = hit();
        expect(hitTestCell(vp, g, p.x, p.y, out)).toBe(true);
        expect([out.col, out.row]).toEqual([col, row]);
        expect(out.fx).toBeGreaterThan(0.2);
        expect(out.fx).toBeLessThan(0.8);
        const rect = cellViewRect(vp, g, col, row);
        expect(p.x).toBeGreaterThanOrEqual(rect.x - 1);
        expect(p.x).toBeLessThanOrEqual(rect.x + rect.width + 1);
      }),
    );
  });

  it("clamps a point far left of the chart to column 0 with fx 0", () => {
    const vp = createViewport(300, 200);
    const out = hit();
    expect(hitTestCell(vp, grid(10, 5), -1000, 30, out)).toBe(false);
    expect(hitTestCell(vp, grid(10, 5), -1000, 30, out, "clamp")).toBe(true);
    expect(out).toMatchObject({ col: 0, row: 1, fx: 0 });
    expect(hitTestCell(vp, grid(10, 5), Number.NaN, 30, out, "clamp")).toBe(false);
  });

  it.each([
    ["left of the chart", grid(4, 3), -15, 25, { col: -2, row: 2 }],
    ["right of the chart", grid(4, 3), 55, 5, { col: 5, row: 0 }],
    ["before the shifted half of an odd staggered row", grid(4, 3, "rows"), 2, 15, { col: -1, row: 1 }],
  ])("finds the cell past the edge %s only when asked to", (_name, g, x, y, cell) => {
    const vp = createViewport(200, 100, 1, 10);
    const out = hit();
    expect(hitTestCell(vp, g, x, y, out)).toBe(false);
    expect(hitTestCell(vp, g, x, y, out, "beyond")).toBe(true);
    expect(out).toMatchObject(cell);
  });

  it("hit-tests the right half of an odd row's last cell of a staggered grid to that cell", () => {
    const g = grid(4, 3, "rows");
    const vp = createViewport(200, 100, 1, 10);
    const out = hit();
    expect(hitTestCell(vp, g, 44, 15, out)).toBe(true);
    expect(out).toMatchObject({ col: 3, row: 1 });
    expect(visibleCells(deviceGeometry(vp, g))).toEqual({ col0: 0, row0: 0, col1: 4, row1: 3 });
  });

  it("answers an empty range when nothing can show", () => {
    expect(visibleCells(deviceGeometry(createViewport(0, 100), grid(4, 4)))).toEqual({
      col0: 0,
      row0: 0,
      col1: 0,
      row1: 0,
    });
    const away = { ...createViewport(100, 100, 1, 10), originX: 500 };
    expect(visibleCells(deviceGeometry(away, grid(4, 4)))).toEqual({ col0: 0, row0: 0, col1: 0, row1: 0 });
  });
});

describe("more viewport operations", () => {
  it("finds no cell in a view without cell size", () => {
    const out = hit();
    expect(hitTestCell({ ...createViewport(100, 100), zoom: 0 }, grid(4, 4), 0, 0, out, "clamp")).toBe(false);
    expect(hitTestCell(createViewport(100, 100), grid(4, 4, "none", 0), 0, 0, out, "clamp")).toBe(false);
  });

  it("pinches about the moving centre", () => {
    const g = grid(40, 40);
    const vp = createViewport(400, 400, 1, 10);
    const start = { x: 100, y: 100, dist: 50 };
    const now = { x: 140, y: 90, dist: 100 };
    const after = pinchViewport(vp, g, start, now);
    expect(after.zoom).toBe(20);
    const before = clientPointToCell(vp, g, start.x, start.y);
    const moved = clientPointToCell(after, g, now.x, now.y);
    expect([moved.col, moved.row]).toEqual([before.col, before.row]);
    expect(pinchViewport(vp, g, { ...start, dist: 0 }, now).zoom).toBe(10);
  });

  it("fits a rectangle into the view area inside the insets", () => {
    const vp = createViewport(400, 300);
    const fitted = fitViewportToRect(
      vp,
      grid(100, 100),
      { col: 10, row: 20, cols: 10, rows: 5 },
      { padding: 0, insets: { top: 100 } },
    );
    expect(fitted.zoom).toBe(40);
    const centre = cellToClientPoint(fitted, grid(100, 100), 15, 22.5);
    expect([centre.x, centre.y]).toEqual([200, 200]);
    expect(fitViewportToSelection(vp, grid(100, 100), { col: 0, row: 0, cols: 1, rows: 1 }).zoom).toBe(204);
  });

  it("zooms to actual size and reports the zoom as a percentage of it", () => {
    const source = { craft: "crossStitch" as const, fabric: { count: 16 } };
    const vp = zoomViewportToPhysical(createViewport(400, 300), grid(10, 10), source);
    expect(vp.zoom).toBe(6);
    expect(zoomPercentOf(vp, source)).toBe(100);
    expect(zoomPercentOf({ ...vp, zoom: 40 }, {})).toBe(200);
  });

  it.each([0, 1, 2, 3])("maps the content rectangle into the canvas at rotation %d", (rotation) => {
    const vp = { ...createViewport(300, 200, 2), rotation };
    const g = deviceGeometry(vp, grid(4, 4));
    const m = canvasTransform(g);
    const apply = (x: number, y: number) => [m.a * x + m.c * y + m.e, m.b * x + m.d * y + m.f];
    const corners = [apply(0, 0), apply(g.deviceWidth, g.deviceHeight)];
    const xs = corners.map((p) => p[0]).sort((a, b) => a - b);
    const ys = corners.map((p) => p[1]).sort((a, b) => a - b);
    expect([xs[0], xs[1], ys[0], ys[1]].map((v) => v + 0)).toEqual([0, 600, 0, 400]);
  });
});
