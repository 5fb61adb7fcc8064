import type { BackstitchLine } from "../../../base/vocabulary";
import { describe, expect, it } from "vitest";
import { ChartDocument } from "../../chart-document/document";
import { removePaletteEntry } from "../../commands/palette-commands";
import { chart, errorCode, key } from "../../testing/fixtures";
import { BACKSTITCH_KEY, FRACTIONAL_KEY } from "../keys";
import { BackstitchLines, hitBackstitch, readBackstitch, snapToHalfCell } from "./backstitch";
import { addBackstitch, clearFractional, clearObjectLayers, removeBackstitch, setFractional } from "./commands";
import {
  decodeFractional,
  encodeFractional,
  FractionalStitches,
  readFractional,
  type FractionalKind,
  type Quadrant,
} from "./fractional";

const line = (x0: number, y0: number, x1: number, y1: number, k = 1): BackstitchLine => ({ x0, y0, x1, y1, key: k });
/** Quarters then halves of cell 0, as one text. */
const slots = (doc: ChartDocument) => {
  const cell = readFractional(doc.pattern).get(0);
  return cell ? `${cell.quarters.join("")}|${cell.halves.join("")}` : "empty";
};

describe("fractional stitches", () => {
  it.each<[string, string, FractionalKind, Quadrant, number, string]>([
    ["a quarter on the half it lies on removes that half", "0000|10", "quarter", 0, 2, "2000|00"],
    ["an erasing quarter leaves the half", "0000|10", "quarter", 0, 0, "0000|10"],
    ["a quarter on the other half keeps the half", "0000|10", "quarter", 1, 2, "0200|10"],
    ["a half clears the quarters on its diagonal", "1111|00", "half", 2, 3, "0101|30"],
    ["a three-quarter stitch sets the other half and its quarter", "1011|00", "threeQuarter", 1, 2, "0201|20"],
    ["a three-quarter stitch clears its own half", "1010|01", "threeQuarter", 1, 2, "0200|20"],
  ])("%s", (_name, start, kind, quadrant, k, expected) => {
    const doc = new ChartDocument(chart());
    const [quarters, halves] = start.split("|").map((s) => Array.from(s, Number));
    quarters.forEach((q, i) => q && doc.execute(setFractional(0, "quarter", i as Quadrant, key(q))));
    halves.forEach((h, i) => h && doc.execute(setFractional(0, "half", i as Quadrant, key(h))));
    expect(slots(doc)).toBe(start);
    doc.execute(setFractional(0, kind, quadrant, key(k)));
    expect(slots(doc)).toBe(expected);
  });

  it("replaces the whole cell without merging; an unchanged cell or an index off the chart is no change", () => {
    const doc = new ChartDocument(chart());
    doc.execute(setFractional(0, "half", 0, key(1)));
    doc.execute(setFractional(0, "quarter", 1, key(2), { merge: false }));
    expect(slots(doc)).toBe("0200|00");
    expect(doc.execute(setFractional(0, "quarter", 1, key(2)))).toBe(false);
    expect(doc.execute(setFractional(12, "half", 0, key(1)))).toBe(false);
    expect(errorCode(() => doc.execute(setFractional(0, "half", 0, key(9))))).toBe("UNKNOWN_PALETTE_KEY");
    doc.execute(setFractional(0, "quarter", 1, key(0)));
    expect(FRACTIONAL_KEY in doc.pattern.extensions).toBe(false);
    expect(doc.execute(clearFractional([0]))).toBe(false);
  });

  it("reads a record of another size or version as empty and puts it back unchanged when undoing a new stitch", () => {
    const pattern = chart();
    const stale = { version: 1, cols: 4, rows: 4, cells: [0, 1, 0, 0, 0, 0, 0] };
    pattern.extensions[FRACTIONAL_KEY] = stale;
    const doc = new ChartDocument(pattern);
    expect(readFractional(doc.pattern).isEmpty()).toBe(true);
    doc.execute(setFractional(5, "half", 1, key(2)));
    expect(doc.pattern.extensions[FRACTIONAL_KEY]).toEqual({
      version: 1,
      cols: 4,
      rows: 3,
      cells: [5, 0, 0, 0, 0, 0, 2],
    });
    doc.undo();
    expect(doc.pattern.extensions[FRACTIONAL_KEY]).toBe(stale);
  });

  it.each<[string, unknown[], string[]]>([
    [
      "in the writer's order skips groups without a whole index on the chart, reads bad keys as 0 and keeps no empty cell",
      [
        0,
        1,
        70000,
        -1,
        1.5,
        "2",
        0,
        3,
        0,
        0,
        0,
        0,
        0,
        0,
        4.5,
        1,
        1,
        1,
        1,
        1,
        1,
        11,
        0,
        0,
        0,
        0,
        0,
        3,
        12,
        1,
        0,
        0,
        0,
        0,
        0,
        2,
      ],
      ["0:1000|00", "11:0000|03"],
    ],
    [
      "in any other order does the same, and a later group for an index replaces the earlier or, empty, removes it",
      [4, 1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 4, 0, 0, 3, 0, 0, 70000, 0, 0, 0, 0, 0, 0, 0, 12, 1, 0, 0, 0, 0, 0],
      ["4:0030|00"],
    ],
    [
      "with an index given twice in a row keeps the later group",
      [2, 1, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1, 0],
      ["3:0000|10"],
    ],
  ])("a stored list %s", (_name, cells, expected) => {
    const stitches = decodeFractional({ version: 1, cols: 4, rows: 3, cells }, 4, 3);
    expect(stitches.size).toBe(expected.length);
    expect(stitches.entries().map(([i, c]) => `${i}:${c.quarters.join("")}|${c.halves.join("")}`)).toEqual(expected);
  });

  it("counts the keys in quarter and in half slots alike for a decoded record and a built one", () => {
    const built = new FractionalStitches();
    built.set(0, { quarters: [1, 0, 2, 1], halves: [0, 0] });
    built.set(5, { quarters: [0, 0, 0, 0], halves: [3, 1] });
    for (const stitches of [decodeFractional(encodeFractional(built, 4, 3), 4, 3), built]) {
      const { quarters, halves } = stitches.slotCounts();
      expect([...quarters.subarray(0, 4), ...halves.subarray(0, 4)]).toEqual([5, 2, 1, 0, 2, 1, 0, 1]);
    }
  });
});

