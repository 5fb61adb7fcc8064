import type { Craft } from "../../base/vocabulary";
import { describe, expect, it } from "vitest";
import { ChartDocument, createPattern, markNoStitch, type Pattern } from "../../document";
import { newProgress, next } from "../../app/progress";
import {
  blanksToMark,
  instructionStatus,
  isEmptyChart,
  progressOverlay,
  rowAtCell,
  rowHighlight,
  selectedRow,
  stepRow,
} from "./rows";
import { TWO_YARNS } from "../testing/two-yarns";

/** A chart of two colours in stripes, or all of one key when `fill` is given. */
function chart(craft: Craft, cols = 6, rows = 4, fill?: number, extensions: Record<string, unknown> = {}): Pattern {
  const pattern = createPattern({ craft, cols, rows, palette: TWO_YARNS });
  for (let i = 0; i < pattern.cells.length; i++) pattern.cells[i] = fill ?? 1 + (Math.floor(i / cols) % 2);
  return { ...pattern, extensions: { ...pattern.extensions, ...extensions } };
}

describe("the panels' status of a chart", () => {
  it.each([
    ["crossStitch", undefined, "noneForCraft"],
    ["diamondPainting", undefined, "noneForCraft"],
    ["mosaicInset", undefined, "noneForCraft"],
    ["graphghan", 0, "empty"],
    ["graphghan", 1, "empty"],
    ["graphghan", 2, "ok"],
    ["graphghan", undefined, "ok"],
    ["c2c", undefined, "ok"],
    ["knitStranded", undefined, "ok"],
  ] as const)("%s filled with %s is %s", (craft, fill, kind) => {
    expect(instructionStatus(chart(craft, 6, 4, fill)).kind).toBe(kind);
  });

  it("a chart all in the background colour is written only when it is a garment piece or asks for plain rows", () => {
    expect(isEmptyChart(chart("graphghan", 4, 4, 1))).toBe(true);
    expect(isEmptyChart(chart("graphghan", 4, 4, 1, { "marrowlace.patternMaker": { worked: "flat" } }))).toBe(false);
    expect(isEmptyChart(chart("graphghan", 4, 4, 1, { "marrowlace.editor.plainRows": true }))).toBe(false);
    expect(isEmptyChart(chart("graphghan", 4, 4, 0, { "marrowlace.editor.plainRows": true }))).toBe(true);
  });

  it("a generator failure becomes a status and leaves the chart alone", () => {
    const broken = chart("graphghan");
    const cells = broken.cells.slice();
    const status = instructionStatus({
      ...broken,
      extensions: { "marrowlace.patternMaker": { chartOrientation: "asWorn" } },
    });
    expect(status.kind).toBe("error");
    expect(broken.cells).toEqual(cells);
  });

  it("ok rows carry one formatted line per row", () => {
    const status = instructionStatus(chart("c2c", 3, 3));
    if (status.kind !== "ok") throw new Error(status.kind);
    expect(status.lines).toHaveLength(5);
    expect(status.lines[0]).toMatch(/1/);
  });
});

describe("moving the selected row", () => {
  it.each([
    [null, 1, 5, 0],
    [null, -1, 5, 4],
    [2, 1, 5, 3],
    [4, 1, 5, 4],
    [0, -1, 5, 0],
    [9, 1, 5, 0],
    [null, 1, 0, null],
  ])("from %s by %s in %s rows lands on %s", (from, by, count, to) => {
    expect(stepRow(from, by, count)).toBe(to);
  });

  it("a selection past the rows (after an edit removed some) shows none", () => {
    expect(selectedRow(7, 5)).toBeNull();
    expect(selectedRow(4, 5)).toBe(4);
  });
});

