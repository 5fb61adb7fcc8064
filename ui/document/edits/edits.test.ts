import { describe, expect, it } from "vitest";
import { chart, cellsText } from "../testing/fixtures";
import { CellsEdit, CellWriter } from "./cells-edit";
import { PatternFieldsEdit } from "./fields-edit";
import { mergeChanges } from "./merge-changes";
import { EditRecorder } from "./recorder";
import type { DocumentChange, DocumentEdit, DocumentState } from "./types";

const stateOf = (cells = "0000 0000 0000"): DocumentState => ({ pattern: chart({ cells }), selection: undefined });

function paint(state: DocumentState, writes: Array<[number, number]>): CellsEdit {
  const writer = new CellWriter(state.pattern.cells, state.pattern.grid.cols);
  for (const [index, key] of writes) writer.set(index, key);
  return writer.finish()!;
}

/** A structural stand-in: reverses the cell array. */
const mirror: DocumentEdit = {
  structural: true,
  reapply: (s) => s.pattern.cells.reverse(),
  revert: (s) => s.pattern.cells.reverse(),
  describe: (c) => c.push({ kind: "grid" }),
};

describe("CellWriter", () => {
  it("finishes with nothing when every cell already holds its key", () => {
    const state = stateOf("1200 0000 0000");
    const writer = new CellWriter(state.pattern.cells, 4);
    writer.set(0, 1);
    writer.set(1, 2);
    expect(writer.count).toBe(0);
    expect(writer.finish()).toBeUndefined();
  });

  it("keeps single keys when all old or all new keys agree, and bounds what it wrote", () => {
    const state = stateOf("1200 0000 0000");
    const edit = paint(state, [
      [0, 3],
      [1, 3],
      [9, 3],
    ]);
    expect(edit.after).toBe(3);
    expect(Array.from(edit.before as Uint16Array)).toEqual([1, 2, 0]);
    expect(edit.dirty).toEqual({ col: 0, row: 0, cols: 2, rows: 3 });
    edit.revert(state);
    expect(cellsText(state.pattern)).toBe("1200 0000 0000");
  });

  it("grows past its first buffer", () => {
    const state: DocumentState = { pattern: chart({ cols: 50, rows: 50 }), selection: undefined };
    const writer = new CellWriter(state.pattern.cells, 50, 1);
    for (let i = 0; i < 2500; i++) writer.set(i, (i % 3) + 1);
    expect(writer.finish()!.indices.length).toBe(2500);
  });
});

describe("EditRecorder", () => {
  it("drops a cell that three strokes paint red, blue and back", () => {
    const state = stateOf();
    const recorder = new EditRecorder();
    recorder.add(
      paint(state, [
        [0, 1],
        [5, 1],
      ]),
    );
    recorder.add(paint(state, [[0, 2]]));
    recorder.add(paint(state, [[0, 0]]));
    const edit = recorder.finish() as CellsEdit;
    expect(Array.from(edit.indices)).toEqual([5]);
    expect(recorder.isEmpty()).toBe(true);
  });

  it("records nothing when every painted cell ends where it began", () => {
    const state = stateOf();
    const recorder = new EditRecorder();
    recorder.add(paint(state, [[1, 1]]));
    recorder.add(paint(state, [[1, 0]]));
    expect(recorder.finish()).toBeUndefined();
  });

  it("keeps paint runs on both sides of a structural edit apart, so undo replays them in order", () => {
    const state = stateOf("1000 0000 0000");
    const recorder = new EditRecorder();
    recorder.add(paint(state, [[1, 2]]));
    mirror.reapply(state);
    recorder.add(mirror);
    recorder.add(paint(state, [[1, 3]]));
    const edit = recorder.finish()!;
    const parts: DocumentChange[] = [];
    edit.describe(parts);
    expect(parts.map((p) => p.kind)).toEqual(["cells", "grid", "cells"]);
    expect(cellsText(state.pattern)).toBe("0300 0000 0021");
    edit.revert(state);
    expect(cellsText(state.pattern)).toBe("1000 0000 0000");
    edit.reapply(state);
    expect(cellsText(state.pattern)).toBe("0300 0000 0021");
  });

  it("keeps the order of another edit that touches cells", () => {
    const state = stateOf();
    const recorder = new EditRecorder();
    const first = paint(state, [[0, 1]]);
    const wrapped = paint(state, [[0, 2]]);
    // An edit that is not a CellsEdit but writes cells, as the no-stitch step makes.
    const opaque: DocumentEdit = {
      structural: false,
      reapply: (s) => wrapped.reapply(s),
      revert: (s) => wrapped.revert(s),
      describe: (c) => wrapped.describe(c),
    };
    recorder.add(first);
    recorder.add(opaque);
    recorder.add(paint(state, [[0, 3]]));
    const edit = recorder.finish()!;
    edit.revert(state);
    expect(state.pattern.cells[0]).toBe(0);
    edit.reapply(state);
    expect(state.pattern.cells[0]).toBe(3);
  });
});

describe("PatternFieldsEdit", () => {
  it("returns nothing for a value equal to the current one", () => {
    const pattern = chart();
    expect(PatternFieldsEdit.apply(pattern, [["meta", JSON.parse(JSON.stringify(pattern.meta))]])).toBeUndefined();
  });

  it("coalesces A→B and B→C into A→C, and reverting restores A", () => {
    const pattern = chart();
    const state: DocumentState = { pattern, selection: undefined };
    const ab = PatternFieldsEdit.apply(pattern, [["meta", { ...pattern.meta, title: "B" }]])!;
    const bc = PatternFieldsEdit.apply(pattern, [
      ["units", "metric"],
      ["meta", { ...pattern.meta, title: "C" }],
    ])!;
    const ac = ab.coalesce(bc);
    expect(ac.changes.map((c) => c.key)).toEqual(["meta", "units"]);
    ac.revert(state);
    expect([pattern.meta.title, pattern.units]).toEqual(["", "imperial"]);
    ac.reapply(state);
    expect([pattern.meta.title, pattern.units]).toEqual(["C", "metric"]);
  });

  it("removes a field set to nothing and brings it back on revert", () => {
    const pattern = chart({ craft: "crossStitch" });
    const edit = PatternFieldsEdit.apply(pattern, [["fabric", undefined]])!;
    expect("fabric" in pattern).toBe(false);
    edit.revert({ pattern, selection: undefined });
    expect(pattern.fabric?.count).toBe(14);
  });
});

describe("mergeChanges", () => {
  const cells = (col: number): DocumentChange => ({ kind: "cells", dirty: { col, row: 0, cols: 1, rows: 1 } });

  it("folds more than 32 cells records into their union, before the other kinds", () => {
    const list = [
      ...Array.from({ length: 33 }, (_, i) => cells(i)),
      { kind: "palette" } as const,
      { kind: "palette" } as const,
    ];
    expect(mergeChanges(list)).toEqual([
      { kind: "cells", dirty: { col: 0, row: 0, cols: 33, rows: 1 } },
      { kind: "palette" },
    ]);
  });

  it("keeps up to 32 cells records and drops them all when the grid changed", () => {
    expect(mergeChanges([{ kind: "meta" }, cells(1), cells(2)]).map((c) => c.kind)).toEqual(["cells", "cells", "meta"]);
    expect(mergeChanges([cells(1), { kind: "grid" }, cells(2)])).toEqual([{ kind: "grid" }]);
  });
});
