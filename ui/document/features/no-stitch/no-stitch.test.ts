import { describe, expect, it } from "vitest";
import fc from "fast-check";
import { ChartDocument } from "../../chart-document/document";
import { replaceColor, setCells } from "../../commands/cell-commands";
import { replacePatternCommand } from "../../commands/replace-pattern";
import { setMeta } from "../../commands/setting-commands";
import { boxMask } from "../../cells/mask-build";
import { chart, cellsText, key } from "../../testing/fixtures";
import type { Pattern } from "../../pattern/types";
import { encodeRle1 } from "../rle1";
import {
  markBlanksNoStitch,
  markNoStitch,
  renamePiece,
  unmarkNoStitch,
  clearUnderMarks,
  markSelectionNoStitch,
} from "./commands";
import { blankUnmarkedCount, cellsWithMarks, flattenedCells, NO_STITCH_KEY, noStitchOf, readNoStitch } from "./record";

/** A chart whose stored no-stitch record marks the cells given as 1 in `marks`. */
function storedWithMarks(cells: string, marks: string, extra: Record<string, unknown> = {}): Pattern {
  const pattern = chart({ cells });
  const bytes = Array.from(marks.replace(/\s+/g, ""), Number);
  pattern.extensions[NO_STITCH_KEY] = {
    version: 1,
    cols: 4,
    rows: 3,
    mask: encodeRle1(bytes),
    under: encodeRle1(new Array(12).fill(0)),
    ...extra,
  };
  return pattern;
}

const underText = (doc: ChartDocument) => Array.from(readNoStitch(doc.pattern)?.under ?? []).join("");

describe("the no-stitch record", () => {
  it("opens a stored mark over a colour with the cell empty and the colour under the mark", () => {
    const doc = new ChartDocument(storedWithMarks("1200 0000 0003", "0100 0000 0001"));
    expect(cellsText(doc.pattern)).toBe("1000 0000 0000");
    expect(underText(doc)).toBe("020000000003");
    expect(Array.from(flattenedCells(doc.pattern))).toEqual([1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3]);
    expect(Array.from(cellsWithMarks(doc.pattern)!.subarray(0, 2))).toEqual([1, 65538]);
    expect(blankUnmarkedCount(doc.pattern)).toBe(9);
  });

  it("is copied in its stored form", () => {
    const doc = new ChartDocument(storedWithMarks("1200 0000 0000", "0100 0000 0000"));
    const copy = structuredClone(doc.pattern);
    expect(copy.extensions[NO_STITCH_KEY]).toEqual({
      version: 1,
      cols: 4,
      rows: 3,
      mask: { e: "rle1", d: [0, 1, 1, 1, 0, 10] },
      under: { e: "rle1", d: [0, 1, 2, 1, 0, 10] },
    });
  });

  it.each([
    ["of a newer version", { version: 2 }],
    ["of another grid size", { rows: 4 }],
    ["with an unreadable mask", { mask: { e: "rle2", d: [] } }],
  ])("reads a record %s as absent and keeps it stored unchanged", (_name, extra) => {
    const pattern = storedWithMarks("1200 0000 0000", "0100 0000 0000", extra);
    const stored = JSON.stringify(pattern.extensions[NO_STITCH_KEY]);
    const doc = new ChartDocument(pattern);
    doc.execute(setCells([1], key(3)));
    expect([cellsText(doc.pattern), noStitchOf(doc.pattern)]).toEqual(["1300 0000 0000", undefined]);
    expect(JSON.stringify(doc.pattern.extensions[NO_STITCH_KEY])).toBe(stored);
  });

  it("keeps the first 500 readable piece names, trimmed and cut to 60 characters", () => {
    const pieces = Array.from({ length: 600 }, (_, i) => ({
      name: ` Piece ${i} ${"x".repeat(70)}`,
      anchor: { row: i % 3, col: 0 },
    }));
    pieces[0] = { name: "   ", anchor: { row: 0, col: 0 } };
    pieces[1] = { name: "Off", anchor: { row: 9, col: 0 } };
    const names = readNoStitch(storedWithMarks("0000 0000 0000", "1000 0000 0000", { pieces }))!.names;
    expect(names).toHaveLength(498);
    expect(names[0].name).toBe(`Piece 2 ${"x".repeat(52)}`);
  });
});

