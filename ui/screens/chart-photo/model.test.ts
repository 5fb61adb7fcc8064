import { describe, expect, it } from "vitest";
import {
  chartOf,
  checkCell,
  isHardToRead,
  stepperGrid,
  stepStates,
  unsureCells,
  workingCopyOf,
  type KeyRow,
} from "./model";
import { handRead, keyEntry } from "./testing";

const entry = keyEntry;
const readOf = handRead;

const colorName = (n: number) => `Color ${n}`;

describe("the steps", () => {
  it.each([
    ["pdf", "pages", ["on", "todo", "todo", "todo"]],
    ["pdf", "key", ["done", "done", "on", "todo"]],
    ["photo", "grid", ["on", "todo", "todo"]],
    ["photo", "check", ["done", "done", "on"]],
  ] as const)("a %s source on %s: %j", (kind, step, states) => {
    expect(stepStates(kind, step).map((s) => s.state)).toEqual(states);
  });
});

describe("the steppers", () => {
  it.each([
    ["no count shown yet", null, "cols", 1, null],
    ["columns shown, no rows", { cols: 12, rows: 0 }, "cols", 1, null],
    ["plus on the columns", { cols: 12, rows: 9 }, "cols", 1, { cols: 13, rows: 9 }],
    ["minus on the rows stops at 1", { cols: 12, rows: 1 }, "rows", -1, { cols: 12, rows: 1 }],
  ] as const)("%s", (_, shown, side, delta, grid) => {
    expect(stepperGrid(shown, side, delta)).toEqual(grid);
  });
});

describe("the squares to check", () => {
  const read = readOf(3, 2, [0, 0, 1, 1, 0, -1], [0.9, 0.2, 0.45, 0.1, 0.5, 0.3], [entry(), entry()]);

  it("are those below 0.5 and not checked, least sure first", () => {
    expect(unsureCells(read, new Set())).toEqual([3, 1, 5, 2]);
    expect(unsureCells(read, new Set([1, 5]))).toEqual([3, 2]);
  });

  it("checking one sets its colour in the working copy only and marks it", () => {
    const copy = workingCopyOf({ kind: "photo", name: "a.jpg" }, read, "graphghan", colorName);
    const checked = checkCell(copy, 3, 0);
    expect([checked.result.cells[3], read.cells[3], [...checked.checked]]).toEqual([0, 1, [3]]);
    expect([...checkCell(checked, 1).checked]).toEqual([3, 1]);
  });

  it.each([
    [13, 100, true],
    [12, 100, false],
    [0, 0, false],
  ])("%i unsure of %i is hard to read: %s", (unsure, cells, hard) => {
    expect(isHardToRead(unsure, cells, 0.12)).toBe(hard);
  });
});

describe("the palette and cells of the chart", () => {
  it("letters entries past Z, names untouched rows automatically and blanks empty rows and unread cells", () => {
    const key = Array.from({ length: 29 }, (_, i) =>
      entry({ color: { r: i * 8, g: 100, b: 200 - i * 5 }, count: i === 1 ? 0 : 1 }),
    );
    const cells = [0, 1, 27, 28, -1, 2];
    const read = readOf(6, 1, cells, [1, 1, 1, 1, 1, 1], key);
    const copy = workingCopyOf({ kind: "pdf", name: "p.pdf" }, read, "graphghan", colorName);
    const rows: KeyRow[] = copy.key.map((row) => (row.index === 2 ? { ...row, name: "Sky", nameTouched: true } : row));
    const { palette, cells: made } = chartOf({ ...copy, key: rows });
    // Row 1 is used by no cell: it gives no entry, and its cells stay blank.
    expect(palette).toHaveLength(28);
    expect(palette.slice(0, 3).map((e) => [e.key, e.abbrev, e.name, e.nameAuto])).toEqual([
      [1, "A", "Color 1", true],
      [2, "B", "Sky", false],
      [3, "C", "Color 4", true],
    ]);
    expect(palette.slice(25).map((e) => e.abbrev)).toEqual(["Z", "AA", "AB"]);
    expect([...made]).toEqual([1, 0, 27, 28, 0, 2]);
    expect(palette.every((e) => e.symbolId !== "")).toBe(true);
  });

  it("a row without a colour takes its stand-in; a picked yarn names the entry's yarn", () => {
    const read = readOf(2, 1, [0, 1], [1, 1], [entry({ color: null, symbolBitmap: new Uint8Array(576) }), entry()]);
    const copy = workingCopyOf({ kind: "photo", name: "a.jpg" }, read, "graphghan", colorName);
    const yarn = { lineId: "line", shadeId: "0042", name: "Moss 0042 · Line", rgb: { r: 1, g: 2, b: 3 } };
    const { palette } = chartOf({ ...copy, key: copy.key.map((row) => (row.index === 1 ? { ...row, yarn } : row)) });
    expect(palette.map((e) => [e.rgb, e.nameAuto, e.yarn])).toEqual([
      [{ r: 178, g: 58, b: 48 }, true, undefined],
      [{ r: 1, g: 2, b: 3 }, false, { brand: "", colorName: "Moss 0042 · Line", colorCode: "0042", lineId: "line" }],
    ]);
  });
});

describe("a joined chart as a read", () => {
  it("is a symbol read when an entry has a bitmap and no colour, with its mesh in cell units", () => {
    const symbol = readOf(2, 1, [0, 1], [1, 1], [entry({ color: null, symbolBitmap: new Uint8Array(576) }), entry()]);
    expect([symbol.mode, symbol.grid.sizeConfidence, symbol.pageFound, symbol.keyFound]).toEqual([
      "symbol",
      1,
      false,
      true,
    ]);
    // Mesh point (r, c) stands at (c, r): row 1, column 2 is the last point.
    expect([...symbol.grid.mesh.slice(-2)]).toEqual([2, 1]);
    expect(readOf(1, 1, [0], [1], [entry({ fromKey: false })]).mode).toBe("color");
  });
});
