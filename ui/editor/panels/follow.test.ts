import type { Craft } from "../../base/vocabulary";
import { describe, expect, it } from "vitest";
import { ProgressStore, type ProgressRecord } from "../../app/progress";
import { createPattern, setCells, type PaletteKey } from "../../document";
import { deleteLine, insertLine } from "../chart/size";
import { editorHarness } from "../testing/harness";
import { followProgress } from "./follow";
import { TWO_YARNS } from "../testing/two-yarns";

const subject = { kind: "chart", key: "/charts/stripes.marrowlace" } as const;

/** A striped chart of `rows` rows, read from the bottom: row index i is chart row rows − 1 − i. */
async function tracked(craft: Craft, record: Pick<ProgressRecord, "done" | "current">, cols = 6, rows = 12) {
  const pattern = createPattern({ craft, cols, rows, palette: TWO_YARNS, title: "Stripes" });
  for (let i = 0; i < pattern.cells.length; i++) pattern.cells[i] = 1 + (Math.floor(i / cols) % 2);
  const h = editorHarness({
    pattern: { ...pattern, instructions: { ...pattern.instructions, workDirection: "rows" } },
  });
  const store = new ProgressStore({
    readText: async () => null,
    writeText: async () => undefined,
    keepAside: async () => null,
  });
  await store.load();
  const unit = craft === "c2c" ? "diagonals" : "rows";
  const total = craft === "c2c" ? cols + rows - 1 : rows;
  store.set(subject, { unit, total, updatedAt: 1, ...record }, "Stripes");
  followProgress(h.ctl.core, store, subject);
  return { ...h, store, core: h.ctl.core };
}

describe("progress following structural edits", () => {
  it("a row inserted above worked rows shifts them with their chart rows; undo and redo follow", async () => {
    // Rows 0–4 worked from the bottom are chart rows 11–7; a row inserted at chart row 9 pushes chart rows 9–11 down,
    // so the worked rows read from the bottom skip the new one: rows 3 and 4 become 4 and 5.
    const h = await tracked("graphghan", { done: [0, 1, 2, 3, 4], current: 5 });
    insertLine(h.core, "row", 9, 1);
    expect(h.store.get(subject)).toMatchObject({ total: 13, done: [0, 1, 2, 4, 5], current: 6 });
    h.doc.undo();
    expect(h.store.get(subject)).toMatchObject({ total: 12, done: [0, 1, 2, 3, 4], current: 5 });
    h.doc.redo();
    expect(h.store.get(subject)).toMatchObject({ total: 13, done: [0, 1, 2, 4, 5], current: 6 });
  });

  it.each([
    ["a deleted worked row drops out of the record", 10, { total: 11, done: [0, 1, 2, 3], current: 4 }],
    ["a deleted row not yet worked leaves the marks", 0, { total: 11, done: [0, 1, 2, 3, 4], current: 5 }],
  ] as const)("%s", async (_name, chartRow, expected) => {
    const h = await tracked("graphghan", { done: [0, 1, 2, 3, 4], current: 5 });
    deleteLine(h.core, "row", chartRow);
    expect(h.store.get(subject)).toMatchObject(expected);
    h.doc.undo();
    expect(h.store.get(subject)).toMatchObject({ total: 12, done: [0, 1, 2, 3, 4], current: 5 });
  });

  it("a column added to a C2C chart resets tracking with the message, and undo brings the marks back", async () => {
    const h = await tracked("c2c", { done: [0, 1, 2], current: 3 });
    insertLine(h.core, "col", 2, 1);
    expect(h.store.get(subject)).toBeNull();
    expect(h.toastTexts()).toContain(
      "Tracking was reset because these chart changes cannot be matched to your worked rows. Undo restores the chart and your tracking together.",
    );
    h.toasts.at(-1)?.action?.run();
    expect(h.doc.pattern.grid.cols).toBe(6);
    expect(h.store.get(subject)).toMatchObject({ done: [0, 1, 2], current: 3 });
  });

  it("painting a cell leaves the record alone", async () => {
    const h = await tracked("graphghan", { done: [0, 1], current: 2 });
    const before = h.store.get(subject);
    h.core.doc.execute(setCells([0, 1, 2], 2 as PaletteKey));
    expect(h.store.get(subject)).toBe(before);
  });
});