describe("painting over marks", () => {
  const marked = () => new ChartDocument(storedWithMarks("1200 0000 0000", "0110 0000 0000"));

  it("keeps a painted marked cell empty and puts the colour under the mark; unmarking shows it", () => {
    const doc = marked();
    doc.execute(setCells([1, 2, 3], key(3)));
    expect([cellsText(doc.pattern), underText(doc)]).toEqual(["1003 0000 0000", "033000000000"]);
    doc.execute(unmarkNoStitch([2]));
    expect(cellsText(doc.pattern)).toBe("1033 0000 0000");
  });

  it("erasing a marked cell clears the key under it as well", () => {
    const doc = marked();
    doc.execute(setCells([1], key(0)));
    expect(underText(doc)).toBe("000000000000");
  });

  it("undo restores the keys under the marks exactly, and redo repeats the stroke", () => {
    const doc = marked();
    doc.beginTransaction("Stroke");
    doc.execute(setCells([1], key(3)));
    doc.execute(setCells([2, 5], key(1)));
    doc.commit();
    doc.undo();
    expect([cellsText(doc.pattern), underText(doc)]).toEqual(["1000 0000 0000", "020000000000"]);
    doc.redo();
    expect([cellsText(doc.pattern), underText(doc)]).toEqual(["1000 0100 0000", "031000000000"]);
  });

  it("holds the marks for setCells indices in any order", () => {
    const doc = marked();
    doc.execute(setCells([11, 2, 0], key(3)));
    expect([cellsText(doc.pattern), underText(doc)]).toEqual(["3000 0000 0003", "023000000000"]);
  });

  it("leaves setting edits mergeable on a chart with marks", () => {
    const doc = marked();
    doc.execute(setMeta({ title: "A" }), { mergeKey: "t" });
    doc.execute(setMeta({ title: "B" }), { mergeKey: "t" });
    expect(doc.history.entries).toHaveLength(1);
    expect(cellsText(doc.pattern)).toBe("1000 0000 0000");
  });

  it("lets colour commands see the colours under the marks", () => {
    const doc = marked();
    doc.execute(replaceColor(key(2), key(3)));
    expect(underText(doc)).toBe("030000000000");
  });

  it("absorbs a replacement record's colours on its marks", () => {
    const doc = marked();
    doc.execute(replacePatternCommand(storedWithMarks("0330 0000 0000", "0010 0000 0000"), "loadOther", "Load"));
    expect([cellsText(doc.pattern), underText(doc)]).toEqual(["0300 0000 0000", "003000000000"]);
    doc.undo();
    expect([cellsText(doc.pattern), underText(doc)]).toEqual(["1000 0000 0000", "020000000000"]);
  });

  it("keeps marked cells empty however they are painted", () => {
    const step = fc.oneof(
      fc.record({ paint: fc.array(fc.nat(11), { maxLength: 6 }), key: fc.integer({ min: 0, max: 3 }) }),
      fc.record({ from: fc.integer({ min: 1, max: 3 }), to: fc.integer({ min: 0, max: 3 }) }),
    );
    fc.assert(
      fc.property(fc.array(step, { maxLength: 8 }), fc.boolean(), (steps, inTransaction) => {
        const doc = new ChartDocument(storedWithMarks("1230 1230 1230", "0110 1001 0110"));
        const model = flattenedCells(doc.pattern);
        const start = model.slice();
        if (inTransaction) doc.beginTransaction("All");
        for (const s of steps) {
          if ("paint" in s) {
            doc.execute(setCells(s.paint, key(s.key)));
            for (const i of s.paint) model[i] = s.key;
          } else {
            doc.execute(replaceColor(key(s.from), key(s.to)));
            model.forEach((v, i) => v === s.from && (model[i] = s.to));
          }
          const mask = readNoStitch(doc.pattern)!;
          expect(mask.count).toBe(6);
          for (const i of mask.marked()) expect(doc.pattern.cells[i]).toBe(0);
          expect(flattenedCells(doc.pattern)).toEqual(model);
        }
        if (inTransaction) doc.commit();
        doc.goTo(0);
        expect(flattenedCells(doc.pattern)).toEqual(start);
      }),
      { numRuns: 150 },
    );
  });
});

describe("mark commands", () => {
  it("marks cells, moving their colours under, and undo removes the record again", () => {
    const doc = new ChartDocument(chart({ cells: "1200 0000 0000" }));
    doc.execute(markNoStitch([1, 1, 40, 2]));
    expect([cellsText(doc.pattern), underText(doc)]).toEqual(["1000 0000 0000", "020000000000"]);
    doc.undo();
    expect([cellsText(doc.pattern), NO_STITCH_KEY in doc.pattern.extensions]).toEqual(["1200 0000 0000", false]);
  });

  it("restores an unreadable stored record when marking is undone", () => {
    const pattern = storedWithMarks("0000 0000 0000", "1000 0000 0000", { version: 2 });
    const stored = pattern.extensions[NO_STITCH_KEY];
    const doc = new ChartDocument(pattern);
    doc.execute(markSelectionNoStitch(boxMask(0, 0, 1, 0, 4, 3)));
    expect(noStitchOf(doc.pattern)?.count).toBe(2);
    doc.undo();
    expect(doc.pattern.extensions[NO_STITCH_KEY]).toBe(stored);
  });

  it("marks blanks (nothing on a chart without them) and clears colours under marks", () => {
    expect(new ChartDocument(chart({ cells: "1111 2222 3333" })).execute(markBlanksNoStitch())).toBe(false);
    const doc = new ChartDocument(storedWithMarks("1200 0000 0000", "0100 0000 0000"));
    doc.execute(markBlanksNoStitch());
    expect(noStitchOf(doc.pattern)?.count).toBe(11);
    doc.execute(clearUnderMarks());
    expect([underText(doc), doc.execute(clearUnderMarks())]).toEqual(["000000000000", false]);
  });

  it("names pieces; an empty name removes the piece's name", () => {
    const doc = new ChartDocument(storedWithMarks("0000 0000 0000", "1000 0000 0000"));
    const inPiece = (row: number) => row === 0;
    doc.execute(renamePiece({ row: 0, col: 2 }, "  Front  ", inPiece));
    expect(readNoStitch(doc.pattern)!.names).toEqual([{ name: "Front", anchor: { row: 0, col: 2 } }]);
    expect(JSON.parse(JSON.stringify(doc.pattern.extensions[NO_STITCH_KEY])).pieces).toHaveLength(1);
    expect(doc.execute(renamePiece({ row: 0, col: 2 }, "Front", inPiece))).toBe(false);
    doc.execute(renamePiece({ row: 0, col: 1 }, " ", inPiece));
    expect(readNoStitch(doc.pattern)!.names).toEqual([]);
    expect("pieces" in (doc.pattern.extensions[NO_STITCH_KEY] as object)).toBe(false);
  });
});
