import { afterEach, describe, expect, it, vi } from "vitest";
import { setCells } from "../commands/cell-commands";
import { addPaletteEntry } from "../commands/palette-commands";
import { setMeta, setUnits } from "../commands/setting-commands";
import { fullMask } from "../cells/mask-build";
import type { DocumentChange, DocumentCommand } from "../edits/types";
import { chart, cellsText, entry, errorCode, key } from "../testing/fixtures";
import { ChartDocument } from "./document";

const paint = (indices: number[], k = 1) => setCells(indices, key(k));
const title = (text: string) => setMeta({ title: text });
const nothing: DocumentCommand = { type: "nothing", label: "Nothing", apply: () => undefined };

function watch(doc: ChartDocument): DocumentChange["kind"][][] {
  const seen: DocumentChange["kind"][][] = [];
  doc.subscribe((changes) => seen.push(changes.map((c) => c.kind)));
  return seen;
}

afterEach(() => vi.restoreAllMocks());

describe("undo, redo and the dirty flag", () => {
  it("walks back and forth and is clean exactly at the saved state", () => {
    const doc = new ChartDocument(chart());
    expect(doc.dirty).toBe(false);
    doc.execute(paint([0]));
    doc.markSaved();
    doc.execute(paint([1], 2));
    expect([doc.dirty, cellsText(doc.pattern)]).toEqual([true, "1200 0000 0000"]);
    expect(doc.undo()).toBe(true);
    expect([doc.dirty, cellsText(doc.pattern)]).toEqual([false, "1000 0000 0000"]);
    doc.undo();
    expect([doc.dirty, doc.canUndo, doc.undo()]).toEqual([true, false, false]);
    doc.redo();
    expect(doc.dirty).toBe(false);
    expect(doc.goTo(99)).toBe(true);
    expect([cellsText(doc.pattern), doc.history.position, doc.goTo(2)]).toEqual(["1200 0000 0000", 2, false]);
  });

  it("tells listeners of the change, the history and a flip of the dirty flag", () => {
    const doc = new ChartDocument(chart());
    const seen = watch(doc);
    doc.execute(paint([5]));
    doc.markSaved();
    doc.markSaved();
    expect(seen).toEqual([["cells", "history", "dirty"], ["dirty"]]);
    expect(doc.revision).toBe(2);
  });

  it("records nothing for a command that changes nothing, but still ends another merge group", () => {
    const doc = new ChartDocument(chart());
    const seen = watch(doc);
    doc.execute(title("A"), { mergeKey: "title" });
    expect(doc.execute(nothing)).toBe(false);
    doc.execute(title("B"), { mergeKey: "title" });
    expect(doc.history.entries).toHaveLength(2);
    expect(seen).toHaveLength(2);
  });

  it("keeps the history object until the history changes", () => {
    const doc = new ChartDocument(chart());
    const before = doc.history;
    expect(doc.history).toBe(before);
    doc.execute(paint([0]));
    expect(doc.history).not.toBe(before);
    expect(doc.history.entries.map((e) => [e.id, e.label, e.type])).toEqual([[1, "Draw", "setCells"]]);
  });

  it("records a change outside the history: Undo takes back the edit before it and leaves the change", () => {
    const doc = new ChartDocument(chart());
    doc.execute(paint([0]));
    doc.markSaved();
    doc.execute(paint([1], 2));
    const seen = watch(doc);
    expect(doc.execute(title("Robin"), { outsideHistory: true })).toBe(true);
    expect(seen).toEqual([["meta"]]);
    expect(doc.history.entries.map((e) => e.label)).toEqual(["Draw", "Draw"]);
    expect(doc.dirty).toBe(true);
    doc.undo();
    expect([doc.pattern.meta.title, doc.dirty, cellsText(doc.pattern).slice(0, 2)]).toEqual(["Robin", false, "10"]);
  });
});