describe("the rows on the canvas", () => {
  const c2c = (corner: Pattern["instructions"]["startCorner"]) => {
    const pattern = chart("c2c", 4, 3);
    const withCorner = { ...pattern, instructions: { ...pattern.instructions, startCorner: corner } };
    const status = instructionStatus(withCorner);
    if (status.kind !== "ok") throw new Error(status.kind);
    return status.result.rows;
  };

  it.each([
    ["bottomRight", { col: 3, row: 2 }, 1],
    ["bottomRight", { col: 0, row: 0 }, 6],
    ["bottomLeft", { col: 0, row: 2 }, 1],
    ["topLeft", { col: 1, row: 1 }, 3],
  ] as const)("a tap on a C2C chart starting %s at %j selects diagonal %s", (corner, cell, diagonal) => {
    const rows = c2c(corner);
    const index = rowAtCell(rows, cell, { cols: 4, rows: 3 }, "c2c", corner);
    expect(index === null ? null : rows[index]?.number).toBe(diagonal);
  });

  it("a tap on a row chart selects the written row of that chart row", () => {
    const status = instructionStatus(chart("graphghan", 5, 4));
    if (status.kind !== "ok") throw new Error(status.kind);
    const index = rowAtCell(status.result.rows, { col: 2, row: 1 }, { cols: 5, rows: 4 }, "graphghan", "bottomRight");
    expect(index === null ? null : status.result.rows[index]?.chartRow).toBe(1);
  });

  it("worked rows become the renderer's marks: diagonal numbers for C2C, chart rows otherwise", () => {
    const record = next(next(newProgress("diagonals", 6, 0), 1), 2);
    const rows = c2c("bottomLeft");
    expect(progressOverlay(rows, record, "c2c", "bottomLeft")).toEqual({
      unit: "diagonals",
      startCorner: "bottomLeft",
      current: 3,
      done: new Set([1, 2]),
    });
    const status = instructionStatus(chart("graphghan", 5, 4));
    if (status.kind !== "ok") throw new Error(status.kind);
    const overlay = progressOverlay(status.result.rows, next(newProgress("rows", 4, 0), 1), "graphghan", "bottomRight");
    expect(overlay).toMatchObject({
      unit: "rows",
      current: status.result.rows[1]?.chartRow,
      done: new Set([status.result.rows[0]?.chartRow]),
    });
    expect(progressOverlay(rows, null, "c2c", "bottomLeft")).toBeNull();
  });

  it("the selected row is outlined along all of its cells (the span's end is past the last one)", () => {
    const status = instructionStatus(chart("graphghan", 5, 4));
    if (status.kind !== "ok") throw new Error(status.kind);
    const row = status.result.rows[0];
    expect(rowHighlight(row)).toEqual({ row: row?.first.row, from: 0, to: 5 });
    expect(rowHighlight(undefined)).toBeNull();
  });
});

describe("the offer to mark blank cells as No stitch", () => {
  /** Stripes with the first `blanks` cells of the bottom row left blank, `marked` of them marked. */
  function withBlanks(craft: Craft, blanks: number, marked = 0): Pattern {
    const c = chart(craft);
    for (let i = 0; i < blanks; i++) c.cells[18 + i] = 0;
    if (marked === 0) return c;
    const doc = new ChartDocument(c);
    doc.execute(markNoStitch(Array.from({ length: marked }, (_, i) => 18 + i)));
    return doc.pattern;
  }
  const offer = (c: Pattern, editable = true) => {
    const status = instructionStatus(c);
    return status.kind === "ok" ? blanksToMark(c, status.result, editable) : `status ${status.kind}`;
  };

  it.each([
    ["graphghan", 2, 0, true, 2],
    ["graphghan", 0, 0, true, 0],
    ["graphghan", 2, 0, false, 0],
    ["filet", 3, 0, true, 3],
    ["graphghan", 3, 1, true, 2],
    ["graphghan", 2, 2, true, 0],
  ] as const)(
    "%s with %s blank cells (%s marked), editable %s: %s to mark",
    (craft, blanks, marked, editable, count) => {
      expect(offer(withBlanks(craft, blanks, marked), editable)).toBe(count);
    },
  );
});
