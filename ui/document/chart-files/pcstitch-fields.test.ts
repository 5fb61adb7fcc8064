import { describe, expect, it } from "vitest";
import fc from "fast-check";
import { PatReadError } from "./errors";
import { readPcStitchChart } from "./pcstitch";
import { fieldsPatBytes, type FieldsPatSpec } from "./testing";

const RED = { r: 200, g: 30, b: 35 };
const BLUE = { r: 40, g: 90, b: 200 };

/** 3 × 2, each cell its own record stating its column and row (cells run down the columns). */
const SIX: FieldsPatSpec = {
  cols: 3,
  rows: 2,
  notes: "Use two strands.",
  title: "Poppy",
  designer: "A. Maker",
  threads: [
    { rgb: RED, code: "321", name: "Red" },
    { rgb: BLUE, code: "820", name: "Blue" },
  ],
  records: Array.from({ length: 6 }, (_, n) => [1, n % 2, 1, Math.floor(n / 2), n % 2] as const),
};

describe("readPcStitchChart, length-prefixed layout", () => {
  it("reads credits, threads and runs", () => {
    const chart = readPcStitchChart(fieldsPatBytes(SIX));
    expect(chart).toMatchObject({
      layout: "lengthPrefixed",
      cols: 3,
      rows: 2,
      notes: "Use two strands.",
      title: "Poppy",
      designer: "A. Maker",
      warnings: [],
    });
    expect(chart.palette.map((t) => [t.code, t.name, t.rgb])).toEqual([
      ["321", "Red", RED],
      ["820", "Blue", BLUE],
    ]);
    expect(chart.runs.map((r) => r.index)).toEqual([1, 2, 1, 2, 1, 2]);
  });

  it("believes the stated positions over a size labelled the other way round", () => {
    const chart = readPcStitchChart(fieldsPatBytes({ ...SIX, cols: 2, rows: 3, headerSize: [3, 2] }));
    expect([chart.cols, chart.rows]).toEqual([3, 2]);
    expect(chart.warnings.map((w) => w.kind)).toEqual(["transposedGrid"]);
  });

  it("reads half stitches into their cells and refuses one spread over several cells", () => {
    const halves = readPcStitchChart(fieldsPatBytes({ ...SIX, records: [[1, 0, 31, 0, 0], ...SIX.records.slice(1)] }));
    expect(halves.fractional).toEqual([{ col: 0, row: 0, corner: 31, index: 1 }]);
    const spread = fieldsPatBytes({ ...SIX, records: [[2, 0, 33, 0, 0], ...SIX.records.slice(2)] });
    expect(() => readPcStitchChart(spread)).toThrow(PatReadError);
  });

  it.each<[string, FieldsPatSpec]>([
    ["a colour outside the palette", { ...SIX, records: [[1, 7, 1, 0, 0], ...SIX.records.slice(1)] }],
    ["an unknown stitch kind", { ...SIX, records: [[1, 0, 9, 0, 0], ...SIX.records.slice(1)] }],
    [
      "a position that disagrees with the grid",
      { ...SIX, records: [[1, 0, 1, 0, 0], [1, 0, 1, 2, 1], ...SIX.records.slice(2)] },
    ],
    ["records that do not cover the grid", { ...SIX, records: SIX.records.slice(0, 5) }],
  ])("refuses %s", (_name, spec) => {
    expect(() => readPcStitchChart(fieldsPatBytes(spec))).toThrow(expect.objectContaining({ kind: "corrupt" }));
  });

  it("never fails other than by refusing, whatever the bytes", () => {
    const base = fieldsPatBytes(SIX);
    fc.assert(
      fc.property(
        fc.array(fc.tuple(fc.nat(base.length - 1), fc.integer({ min: 0, max: 255 })), { maxLength: 12 }),
        fc.nat(base.length),
        (edits, cut) => {
          const bytes = base.slice(0, Math.max(cut, 40));
          for (const [at, v] of edits) if (at < bytes.length) bytes[at] = v;
          try {
            const chart = readPcStitchChart(bytes);
            expect(chart.runs.reduce((n, r) => n + r.length, 0)).toBe(chart.cols * chart.rows);
          } catch (error) {
            expect(error).toBeInstanceOf(PatReadError);
          }
        },
      ),
      { numRuns: 300 },
    );
  });
});
