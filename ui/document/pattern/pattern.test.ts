import { describe, expect, it } from "vitest";
import { entry, errorCode as codeOf } from "../testing/fixtures";
import {
  cellAt,
  chartNumbering,
  colNumber,
  countCellsByKey,
  createPattern,
  maxKeyInUse,
  newId,
  paletteInDisplayOrder,
  rowNumber,
  uuidFromBytes,
} from "./index";

describe("createPattern limits and checks", () => {
  it.each([
    [{ cols: 2000, rows: 2000 }, undefined],
    [{ cols: 2001, rows: 10 }, "LIMIT_EXCEEDED"],
    [{ cols: 10, rows: 2001 }, "LIMIT_EXCEEDED"],
    [{ cols: 0, rows: 10 }, "INVALID_ARGUMENT"],
    [{ cols: 1.5, rows: 10 }, "INVALID_ARGUMENT"],
  ])("%j → %s", (size, code) => {
    expect(codeOf(() => createPattern({ craft: "c2c", ...size }))).toBe(code);
  });

  it("names the limit in its message", () => {
    expect(() => createPattern({ craft: "c2c", cols: 2001, rows: 5 })).toThrow(
      "Grid 2001×5 exceeds the 2000×2000 limit.",
    );
    expect(() => createPattern({ craft: "nope" as never, cols: 2, rows: 2 })).toThrow('Unknown craft mode "nope".');
  });

  it("accepts 65,534 palette entries and refuses 65,535 although keys run to 65,535", () => {
    const full = Array.from({ length: 65534 }, (_, i) => entry(i + 1));
    expect(createPattern({ craft: "c2c", cols: 2, rows: 2, palette: full }).palette).toHaveLength(65534);
    const tooMany = [...full, entry(65535)];
    expect(() => createPattern({ craft: "c2c", cols: 2, rows: 2, palette: tooMany })).toThrow(
      expect.objectContaining({ code: "LIMIT_EXCEEDED", message: "Palette exceeds 65534 entries." }),
    );
  });

  it.each([
    [entry(0), "INVALID_ARGUMENT"],
    [entry(65536), "INVALID_ARGUMENT"],
    [entry(3, { rgb: { r: 255.5, g: 0, b: 0 } }), "INVALID_ARGUMENT"],
    [entry(3, { variegated: [{ r: 0, g: -1, b: 0 }] }), "INVALID_ARGUMENT"],
    [entry(3, { order: Number.NaN }), "INVALID_ARGUMENT"],
    [entry(1), "DUPLICATE_PALETTE_KEY"],
  ])("refuses the palette entry %j", (bad, code) => {
    expect(codeOf(() => createPattern({ craft: "c2c", cols: 2, rows: 2, palette: [entry(1), bad] }))).toBe(code);
  });

  it("refuses bad gauges and fabrics", () => {
    const gauge = { stitchesPer4in: 10, rowsPer4in: 10, cellStitches: 1, cellRows: 1 };
    expect(codeOf(() => createPattern({ craft: "c2c", cols: 2, rows: 2, gauge: { ...gauge, rowsPer4in: 0 } }))).toBe(
      "INVALID_ARGUMENT",
    );
    expect(codeOf(() => createPattern({ craft: "c2c", cols: 2, rows: 2, gauge: { ...gauge, wastePercent: -1 } }))).toBe(
      "INVALID_ARGUMENT",
    );
    expect(
      codeOf(() =>
        createPattern({ craft: "c2c", cols: 2, rows: 2, fabric: { count: 0, color: { r: 0, g: 0, b: 0 } } }),
      ),
    ).toBe("INVALID_ARGUMENT");
  });
});

describe("createPattern defaults", () => {
  it("gives cross stitch no gauge, aspect 1, white 14-count fabric and top-down rows", () => {
    const p = createPattern({ craft: "crossStitch", cols: 3, rows: 2, now: new Date("2024-05-01T10:00:00Z"), id: "x" });
    expect(p).toMatchObject({
      formatVersion: 1,
      id: "x",
      grid: { cols: 3, rows: 2, cellAspect: 1 },
      fabric: { count: 14, color: { r: 255, g: 255, b: 255 } },
      instructions: { rowNumbering: "topDown", rowOrder: "alternating" },
      units: "imperial",
      extensions: {},
    });
    expect(p.gauge).toBeUndefined();
    expect(p.meta.createdAt).toBe("2024-05-01T10:00:00.000Z");
    expect(Object.keys(p)).toEqual([
      "formatVersion",
      "id",
      "meta",
      "craft",
      "grid",
      "fabric",
      "palette",
      "cells",
      "instructions",
      "units",
      "extensions",
    ]);
    expect(p.palette.map((e) => [e.key, e.name, e.abbrev])).toEqual([
      [1, "White", "A"],
      [2, "Black", "B"],
    ]);
  });

  it("gives filet its gauge and a 21/13 cell aspect", () => {
    const p = createPattern({ craft: "filet", cols: 3, rows: 2 });
    expect(p.gauge).toEqual({ stitchesPer4in: 13, rowsPer4in: 7, cellStitches: 3, cellRows: 1 });
    expect(p.grid.cellAspect).toBeCloseTo(21 / 13, 12);
    expect(p.fabric).toBeUndefined();
  });

  it("staggers peyote columns and brick rows, and loom rows go left to right", () => {
    expect(createPattern({ craft: "beadPeyote", cols: 2, rows: 2 }).grid.offset).toBe("columns");
    expect(createPattern({ craft: "beadBrick", cols: 2, rows: 2 }).grid.offset).toBe("rows");
    expect(createPattern({ craft: "beadLoom", cols: 2, rows: 2 }).instructions.rowOrder).toBe("leftToRight");
    expect(createPattern({ craft: "beadLoom", cols: 2, rows: 2 }).gauge?.stitchesPer4in).toBeCloseTo(78.1538, 3);
  });
});

describe("queries", () => {
  const p = createPattern({
    craft: "knitStranded",
    cols: 20,
    rows: 10,
    palette: [entry(5, { order: 2 }), entry(9, { order: 1 }), entry(7, { order: 1 })],
  });

  it("counts nothing on an empty chart unless empty cells are asked for", () => {
    expect(countCellsByKey(p).size).toBe(0);
    expect([...countCellsByKey(p, { includeEmpty: true })]).toEqual([[0, 200]]);
  });

  it("orders the palette by order, ties by place; finds the largest key", () => {
    expect(paletteInDisplayOrder(p).map((e) => e.key)).toEqual([9, 7, 5]);
    expect(maxKeyInUse(p)).toBe(9);
  });

  it("reads cells only inside the grid at whole positions", () => {
    expect(cellAt(p, 0, 0)).toBe(0);
    expect(cellAt(p, 20, 0)).toBeUndefined();
    expect(cellAt(p, 0.5, 0)).toBeUndefined();
  });

  it("numbers rows and columns from the chart's settings", () => {
    expect(rowNumber({ rows: "bottomUp", cols: "leftToRight" }, 0, 10)).toBe(10);
    expect(rowNumber({ rows: "topDown", cols: "leftToRight" }, 0, 10)).toBe(1);
    expect(colNumber(chartNumbering(p), 0, 20)).toBe(20);
  });

  it("makes version-4 ids", () => {
    expect(newId()).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    expect(uuidFromBytes(new Uint8Array(16).fill(255))).toBe("ffffffff-ffff-4fff-bfff-ffffffffffff");
  });
});