describe("backstitch", () => {
  it("stores lines top end first, refuses repeats and zero lengths, and skips lines off the chart", () => {
    const doc = new ChartDocument(chart());
    doc.execute(addBackstitch([line(4, 6, 2, 6), line(3, 2, 1, 4)]));
    expect(readBackstitch(doc.pattern).lines()).toEqual([line(2, 6, 4, 6), line(3, 2, 1, 4)]);
    expect(doc.execute(addBackstitch([line(2, 6, 4, 6)]))).toBe(false);
    expect(doc.execute(addBackstitch([line(1.2, 1, 0.9, 1), line(0, 0, 9, 0)]))).toBe(false);
    expect(() => doc.execute(addBackstitch([line(0, 0, 1, 1, 0)]))).toThrow("Backstitch needs a thread color.");
  });

  it("knows which lines it holds through removals, insertions, copies and replacements", () => {
    const lines = new BackstitchLines();
    lines.add(line(0, 0, 2, 0));
    lines.add(line(0, 2, 2, 2));
    const copy = lines.clone();
    lines.removeAt(0);
    expect(lines.add(line(2, 0, 0, 0))).toBe(true);
    expect(copy.add(line(0, 0, 2, 0))).toBe(false);
    lines.insertAt(0, line(0, 4, 2, 4));
    expect(lines.add(line(0, 4, 2, 4))).toBe(false);
    lines.replaceAll([line(0, 2, 2, 2)]);
    expect([lines.add(line(0, 0, 2, 0)), lines.add(line(0, 2, 2, 2))]).toEqual([true, false]);
  });

  it("tells lines apart by numbers that are not whole or lie past 65535", () => {
    const lines = new BackstitchLines();
    const added = [line(0, 0, 2, 0), line(0, 0, 65538, 0), line(0, 0, 2, 0, 65537), line(0, 0, 2, 0, 1.5)];
    expect([...added, line(0, 0, 2, 0, 65537)].map((l) => lines.add(l))).toEqual([true, true, true, true, false]);
  });

  it("reads a record with unit 1 as empty", () => {
    const pattern = chart();
    pattern.extensions[BACKSTITCH_KEY] = { version: 1, unit: 1, cols: 4, rows: 3, lines: [0, 0, 2, 2, 1] };
    expect(readBackstitch(pattern).isEmpty()).toBe(true);
  });

  it.each([
    ["two lines at 0.2 give the older", [line(0, 0, 4, 0), line(0, 0.8, 4, 0.8)], 1, 0.2, 0],
    ["two lines through the point give the newest", [line(0, 0, 4, 0), line(2, 0, 2, 4)], 1, 0, 1],
    ["nothing within the tolerance gives −1", [line(0, 0, 4, 0)], 1, 1, -1],
  ])("picks: %s", (_name, lines, x, y, expected) => {
    expect(hitBackstitch(lines, x, y)).toBe(expected);
  });

  it("snaps to the half-cell lattice inside the chart", () => {
    expect(snapToHalfCell(1.26, -3, 4, 3)).toEqual({ x: 3, y: 0 });
    expect(snapToHalfCell(9, 2.9, 4, 3)).toEqual({ x: 8, y: 6 });
  });

  it("removes lines by position; undo puts them back in place", () => {
    const doc = new ChartDocument(chart());
    doc.execute(addBackstitch([line(0, 0, 2, 0), line(0, 2, 2, 2), line(0, 4, 2, 4)]));
    doc.execute(removeBackstitch([2, 0, 7]));
    expect(readBackstitch(doc.pattern).lines()).toEqual([line(0, 2, 2, 2)]);
    doc.undo();
    expect(
      readBackstitch(doc.pattern)
        .lines()
        .map((l) => l.y0),
    ).toEqual([0, 2, 4]);
  });
});

