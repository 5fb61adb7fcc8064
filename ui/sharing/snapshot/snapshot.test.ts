import { describe, expect, it } from "vitest";
import { snapshotProblem } from "../../../src/service/testing/share_rules.mjs";
import type { Craft } from "../../base/vocabulary";
import { createPattern, isCoreError, type PaletteEntry, type PaletteKey, type Pattern } from "../../document";
import { generateInstructions, type InstructionResult } from "../../instructions";
import { buildShareSnapshot, shareSnapshotFor, type ShareSnapshot } from "./build";
import { encodeCellRuns } from "./cell-runs";
import { cleanShareText } from "./clean";
import { shareRowHash, shareRowHashes } from "./row-hash";

const entry = (key: number, extra: Partial<PaletteEntry> = {}): PaletteEntry => ({
  key: key as PaletteKey,
  name: `Colour ${key}`,
  abbrev: `C${key}`,
  rgb: { r: key % 256, g: 40, b: 90 },
  symbolId: "",
  order: key,
  ...extra,
});

/** A chart of rows of digits, top row first. */
function chartOf(craft: Craft, rows: string, palette = [entry(1), entry(2), entry(3)]): Pattern {
  const lines = rows.trim().split(/\s+/);
  const pattern = createPattern({ craft, cols: lines[0].length, rows: lines.length, id: "chart-1", palette });
  pattern.cells.set(Uint16Array.from(lines.join(""), Number));
  return pattern;
}

/** Every snapshot these tests build must be one the service takes. */
function accepted(snapshot: ShareSnapshot): ShareSnapshot {
  expect(snapshotProblem(JSON.parse(JSON.stringify(snapshot)))).toBeNull();
  return snapshot;
}

function refusal(action: () => unknown): { code: string; message: string } | null {
  try {
    action();
    return null;
  } catch (error) {
    if (!isCoreError(error)) throw error;
    return { code: error.code, message: error.message };
  }
}

describe("encodeCellRuns", () => {
  it.each([
    ["two empty cells", [0, 0], "AgA"],
    ["runs of 0, 1 and 2", [0, 0, 0, 1, 1, 2], "AwACAQEC"],
    ["200 cells of key 300 (two-byte numbers)", Array(200).fill(300), "yAGsAg"],
    ["no cells", [], ""],
  ])("%s", (_, cells, text) => {
    expect(encodeCellRuns(Uint16Array.from(cells))).toBe(text);
  });

  it("writes a full 2000 × 2000 chart of alternating keys", () => {
    const cells = Uint16Array.from({ length: 4_000_000 }, (_, i) => 1 + (i % 2));
    const bytes = Buffer.from(encodeCellRuns(cells), "base64url");
    expect(bytes.length).toBe(8_000_000);
    expect([...bytes.subarray(0, 4)]).toEqual([1, 1, 1, 2]);
  });
});

describe("shareRowHash", () => {
  it.each([
    [3, "abc", "ee6c13b2"],
    [0, "", "31ed8b7d"],
  ])("total %i and %j hash to %s", (total, text, hash) => {
    expect(shareRowHash({ total, text })).toBe(hash);
  });

  it("hashes UTF-16 code units, not UTF-8 bytes, and tells totals apart", () => {
    expect(shareRowHash({ total: 1, text: "é" })).not.toBe(shareRowHash({ total: 1, text: "Ã©" }));
    expect(shareRowHash({ total: 12, text: "3" })).not.toBe(shareRowHash({ total: 1, text: "23" }));
    expect(shareRowHashes({ rows: [{ total: 3, text: "abc" }] })).toEqual(["ee6c13b2"]);
  });
});

describe("cleanShareText", () => {
  it("removes control characters but keeps tab and line breaks, trims, then cuts", () => {
    expect(cleanShareText(" \u0000a\tb\nc\r\u0007\u007f ", 100)).toBe("a\tb\nc");
    expect(cleanShareText("ab😀cd", 3)).toBe("ab\ud83d");
  });
});