describe("merge groups", () => {
  it("folds a run of one merge key into one entry: title A→B→C reverts to A", () => {
    const doc = new ChartDocument(chart());
    doc.execute(title("A"));
    doc.execute(title("B"), { mergeKey: "title" });
    doc.execute(title("C"), { mergeKey: "title" });
    expect(doc.history.entries).toHaveLength(2);
    doc.undo();
    expect(doc.pattern.meta.title).toBe("A");
    doc.redo();
    expect(doc.pattern.meta.title).toBe("C");
  });

  it("never folds into the saved entry", () => {
    const doc = new ChartDocument(chart());
    doc.execute(title("B"), { mergeKey: "title" });
    doc.markSaved();
    doc.execute(title("C"), { mergeKey: "title" });
    expect(doc.history.entries).toHaveLength(2);
    doc.undo();
    expect([doc.pattern.meta.title, doc.dirty]).toEqual(["B", false]);
  });

  it("never folds while a redo tail exists, nor across types", () => {
    const doc = new ChartDocument(chart());
    doc.execute(title("B"), { mergeKey: "k" });
    doc.execute(title("C"), { mergeKey: "k" });
    doc.undo();
    doc.execute(title("D"), { mergeKey: "k" });
    expect(doc.history.entries).toHaveLength(1);
    doc.execute(setUnits("metric"), { mergeKey: "k" });
    expect(doc.history.entries).toHaveLength(2);
  });

  it.each([
    ["undo", (d: ChartDocument) => d.undo()],
    ["endMergeGroup", (d: ChartDocument) => d.endMergeGroup()],
    ["setSelection", (d: ChartDocument) => d.setSelection(fullMask(2, 2))],
    ["a transaction", (d: ChartDocument) => (d.beginTransaction("t"), d.commit())],
  ])("ends with %s", (_name, interrupt) => {
    const doc = new ChartDocument(chart());
    doc.execute(title("A"));
    doc.execute(title("B"), { mergeKey: "k" });
    interrupt(doc);
    doc.redo();
    doc.execute(title("C"), { mergeKey: "k" });
    expect(doc.history.entries.length).toBeGreaterThanOrEqual(3);
  });
});

describe("transactions", () => {
  it("nests: the inner commit changes neither history nor undo; the outer makes one step", () => {
    const doc = new ChartDocument(chart());
    doc.beginTransaction("Outer");
    doc.execute(paint([0]));
    doc.beginTransaction("Inner");
    doc.execute(paint([1]));
    expect(doc.commit()).toBe(true);
    expect([doc.history.entries.length, doc.canUndo, doc.dirty]).toEqual([0, false, true]);
    doc.execute(paint([2]));
    expect(doc.commit()).toBe(true);
    expect(doc.history.entries.map((e) => [e.label, e.type])).toEqual([["Outer", "transaction"]]);
    doc.undo();
    expect(cellsText(doc.pattern)).toBe("0000 0000 0000");
  });

  it("cancelling the inner transaction reverts only its own edits", () => {
    const doc = new ChartDocument(chart());
    doc.beginTransaction("Outer");
    doc.execute(paint([0]));
    doc.beginTransaction("Inner");
    doc.execute(paint([1]));
    doc.cancel();
    expect(cellsText(doc.pattern)).toBe("1000 0000 0000");
    doc.retitleTransaction("Renamed", "stroke");
    doc.commit();
    expect(doc.history.entries.map((e) => [e.label, e.type])).toEqual([["Renamed", "stroke"]]);
  });

  it("commits an empty transaction with no entry but a history change", () => {
    const doc = new ChartDocument(chart());
    doc.beginTransaction("Empty");
    const seen = watch(doc);
    expect(doc.commit()).toBe(false);
    expect([doc.history.entries.length, seen]).toEqual([0, [["history"]]]);
  });

  it("rolls back what was recorded so far and stays open; a second rollback notifies nothing", () => {
    const doc = new ChartDocument(chart());
    doc.beginTransaction("Preview");
    doc.execute(paint([0, 1]));
    const seen = watch(doc);
    doc.rollback();
    doc.rollback();
    expect([cellsText(doc.pattern), doc.inTransaction, seen.length, doc.dirty]).toEqual([
      "0000 0000 0000",
      true,
      1,
      false,
    ]);
  });

  it.each(["commit", "cancel", "rollback"] as const)("%s without a transaction is refused", (call) => {
    const doc = new ChartDocument(chart());
    expect(() => doc[call]()).toThrow(
      expect.objectContaining({ code: "NO_TRANSACTION", message: `${call}() called with no open transaction.` }),
    );
  });

  it("settles open transactions and then refuses every change until released", () => {
    const doc = new ChartDocument(chart());
    const modes: string[] = [];
    doc.beforeTransactionSettlement((mode) => modes.push(mode));
    doc.beginTransaction("Stroke");
    doc.execute(paint([0]));
    const release = doc.freezeMutations("cancel");
    expect([modes, cellsText(doc.pattern), doc.inTransaction]).toEqual([["cancel"], "0000 0000 0000", false]);
    for (const change of [
      () => doc.setSelection(undefined),
      () => doc.undo(),
      () => doc.execute(paint([0])),
      () => doc.newPaletteKey(),
    ]) {
      expect(change).toThrow("This document is leaving.");
    }
    release();
    release();
    expect(doc.mutationsFrozen).toBe(false);
    expect(doc.setSelection(fullMask(1, 1))).toBe(true);
  });
});

