import { describe, expect, it } from "vitest";
import fc from "fast-check";
import { PatReadError } from "./errors";
import { isPcStitchFile, readPcStitchChart } from "./pcstitch";
import { fixedPatBytes, type FixedPatSpec } from "./testing";

const RED = { r: 200, g: 30, b: 35 };
const BLACK = { r: 20, g: 20, b: 20 };

/** 3 × 2: column 0 red, column 1 empty, column 2 black (cells run down the columns). */
const SMALL: FixedPatSpec = {
  cols: 3,
  rows: 2,
  notes: "Stitch with two strands.",
  threads: [
    { rgb: RED, code: "321", name: "Red" },
    { rgb: BLACK, code: "310", name: "" },
  ],
  runs: [
    [2, 1, 1],
    [2, 0, 255],
    [2, 2, 1],
  ],
};

const refusal = (bytes: Uint8Array): PatReadError => {
  try {
    readPcStitchChart(bytes);
  } catch (error) {
    if (error instanceof PatReadError) return error;
    throw error;
  }
  throw new Error("read");
};

const GRID =
  "The stitch grid cannot be verified: its length, end marker, stitch types, or colour references are invalid.";

describe("readPcStitchChart, fixed-width layout", () => {
  it("reads the grid, threads, runs and notes", () => {
    const chart = readPcStitchChart(fixedPatBytes(SMALL));
    expect(chart).toMatchObject({
      layout: "fixedWidth",
      cols: 3,
      rows: 2,
      countX: 14,
      notes: "Stitch with two strands.",
      warnings: [],
      skippedSections: [],
    });
    expect(chart.palette.map((t) => [t.brand, t.code, t.name])).toEqual([
      ["DMC", "321", "Red"],
      ["DMC", "310", ""],
    ]);
    expect(chart.runs).toEqual([
      { at: 0, length: 2, index: 1, type: 1 },
      { at: 2, length: 2, index: 0, type: 255 },
      { at: 4, length: 2, index: 2, type: 1 },
    ]);
  });

  it.each<[string, FixedPatSpec, string, string]>([
    ["runs covering one cell more than the grid", { ...SMALL, runs: [...SMALL.runs, [1, 1, 1]] }, "corrupt", GRID],
    ["no zero-length end marker", { ...SMALL, noEndMarker: true }, "corrupt", GRID],
    [
      "an unknown stitch type",
      {
        ...SMALL,
        runs: [
          [2, 1, 1],
          [2, 1, 7],
          [2, 2, 1],
        ],
      },
      "corrupt",
      GRID,
    ],
    [
      "a run naming a thread the palette lacks",
      {
        ...SMALL,
        runs: [
          [2, 1, 1],
          [2, 3, 1],
          [2, 2, 1],
        ],
      },
      "corrupt",
      GRID,
    ],
    [
      "a grid of 0 columns",
      { ...SMALL, cols: 0 },
      "badGrid",
      "The chart says it is 0×2, which is not a grid we can build.",
    ],
    [
      "a grid over 2000 rows",
      { ...SMALL, rows: 2001 },
      "badGrid",
      "The chart says it is 3×2001, which is not a grid we can build.",
    ],
  ])("refuses %s", (_name, spec, kind, message) => {
    const error = refusal(fixedPatBytes(spec));
    expect([error.kind, error.message]).toEqual([kind, message]);
  });

  it.each<[string, Uint8Array, string]>([
    [
      "wrong magic",
      new TextEncoder().encode("PCStitch Pattern File without version".padEnd(400, "x")),
      "notAChartFile",
    ],
    ["a header cut short", fixedPatBytes(SMALL).slice(0, 200), "corrupt"],
    ["a palette count larger than the file", fixedPatBytes(SMALL).slice(0, 400), "corrupt"],
    ["a file over 32 MB", new Uint8Array(33_554_433), "tooBig"],
  ])("refuses %s", (_name, bytes, kind) => {
    expect(refusal(bytes).kind).toBe(kind);
  });

  it("reads a run of empty cells without checking its palette position", () => {
    expect(readPcStitchChart(fixedPatBytes({ ...SMALL, runs: [[6, 0, 255]] })).runs).toEqual([
      { at: 0, length: 6, index: 0, type: 255 },
    ]);
  });

  it("recognises its header text and nothing else", () => {
    expect(isPcStitchFile(fixedPatBytes(SMALL))).toBe(true);
    expect(isPcStitchFile(fixedPatBytes({ ...SMALL, version: "B" }))).toBe(true);
    expect(isPcStitchFile(new TextEncoder().encode("PCStitch 7 Pattern"))).toBe(false);
  });

  it.each<[string, FixedPatSpec, string[]]>([
    ["an unverified version", { ...SMALL, version: "9" }, ["unverifiedVersion"]],
    ["a non-square fabric", { ...SMALL, countX: 14, countY: 16 }, ["nonSquareFabric"]],
    ["unusual padding before the palette", { ...SMALL, padding: 12 }, ["unexpectedPadding"]],
    [
      "thread copies that disagree",
      { ...SMALL, threads: [{ ...SMALL.threads[0], otherName: "Scarlet" }, SMALL.threads[1]] },
      ["threadCopiesDisagree"],
    ],
  ])("warns of %s", (_name, spec, warnings) => {
    expect(readPcStitchChart(fixedPatBytes(spec)).warnings.map((w) => w.kind)).toEqual(warnings);
  });

  it("reads outline lines in half-cell units and reports the ones it cannot place", () => {
    const chart = readPcStitchChart(
      fixedPatBytes({
        ...SMALL,
        outlines: [
          [1, 1, 1, 4, 3, 1, 1],
          [2, 2, 1, 2, 2, 1, 2],
          [1, 1, 2, 2, 1, 1, 1],
          [1, 1, 1, 2, 1, 1, 5],
        ],
      }),
    );
    expect(chart.backstitch).toEqual([{ x0: 0, y0: 0, x1: 6, y1: 4, index: 1 }]);
    expect(chart.warnings.map((w) => w.kind)).toEqual([
      "truncated",
      "paletteIndexOutOfRange",
      "unverifiedBackstitchSubCell",
    ]);
    expect(chart.warnings[2].detail).toBe(
      "Outline lines used sub-cell position 2, which we have never seen; those lines were skipped because their positions cannot be verified.",
    );
  });

  it("reads no outline lines when the file claims more than it holds", () => {
    const chart = readPcStitchChart(
      fixedPatBytes({ ...SMALL, outlines: [[1, 1, 1, 2, 1, 1, 1]], claimedOutlines: 4_000_000_000 }),
    );
    expect(chart.backstitch).toEqual([]);
    expect(chart.warnings[0]).toEqual({
      kind: "truncated",
      detail: "The file claims 4000000000 outline lines; 1 could be read.",
    });
    expect(chart.skippedSections.map((s) => s.type)).toEqual(["unreadable outline section"]);
  });

  it("never fails other than by refusing, whatever the bytes", () => {
    const base = fixedPatBytes({ ...SMALL, outlines: [[1, 1, 1, 4, 3, 1, 1]] });
    fc.assert(
      fc.property(
        fc.array(fc.tuple(fc.nat(base.length - 1), fc.integer({ min: 0, max: 255 })), { maxLength: 12 }),
        fc.nat(base.length),
        (edits, cut) => {
          const bytes = base.slice(0, Math.max(cut, 24));
          for (const [at, v] of edits) if (at < bytes.length) bytes[at] = v;
          try {
            const chart = readPcStitchChart(bytes);
            expect(chart.runs.reduce((n, r) => n + r.length, 0)).toBe(chart.cols * chart.rows);
          } catch (error) {
            expect(error).toBeInstanceOf(PatReadError);
          }
        },
      ),
      { numRuns: 400 },
    );
  });
});
