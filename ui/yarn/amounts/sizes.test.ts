import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { blanketPreset, finishedSize, gridForSize, type SizeRounding } from ".";

const GAUGE = { stitchesPer4in: 16, rowsPer4in: 18, cellStitches: 1, cellRows: 1 };

describe("gridForSize", () => {
  it.each([
    ["127 × 152.4 cm", { width: 127, length: 152.4, unit: "cm" }, GAUGE, "up", { cols: 200, rows: 270 }],
    ["25 × 10 cm to the nearest", { width: 25, length: 10, unit: "cm" }, GAUGE, "nearest", { cols: 39, rows: 18 }],
    ["25 × 10 cm up", { width: 25, length: 10, unit: "cm" }, GAUGE, "up", { cols: 40, rows: 18 }],
    ["25 × 10 cm down", { width: 25, length: 10, unit: "cm" }, GAUGE, "down", { cols: 39, rows: 17 }],
    ["a sliver, at least one cell", { width: 0.01, length: 0.01, unit: "in" }, GAUGE, "down", { cols: 1, rows: 1 }],
    [
      "two stitches and rows to a cell",
      { width: 10, length: 10, unit: "in" },
      { ...GAUGE, cellStitches: 2, cellRows: 3 },
      "nearest",
      { cols: 20, rows: 15, stitches: 40, workedRows: 45, widthIn: 10, lengthIn: 10 },
    ],
    [
      "600 in, cut to 2000 columns",
      { width: 600, length: 60, unit: "in" },
      GAUGE,
      "nearest",
      { cols: 2000, rows: 270, clamped: true, widthIn: 500, widthCm: 1270, lengthIn: 60 },
    ],
  ] as const)("of %s", (_, size, gauge, rounding, expected) => {
    expect(gridForSize(size, gauge, rounding)).toMatchObject({ clamped: false, ...expected });
  });

  it.each([
    [
      () => gridForSize({ width: 50, length: 60, unit: "in" }, { ...GAUGE, stitchesPer4in: 0 }),
      "Gauge stitchesPer4in must be > 0 (got 0).",
    ],
    [
      () => gridForSize({ width: 50, length: 60, unit: "in" }, { ...GAUGE, rowsPer4in: Number.NaN }),
      "Gauge rowsPer4in must be > 0 (got NaN).",
    ],
    [() => finishedSize(10, 10, { ...GAUGE, cellRows: Infinity }), "Gauge cellRows must be > 0 (got Infinity)."],
    [() => gridForSize({ width: 0, length: 60, unit: "in" }, GAUGE), "gridForSize: width and length must be > 0."],
    [
      () => gridForSize({ width: 50, length: -Infinity, unit: "cm" }, GAUGE),
      "gridForSize: width and length must be > 0.",
    ],
    [() => finishedSize(Number.NaN, 10, GAUGE), "finishedSize: cols and rows must be ≥ 0."],
  ])("refuses wrong figures: %#", (call, message) => {
    expect(call).toThrow(RangeError);
    expect(call).toThrow(message);
  });

  it("gives back the grid whose finished size it is given, in either unit and by any rounding", () => {
    const side = fc.integer({ min: 1, max: 2000 });
    const per4in = fc.double({ min: 0.5, max: 100, noNaN: true });
    const perCell = fc.oneof(fc.integer({ min: 1, max: 4 }), fc.double({ min: 0.25, max: 4, noNaN: true }));
    const rounding = fc.constantFrom<SizeRounding>("nearest", "up", "down");
    fc.assert(
      fc.property(
        side,
        side,
        per4in,
        per4in,
        perCell,
        perCell,
        fc.boolean(),
        rounding,
        (cols, rows, s, r, cs, cr, cm, round) => {
          const gauge = { stitchesPer4in: s, rowsPer4in: r, cellStitches: cs, cellRows: cr };
          const size = finishedSize(cols, rows, gauge);
          const wanted = cm
            ? { width: size.widthCm, length: size.lengthCm, unit: "cm" as const }
            : { width: size.widthIn, length: size.lengthIn, unit: "in" as const };
          expect(gridForSize(wanted, gauge, round)).toMatchObject({ cols, rows, clamped: false });
        },
      ),
    );
  });
});

it("finds a blanket size by its id", () => {
  expect(blanketPreset("full")).toEqual({ id: "full", width: 80, length: 90, name: "Full / double" });
});