describe("buildShareSnapshot", () => {
  it("keeps only the colours in use, in palette order, with clamped hex", () => {
    const palette = [entry(3, { rgb: { r: 300, g: -4, b: 15.6 } }), entry(1, { name: "\u0001Red  " }), entry(2)];
    // Colours out of range come only from damaged files: set past the document's checks.
    const pattern = { ...chartOf("crossStitch", "10 03"), palette };
    const snapshot = accepted(buildShareSnapshot({ pattern, result: null, title: "T" }));
    expect(snapshot.palette).toEqual([
      { key: 3, name: "Colour 3", abbrev: "C3", hex: "#ff0010" },
      { key: 1, name: "Red", abbrev: "C1", hex: "#01285a" },
    ]);
    expect(snapshot.unit).toBe("rows");
    expect(snapshot.grid).toEqual({ cols: 2, rows: 2, cellAspect: 1, offset: "none" });
    expect(Object.keys(snapshot)).toEqual([
      "v",
      "title",
      "designer",
      "note",
      "craft",
      "unit",
      "grid",
      "palette",
      "cells",
      "header",
      "rows",
    ]);
  });

  it("gives an all-empty chart an empty palette", () => {
    const snapshot = accepted(buildShareSnapshot({ pattern: chartOf("c2c", "00"), result: null, title: "T" }));
    expect(snapshot).toMatchObject({ palette: [], cells: "AgA", unit: "diagonals" });
  });

  it.each([
    ["spaces", "   ", "Untitled pattern"],
    ["control characters", "\u0001\u0002", "Untitled pattern"],
    ["a long title", "x".repeat(130), "x".repeat(120)],
  ])("a title of %s", (_, title, expected) => {
    expect(accepted(buildShareSnapshot({ pattern: chartOf("c2c", "1"), result: null, title })).title).toBe(expected);
  });

  it("sends a designer or note of only spaces as null", () => {
    const snapshot = buildShareSnapshot({
      pattern: chartOf("c2c", "1"),
      result: null,
      title: "T",
      designer: "  ",
      note: " \u0003 ",
    });
    expect([snapshot.designer, snapshot.note]).toEqual([null, null]);
  });

  it("cuts the header to 40 lines before cleaning, keeping lines that clean to nothing", () => {
    const header = ["\u0001", ...Array.from({ length: 45 }, (_, i) => `line ${i}`)];
    const snapshot = accepted(buildShareSnapshot({ pattern: chartOf("c2c", "1"), result: null, title: "T", header }));
    expect(snapshot.header).toHaveLength(40);
    expect(snapshot.header[0]).toBe("");
  });

  it("writes each row with its note only when there is one", () => {
    const pattern = chartOf("graphghan", "12 21");
    const result = generateInstructions(pattern);
    const snapshot = accepted(
      buildShareSnapshot({
        pattern,
        result,
        title: "T",
        rowNote: (row) => (row.number === 1 ? "  " : row.number === 2 ? "Turn." : null),
      }),
    );
    expect(snapshot.rows).toHaveLength(2);
    expect(snapshot.rows[0]).toMatchObject({ n: 1, text: "Row 1", total: result.rows[0].total, note: "" });
    expect(snapshot.rows[1]).toMatchObject({ n: 2, note: "Turn." });
    expect(snapshot.rows[0].first).toEqual([result.rows[0].first.row, result.rows[0].first.col]);
  });

  const wide = (pattern: Pattern): Pattern => ({ ...pattern, grid: { ...pattern.grid, cols: 2001 } });
  const unverified = (pattern: Pattern): InstructionResult => {
    const result = generateInstructions(pattern);
    return { ...result, rows: [{ ...result.rows[0], total: result.rows[0].expectedTotal + 1 }] };
  };
  const many = Array.from({ length: 1025 }, (_, i) => entry(i + 1));
  const colourful = (() => {
    const pattern = createPattern({ craft: "crossStitch", cols: 33, rows: 32, id: "c", palette: many });
    pattern.cells.set(Uint16Array.from({ length: 1025 }, (_, i) => i + 1));
    return pattern;
  })();

  it.each<[string, () => ShareSnapshot, string, string]>([
    [
      "1,025 colours",
      () => buildShareSnapshot({ pattern: colourful, result: null, title: "T" }),
      "LIMIT_EXCEEDED",
      "share: 1025 colours; the most is 1024",
    ],
    [
      "2,001 columns",
      () => buildShareSnapshot({ pattern: wide(chartOf("c2c", "1")), result: null, title: "T" }),
      "LIMIT_EXCEEDED",
      "share: chart is 2001×1; the most is 2000 on a side",
    ],
    [
      "cells that do not fill the grid",
      () => {
        const pattern = chartOf("c2c", "11");
        return buildShareSnapshot({ pattern: { ...pattern, cells: new Uint16Array(1) }, result: null, title: "T" });
      },
      "INVALID_ARGUMENT",
      "share: cells do not match the grid",
    ],
    [
      "a key missing from the palette",
      () => buildShareSnapshot({ pattern: chartOf("c2c", "19"), result: null, title: "T" }),
      "UNKNOWN_PALETTE_KEY",
      "share: cell key 9 is not in the palette",
    ],
    [
      "an unverified row",
      () => {
        const pattern = chartOf("graphghan", "12 21");
        return buildShareSnapshot({ pattern, result: unverified(pattern), title: "T" });
      },
      "INVALID_ARGUMENT",
      "share: row 1 is not verified",
    ],
  ])("refuses %s", (_, build, code, message) => {
    expect(refusal(build)).toEqual({ code, message });
  });
});

describe("shareSnapshotFor", () => {
  it("writes the rows and header of a crochet chart in the chart's format", () => {
    const pattern = chartOf("graphghan", "112 211 121");
    const snapshot = accepted(shareSnapshotFor(pattern, { title: "Granny", designer: "Ann", note: "Thanks" }));
    expect(snapshot.rows).toHaveLength(3);
    expect(snapshot.rows[0].text).not.toBe("Row 1");
    expect(snapshot.header.length).toBeGreaterThan(0);
    expect([snapshot.title, snapshot.designer, snapshot.note]).toEqual(["Granny", "Ann", "Thanks"]);
  });

  it.each<[string, Pattern]>([
    ["a cross-stitch chart", chartOf("crossStitch", "12 21")],
    [
      "a chart whose rows cannot be written",
      (() => {
        const pattern = chartOf("graphghan", "12 21");
        return { ...pattern, extensions: { "marrowlace.patternMaker": { chartOrientation: "asWorn" } } };
      })(),
    ],
  ])("shares %s with no rows and no header", (_, pattern) => {
    const snapshot = accepted(shareSnapshotFor(pattern, { title: "T" }));
    expect([snapshot.rows, snapshot.header]).toEqual([[], []]);
  });
});
