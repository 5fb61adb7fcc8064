import { afterEach, describe, expect, it, vi } from "vitest";
import { importChartCommand } from "../chart-files/command";
import { setCells } from "../commands/cell-commands";
import { addPaletteEntry, removePaletteEntry, updatePaletteEntry } from "../commands/palette-commands";
import { compositeCommand } from "../edits/composite";
import { featureSnapshot } from "../features/snapshot";
import { resizeCanvas } from "../restructure/commands";
import { chart, entry, key } from "../testing/fixtures";
import { readTimelapseJournal, writeTimelapseJournal } from "./codec";
import { EMPTY_TIMELAPSE_JOURNAL, type TimelapseJournalV2 } from "./journal";
import { recording, replayView } from "./testing";

const coloured = () => chart({ cols: 4, rows: 3, cells: "1100 0220 0003" });
const blank = () => chart({ cols: 4, rows: 3 });
const paint = (indices: number[], k: number) => setCells(indices, key(k));
/** Whole-row-major indices of a cols × rows chart. */
const all = (n: number) => Array.from({ length: n }, (_, i) => i);

/** What a file holds: the journal as written, read back. */
const reopen = (journal: TimelapseJournalV2) => readTimelapseJournal(writeTimelapseJournal(journal));

describe("TimelapseRecorder", () => {
  it.each([
    {
      name: "first edit of a coloured chart: the chart as it was, then the edit, with one time stamp",
      pattern: coloured,
      act: (r: ReturnType<typeof recording>) => r.doc.execute(paint([11], 1)),
      kinds: ["reveal", "cells"],
    },
    {
      name: "blank chart: a palette step for the new colour and the cells, no reveal",
      pattern: blank,
      act: (r: ReturnType<typeof recording>) =>
        r.doc.execute(compositeCommand("paint", "Paint", [addPaletteEntry({ ...entry(9), key: 9 }), paint([0, 5], 9)])),
      kinds: ["palette", "cells"],
    },
    {
      name: "an edit of more than 64 cells that costs more than the whole chart: a snapshot",
      pattern: () => chart({ cols: 20, rows: 20 }),
      act: (r: ReturnType<typeof recording>) => r.doc.execute(paint(all(400), 2)),
      kinds: ["snapshot"],
    },
    {
      name: "64 cells stay cell changes",
      pattern: () => chart({ cols: 20, rows: 20 }),
      act: (r: ReturnType<typeof recording>) => r.doc.execute(paint(all(64), 2)),
      kinds: ["cells"],
    },
    {
      name: "edits of one task make one flush",
      pattern: blank,
      act: (r: ReturnType<typeof recording>) => {
        r.doc.execute(paint([0], 1));
        r.doc.execute(paint([1], 2));
        r.doc.execute(paint([0], 3));
      },
      kinds: ["cells"],
    },
  ])("$name", ({ pattern, act, kinds }) => {
    const r = recording(pattern());
    act(r);
    r.tick();
    expect(r.kinds()).toEqual(kinds);
    expect(new Set(r.recorder.journal.steps.map((s) => s.t)).size).toBe(1);
    const view = replayView(r.doc.pattern, r.recorder.journal);
    expect(view.replay).toEqual(view.chart);
  });

  it("resizing records a snapshot; a photo or import is revealed at once and its undo is an ordinary step", () => {
    const r = recording(blank());
    r.doc.execute(paint([0], 1));
    r.tick();
    r.doc.execute(resizeCanvas({ right: 2 }));
    r.tick();
    expect(r.kinds()).toEqual(["cells", "snapshot"]);
    const imported = importChartCommand(
      { cols: 3, rows: 2, cells: [1, 2, 1, 2, 1, 2], palette: [entry(1), entry(2)], layers: featureSnapshot(blank()) },
      "Import",
    );
    r.doc.execute(imported);
    expect(r.kinds()).toEqual(["cells", "snapshot", "reveal"]);
    r.doc.undo();
    r.tick();
    expect(r.kinds()).toEqual(["cells", "snapshot", "reveal", "snapshot"]);
    expect(replayView(r.doc.pattern, r.recorder.journal).replay).toEqual(
      replayView(r.doc.pattern, r.recorder.journal).chart,
    );
  });

  it("a colour change records only a palette step and the cells keep their keys", () => {
    const r = recording(blank());
    r.doc.execute(paint([0, 1], 2));
    r.tick();
    r.doc.execute(updatePaletteEntry(key(2), { rgb: { r: 1, g: 2, b: 3 } }));
    r.tick();
    expect(r.kinds()).toEqual(["cells", "palette"]);
    const last = r.recorder.journal.steps[1];
    expect(last.kind === "palette" && last.palette.find((e) => e.key === 2)?.rgb).toEqual({ r: 1, g: 2, b: 3 });
  });

  it.each([
    { name: "recorded in this session", reopened: false },
    { name: "after the chart was reopened", reopened: true },
  ])("a colour deleted and another taking its key in one edit both show right ($name)", ({ reopened }) => {
    let r = recording(blank());
    r.doc.execute(paint([0, 1, 2], 2));
    r.tick();
    if (reopened) r = recording(r.doc.pattern, reopen(r.recorder.journal));
    const newcomer = { ...entry(2), name: "New", rgb: { r: 200, g: 10, b: 10 } };
    const before = r.recorder.journal.steps.length;
    r.doc.execute(
      compositeCommand("swap", "Swap", [
        removePaletteEntry(key(2), { clearCells: true }),
        addPaletteEntry(newcomer),
        paint([2, 3], 2),
      ]),
    );
    r.tick();
    const view = replayView(r.doc.pattern, r.recorder.journal);
    expect(view.replay).toEqual(view.chart);
    // The steps of one edit share a time stamp, so a replay shows them as one moment.
    const added = r.recorder.journal.steps.slice(before);
    expect(added.map((s) => s.kind)).toContain("cells");
    expect(added.every((s) => s.t === added[0].t)).toBe(true);
    if (reopened) {
      // Keys not seen this session: the newcomer gets a key of its own while the old colour still shows.
      const palette = added.find((s) => s.kind === "palette");
      const names = palette?.kind === "palette" ? palette.palette.map((e) => e.name) : [];
      expect(names).toEqual(expect.arrayContaining(["Colour 2", "New"]));
    }
  });

  it("edits made while paused arrive after resume as one step", () => {
    const r = recording(blank());
    r.doc.execute(paint([0], 1));
    r.tick();
    r.recorder.pause();
    r.doc.execute(paint([1], 1));
    r.tick();
    r.doc.execute(paint([2], 2));
    r.tick();
    expect(r.kinds()).toEqual(["cells"]);
    r.recorder.resume();
    r.doc.execute(paint([3], 3));
    r.tick();
    expect(r.kinds()).toEqual(["cells", "cells"]);
    const step = r.recorder.journal.steps[1];
    expect(step.kind === "cells" && step.changes.map(([i]) => i)).toEqual([1, 2, 3]);
  });

  it("started paused on a blank chart, the paused edits become the reveal recorded with the first edit after resume", () => {
    const r = recording(blank(), undefined, { startPaused: true });
    r.doc.execute(paint([0, 1], 1));
    r.tick();
    expect(r.recorder.journal).toBe(EMPTY_TIMELAPSE_JOURNAL);
    r.recorder.resume();
    r.doc.execute(paint([5], 2));
    r.tick();
    expect(r.kinds()).toEqual(["reveal", "cells"]);
  });

  it("a read-only document counts as paused", () => {
    const r = recording(coloured());
    r.doc.setReadOnly(true);
    expect(r.recorder.isPaused).toBe(true);
    expect(r.recorder.snapshot).toBe(EMPTY_TIMELAPSE_JOURNAL);
  });

  it("clear reports the empty journal and the next edit starts with a reveal of the chart as it was", () => {
    const r = recording(blank());
    r.doc.execute(paint([0], 1));
    r.tick();
    r.recorder.clear();
    expect(r.changes()).toBe(2);
    expect(r.recorder.journal).toBe(EMPTY_TIMELAPSE_JOURNAL);
    r.doc.execute(paint([4], 2));
    r.tick();
    expect(r.kinds()).toEqual(["reveal", "cells"]);
    const reveal = r.recorder.journal.steps[0];
    expect(reveal.kind === "reveal" && Array.from(reveal.cells.slice(0, 5))).toEqual([1, 0, 0, 0, 0]);
  });

  it("a chart opened and saved unchanged gains no step; one changed elsewhere gets one catching-up step", () => {
    const first = recording(blank());
    first.doc.execute(paint([0, 1], 1));
    first.tick();
    const saved = reopen(first.recorder.journal) as TimelapseJournalV2;
    const same = recording(structuredClone(first.doc.pattern), saved);
    expect(same.recorder.snapshot.steps).toHaveLength(1);
    expect(same.changes()).toBe(0);
    const elsewhere = structuredClone(first.doc.pattern);
    elsewhere.cells[7] = 3;
    const changed = recording(elsewhere, saved);
    expect(changed.recorder.snapshot.steps.map((s) => s.kind)).toEqual(["cells", "cells"]);
  });

  it.each([
    { name: "into a chart with colour: one reveal of it", pattern: coloured, kinds: ["reveal"] },
    { name: "into a blank chart: empty", pattern: blank, kinds: [] },
  ])("a version-2 file with one malformed step, $name", ({ pattern, kinds }) => {
    const bytes = new TextEncoder().encode(
      JSON.stringify({
        version: 2,
        start: null,
        steps: [
          { kind: "cells", t: 5, changes: [] },
          { kind: "twirl", t: 6 },
        ],
      }),
    );
    const r = recording(pattern(), readTimelapseJournal(bytes));
    expect(r.kinds()).toEqual(kinds);
    expect(r.changes()).toBe(1);
  });

  it("a journal that does not fit the chart becomes one reveal of it", () => {
    const bytes = new TextEncoder().encode(
      JSON.stringify({ version: 2, start: null, steps: [{ kind: "cells", t: 5, changes: [[500, 1]] }] }),
    );
    const r = recording(coloured(), readTimelapseJournal(bytes));
    expect(r.kinds()).toEqual(["reveal"]);
  });

  it("many small quick edits over the budget merge the cells steps closest in time", () => {
    const r = recording(chart({ cols: 30, rows: 30 }), undefined, { maxBytes: 600 });
    for (let i = 0; i < 60; i++) {
      r.doc.execute(paint([i], 1 + (i % 3)));
      r.tick(i % 10 === 9 ? 5_000 : 10);
    }
    const { journal } = r.recorder;
    expect(journal.steps.length).toBeLessThan(60);
    const view = replayView(r.doc.pattern, journal);
    expect(view.replay).toEqual(view.chart);
  });

  it("dispose flushes once and lets go of the document", () => {
    const r = recording(blank());
    r.doc.execute(paint([0], 1));
    r.recorder.dispose();
    r.recorder.dispose();
    expect(r.kinds()).toEqual(["cells"]);
    r.doc.execute(paint([1], 1));
    r.tick();
    expect(r.kinds()).toEqual(["cells"]);
  });
});

describe("TimelapseRecorder's own queue", () => {
  afterEach(() => vi.unstubAllGlobals());

  it("flushes at the end of the task where queueMicrotask must be called on the window, as in WebKit", async () => {
    const native = globalThis.queueMicrotask;
    vi.stubGlobal("queueMicrotask", function (this: unknown, task: () => void) {
      if (this !== undefined && this !== globalThis) throw new TypeError("Can only call queueMicrotask on the window");
      native(task);
    });
    const r = recording(blank(), undefined, { schedule: undefined });
    r.doc.execute(paint([0], 1));
    await Promise.resolve();
    expect(r.kinds()).toEqual(["cells"]);
  });
});
