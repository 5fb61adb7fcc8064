import { describe, expect, it } from "vitest";
import { readChartArchive, setMeta, writeChartArchive, type Pattern } from "../index";
import { DocumentLocks, RecoveryStore, type Clock } from "../persistence/index";
import { chartFile, CHARTS, managerHarness, type Harness } from "./testing";

const path = `${CHARTS}/rose.marrowlace`;

/** A run that stopped 40 seconds ago with unsaved notes in rose.marrowlace. */
async function crashedRun(h: Harness, notes: string) {
  const earlier: Clock = { ...h.clock, now: () => h.now() - 40_000 };
  const crashed = new RecoveryStore({ storage: h.storage, instanceId: "run-0", clock: earlier });
  const { pattern } = readChartArchive(chartFile());
  const edited: Pattern = { ...pattern, meta: { ...pattern.meta, notes } };
  crashed.upsert({ docId: "old-tab", path, name: "rose", craft: "c2c", cols: 4, rows: 3, lastChangeAt: h.now() - 45_000 });
  await crashed.writeSnapshot("old-tab", writeChartArchive(edited));
  return h.recovery.findCandidates();
}

describe("reopening recovered work", () => {
  it("applies recovered work to the open tab of its file as one undoable step, and settles the old records", async () => {
    const h = managerHarness();
    await h.files.write(path, chartFile());
    const id = (await h.manager.openPath(path))!;
    const candidates = await crashedRun(h, "recovered");
    expect(candidates.map((c) => c.docId)).toEqual(["old-tab"]);

    await h.manager.reopenRecovered(candidates);
    const tab = h.manager.chart(id)!;
    expect(h.manager.getSnapshot().tabs.filter((t) => t.kind === "chart")).toHaveLength(1);
    expect(tab.doc!.pattern.meta.notes).toBe("recovered");
    expect(tab.doc!.history.entries.at(-1)?.label).toBe("Restored the recovered work");
    expect(tab.unsaved).toBe(true);
    expect(await h.recovery.findCandidates()).toEqual([]);
  });

  it("keeps recovered work as a new chart when the file's tab is read-only", async () => {
    const h = managerHarness();
    await h.files.write(path, chartFile());
    const other = new DocumentLocks({ storage: h.storage, instanceId: "run-2", ignoreCase: false });
    await other.acquireLease(path);
    const id = (await h.manager.openPath(path))!;
    expect(h.manager.chart(id)!.readOnly).toBe("openElsewhere");
    await h.manager.reopenRecovered(await crashedRun(h, "recovered"));
    const charts = h.manager.getSnapshot().tabs.filter((t) => t.kind === "chart");
    expect(charts).toHaveLength(2);
    expect(h.manager.chart(id)!.doc!.pattern.meta.notes).toBe("");
    expect(h.manager.activeChart?.doc?.pattern.meta.notes).toBe("recovered");
    expect(h.events()).toContain("chart.recovery.keptAsNew");
    expect(() => h.manager.chart(id)!.doc!.execute(setMeta({ notes: "x" }))).toThrow();
    await other.releaseAll();
  });
});
