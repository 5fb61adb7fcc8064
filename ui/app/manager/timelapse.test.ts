import { describe, expect, it, vi } from "vitest";
import {
  createPattern,
  readChartArchive,
  readTimelapseJournal,
  replayJournal,
  setCells,
  TIMELAPSE_JOURNAL_ENTRY,
  type PaletteKey,
  type TimelapseJournalV2,
} from "../../document/index";
import { threePieceGarment } from "../../document/garment/testing";
import { RecoveryStore, type Clock } from "../persistence/index";
import { chartFile, CHARTS, managerHarness, type Harness } from "./testing";

const PATH = `${CHARTS}/rose.marrowlace`;

async function openRose(h: Harness) {
  await h.files.write(PATH, await chartFile());
  h.tick();
  return (await h.manager.openPath(PATH))!;
}

const paint = (h: Harness, id: string, cells: number[]) =>
  h.manager.chart(id)!.doc!.execute(setCells(cells, 1 as PaletteKey));

async function savedJournal(h: Harness) {
  const read = readChartArchive(await h.files.read(PATH));
  const bytes = read.extraEntries.get(TIMELAPSE_JOURNAL_ENTRY);
  return { read, bytes, journal: bytes && (readTimelapseJournal(bytes) as TimelapseJournalV2) };
}

describe("time-lapse recording in the documents manager", () => {
  it("a save writes the journal flushed that moment, and it replays to the saved cells", async () => {
    const h = managerHarness();
    const id = await openRose(h);
    paint(h, id, [0, 5]);
    // No microtask has run: the save itself flushes the recorder.
    expect(await h.manager.saveChart(id)).toBe(true);
    const { read, journal } = await savedJournal(h);
    expect(journal?.steps.map((s) => s.kind)).toEqual(["cells"]);
    expect(Array.from(replayJournal(read.pattern, journal!).cells)).toEqual(Array.from(read.pattern.cells));
  });

  it("a journal change alone leaves the chart saved; it goes out with the next save of a real change", async () => {
    const h = managerHarness();
    const id = await openRose(h);
    paint(h, id, [1]);
    await h.manager.saveChart(id);
    h.manager.timelapseRecorderFor(id)!.clear();
    expect(h.manager.chart(id)!.unsaved).toBe(false);
    expect(h.manager.hasUnsavedWork(id)).toBe(false);
    paint(h, id, [2]);
    h.tick();
    await h.manager.saveChart(id);
    expect((await savedJournal(h)).journal?.steps.map((s) => s.kind)).toEqual(["reveal", "cells"]);
  });

  it("with recording off in the settings the recorder starts paused and the file gets no journal", async () => {
    const h = managerHarness({ settings: { timelapseRecording: false } });
    const id = await openRose(h);
    expect(h.manager.timelapseRecorderFor(id)!.isPaused).toBe(true);
    paint(h, id, [0]);
    await h.manager.saveChart(id);
    expect((await savedJournal(h)).bytes).toBeUndefined();
  });

  it("a chart's files carry the journal flushed that moment; closing the tab lets the recorder go", async () => {
    const h = managerHarness();
    const id = await openRose(h);
    paint(h, id, [3]);
    const files = h.manager.chartFiles(id)!;
    const journal = readTimelapseJournal(files.extraEntries.get(TIMELAPSE_JOURNAL_ENTRY));
    expect(journal.steps).toHaveLength(1);
    await h.manager.saveChart(id);
    expect(await h.manager.closeTab(id)).toBe(true);
    expect(h.manager.timelapseRecorderFor(id)).toBeNull();
  });
});

describe("time-lapse recording on a manager that has not loaded its operations yet", () => {
  const opened = (bytes: () => Promise<Uint8Array>) => async (h: Harness) => {
    await h.files.write(PATH, await bytes());
    return h.manager.openPath(PATH);
  };
  /** Restores the snapshot of a chart that never had a file, left by a run that stopped 40 seconds ago. */
  const recoveredNew = async (h: Harness) => {
    const earlier: Clock = { ...h.clock, now: () => h.now() - 40_000 };
    const crashed = new RecoveryStore({ storage: h.storage, instanceId: "run-0", clock: earlier });
    crashed.upsert({
      docId: "old-tab",
      path: null,
      name: "rose",
      craft: "c2c",
      cols: 4,
      rows: 3,
      lastChangeAt: h.now() - 45_000,
    });
    await crashed.writeSnapshot("old-tab", await chartFile());
    await h.manager.reopenRecovered(await h.recovery.findCandidates());
    return h.manager.getSnapshot().tabs.find((t) => t.kind === "chart")?.id ?? null;
  };
  // Each case starts on fresh modules, so nothing an earlier chart loaded is there.
  it.each([
    [
      "a new chart",
      async (h: Harness) =>
        h.manager.createChart({ pattern: createPattern({ craft: "c2c", cols: 4, rows: 3 }), baseName: "Owl" }),
    ],
    ["an opened chart", opened(() => chartFile())],
    ["an opened garment", opened(threePieceGarment)],
    ["a store file", async (h: Harness) => h.manager.openStoreNative(await chartFile())],
    ["recovered work of a chart without a file", recoveredNew],
  ])("%s gets its recorder, which records the first edit made once it is there", async (_, makeTab) => {
    vi.resetModules();
    const fresh = await import("./testing");
    const { setCells: freshSetCells } = await import("../../document/index");
    const h = fresh.managerHarness();
    const id = (await makeTab(h))!;
    h.manager.chart(id)!.doc!.execute(freshSetCells([0], 1 as PaletteKey));
    const recorder = h.manager.timelapseRecorderFor(id)!;
    recorder.flush();
    expect(recorder.journal.steps.map((s) => s.kind)).toEqual(["cells"]);
  });
});