describe("taking a colour off part stitches and backstitch", () => {
  function withObjects(): ChartDocument {
    const doc = new ChartDocument(chart({ cells: "0000 0000 0000" }));
    doc.execute(setFractional(0, "quarter", 0, key(3)));
    doc.execute(setFractional(0, "quarter", 1, key(2)));
    doc.execute(setFractional(1, "half", 0, key(3)));
    doc.execute(addBackstitch([line(0, 0, 2, 2, 3), line(2, 2, 4, 4, 2)]));
    return doc;
  }
  const objects = (doc: ChartDocument) => [
    doc.pattern.extensions[FRACTIONAL_KEY],
    doc.pattern.extensions[BACKSTITCH_KEY],
  ];

  it("clears its slots and removes its lines in one history entry", () => {
    const doc = withObjects();
    const before = JSON.stringify(objects(doc));
    const entries = doc.history.entries.length;
    doc.execute(clearObjectLayers(key(3)));
    expect(doc.history.entries).toHaveLength(entries + 1);
    expect(readFractional(doc.pattern).entries()).toEqual([[0, { quarters: [0, 2, 0, 0], halves: [0, 0] }]]);
    expect(readBackstitch(doc.pattern).lines()).toEqual([line(2, 2, 4, 4, 2)]);
    doc.undo();
    expect(JSON.stringify(objects(doc))).toBe(before);
    expect(doc.execute(clearObjectLayers(key(1)))).toBe(false);
  });

  it("refuses to remove a palette colour they still use, and removes them with it when clearing", () => {
    const doc = withObjects();
    expect(() => doc.execute(removePaletteEntry(key(3)))).toThrow(
      expect.objectContaining({
        code: "PALETTE_ENTRY_IN_USE",
        message: "Palette key 3 is used by 3 fractional stitches and backstitch lines.",
      }),
    );
    doc.execute(removePaletteEntry(key(3), { clearCells: true }));
    expect([readFractional(doc.pattern).size, readBackstitch(doc.pattern).size, doc.pattern.palette.length]).toEqual([
      1, 1, 2,
    ]);
    doc.undo();
    expect([readFractional(doc.pattern).size, readBackstitch(doc.pattern).size, doc.pattern.palette.length]).toEqual([
      2, 2, 3,
    ]);
  });
});