describe("history limit", () => {
  it("with maxHistory 2, undoing past the dropped entry reaches its state, saved when it was the saved one", () => {
    const doc = new ChartDocument(chart(), { maxHistory: 2 });
    doc.execute(paint([0]));
    doc.markSaved();
    doc.execute(paint([1]));
    doc.execute(paint([2]));
    expect([doc.history.entries.length, doc.history.position]).toEqual([2, 2]);
    doc.undo();
    doc.undo();
    expect([cellsText(doc.pattern), doc.dirty, doc.canUndo]).toEqual(["1000 0000 0000", false, false]);
  });
});

describe("read-only documents", () => {
  it("refuse commands and transactions but can walk their history", () => {
    const doc = new ChartDocument(chart());
    doc.execute(paint([0]));
    doc.setReadOnly(true);
    expect(errorCode(() => doc.execute(paint([1])))).toBe("READ_ONLY");
    expect(() => doc.beginTransaction("x")).toThrow("This document is read-only.");
    expect(doc.undo()).toBe(true);
  });
});

describe("listeners", () => {
  it("are called synchronously inside the change; an exception is rethrown on the next microtask", () => {
    const doc = new ChartDocument(chart());
    const rethrown: Array<() => void> = [];
    vi.spyOn(globalThis, "queueMicrotask").mockImplementation((task) => void rethrown.push(task));
    const failure = new Error("listener broke");
    const calls: string[] = [];
    doc.subscribe(() => {
      calls.push("first");
      throw failure;
    });
    doc.subscribe(() => calls.push("second"));
    doc.onEdit((_edit, direction) => calls.push(`edit ${direction}`));
    doc.setEditHook((_edit, direction) => calls.push(`hook ${direction}`));
    expect(doc.execute(paint([0]))).toBe(true);
    calls.push("returned");
    expect(calls).toEqual(["hook do", "edit do", "first", "second", "returned"]);
    expect(cellsText(doc.pattern)).toBe("1000 0000 0000");
    expect(rethrown).toHaveLength(1);
    expect(rethrown[0]).toThrow(failure);
  });

  it("hear cancel and rollback as undo, with the hook told revert", () => {
    const doc = new ChartDocument(chart());
    const calls: string[] = [];
    doc.onEdit((_edit, direction) => calls.push(direction));
    doc.setEditHook((_edit, direction) => calls.push(`hook ${direction}`));
    doc.beginTransaction("t");
    doc.execute(paint([0]));
    doc.cancel();
    expect(calls).toEqual(["hook do", "do", "hook revert", "undo"]);
  });
});

describe("selection", () => {
  it("clips to the grid, drops empty masks and is not an undo step", () => {
    const doc = new ChartDocument(chart());
    expect(doc.setSelection({ col: 2, row: 1, cols: 5, rows: 5, mask: new Uint8Array(25).fill(1) })).toBe(true);
    expect(doc.selection).toMatchObject({ col: 2, row: 1, cols: 2, rows: 2 });
    expect(doc.setSelection({ col: 2, row: 1, cols: 2, rows: 2, mask: new Uint8Array(4).fill(1) })).toBe(false);
    expect(doc.setSelection({ col: 9, row: 9, cols: 1, rows: 1, mask: new Uint8Array(1).fill(1) })).toBe(true);
    expect([doc.selection, doc.canUndo]).toEqual([undefined, false]);
  });
});

describe("palette keys", () => {
  it("hands out keys above the largest in use and never reuses keys of undone commands", () => {
    const doc = new ChartDocument(chart({ colors: 3 }));
    doc.execute(addPaletteEntry({ name: "n", abbrev: "", rgb: { r: 0, g: 0, b: 0 }, symbolId: "" }));
    expect(doc.pattern.palette.at(-1)!.key).toBe(4);
    doc.undo();
    expect(doc.newPaletteKey()).toBe(5);
  });

  it("past 65535 gives the lowest free keys, then refuses for good", () => {
    const doc = new ChartDocument(chart({ colors: 0 }));
    doc.execute(addPaletteEntry({ ...entry(65535), key: 65535 }));
    doc.execute(addPaletteEntry({ ...entry(2), key: 2 }));
    expect([doc.newPaletteKey(), doc.newPaletteKey(), doc.newPaletteKey()]).toEqual([1, 3, 4]);
    for (let k = 5; k < 65535; k++) doc.newPaletteKey();
    expect(errorCode(() => doc.newPaletteKey())).toBe("PALETTE_KEYS_EXHAUSTED");
    doc.undo();
    expect(() => doc.newPaletteKey()).toThrow("All palette keys are in use.");
  });
});
