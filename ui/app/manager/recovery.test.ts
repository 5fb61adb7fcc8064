import { describe, expect, it } from "vitest";
import { readChartArchive, setMeta, writeChartArchive, type Pattern } from "../../document/index";
import { threePieceGarment, withManifest } from "../../document/garment/testing";
import { DocumentLocks, RecoveryStore, recoveryDialogItems, type Clock } from "../persistence/index";
import { chartFile, CHARTS, managerHarness, type Harness } from "./testing";

const path = `${CHARTS}/rose.marrowlace`;

/** rose.marrowlace with notes that were never saved. */
async function withNotes(notes: string): Promise<Uint8Array> {
  const { pattern } = readChartArchive(await chartFile());
  const edited: Pattern = { ...pattern, meta: { ...pattern.meta, notes } };
  return writeChartArchive(edited);
}

/** A run that stopped 40 seconds ago with one chart's unsaved work, of rose.marrowlace unless `docPath` says otherwise. */
async function crashedRun(h: Harness, snapshot: Uint8Array, docPath: string | null = path) {
  const earlier: Clock = { ...h.clock, now: () => h.now() - 40_000 };
  const crashed = new RecoveryStore({ storage: h.storage, instanceId: "run-0", clock: earlier });
  crashed.upsert({
    docId: "old-tab",
    path: docPath,
    name: "rose",
    craft: "c2c",
    cols: 4,
    rows: 3,
    lastChangeAt: h.now() - 45_000,
  });
  await crashed.writeSnapshot("old-tab", snapshot);
  return h.recovery.findCandidates();
}

/** A run that stopped a minute ago with charts never saved, each changed after the one before. */
async function crashedTabs(h: Harness, docs: readonly { name: string; tabOrder?: number }[]) {
  let at = h.now() - 90_000;
  const earlier: Clock = { ...h.clock, now: () => (at += 1_000) };
  const crashed = new RecoveryStore({ storage: h.storage, instanceId: "run-0", clock: earlier });
  for (const { name, tabOrder } of docs) {
    const fields = { path: null, name, craft: "c2c", cols: 4, rows: 3, lastChangeAt: earlier.now() };
    crashed.upsert({ docId: `tab-${name}`, ...fields, ...(tabOrder === undefined ? {} : { tabOrder }) });
    await crashed.writeSnapshot(`tab-${name}`, await withNotes(name));
  }
  return h.recovery.findCandidates();
}

const chartTabs = (h: Harness) => h.manager.getSnapshot().tabs.filter((t) => t.kind === "chart");

describe("reopening recovered work", () => {
  it("applies recovered work to the open tab of its file as one undoable step, and settles the old records", async () => {
    const h = managerHarness();
    await h.files.write(path, await chartFile());
    const id = (await h.manager.openPath(path))!;
    const candidates = await crashedRun(h, await withNotes("recovered"));
    expect(candidates.map((c) => c.docId)).toEqual(["old-tab"]);

    await h.manager.reopenRecovered(candidates);
    const tab = h.manager.chart(id)!;
    expect(h.manager.getSnapshot().tabs.filter((t) => t.kind === "chart")).toHaveLength(1);
    expect(tab.doc!.pattern.meta.notes).toBe("recovered");
    expect(tab.doc!.history.entries.at(-1)?.label).toBe("Restored the recovered work");
    expect(tab.unsaved).toBe(true);
    expect(await h.recovery.findCandidates()).toEqual([]);
  });

  it.each([
    { records: "with their tab order", tabOrder: [0, 1, 2], restored: ["a", "b", "c"] },
    { records: "written before the tab order was kept", tabOrder: [], restored: ["c", "b", "a"] },
  ])("restores the charts of records $records", async ({ tabOrder, restored }) => {
    const h = managerHarness();
    // The last tab changed last, so the waiting list puts it first.
    const docs = ["a", "b", "c"].map((name, i) => ({ name, tabOrder: tabOrder[i] }));
    await h.manager.reopenRecovered(await crashedTabs(h, docs));
    expect(chartTabs(h).map((t) => t.name)).toEqual(restored);
  });

  it("keeps every recorded tab's place in the strip in its record", async () => {
    const h = managerHarness();
    const paths = ["rose", "tulip"].map((name) => `${CHARTS}/${name}.marrowlace`);
    for (const p of paths) await h.files.write(p, await chartFile());
    const ids: string[] = [];
    for (const p of paths) ids.push((await h.manager.openPath(p))!);
    const places = () => ids.map((id) => h.recovery.docOf(id)?.tabOrder);
    const [first, second] = places();
    expect(first).toBeLessThan(second!);
    // Reopened, the first chart comes after the second: both records say so.
    await h.manager.closeTab(ids[0]);
    const reopened = (await h.manager.openPath(paths[0]))!;
    expect(h.recovery.docOf(reopened)?.tabOrder).toBeGreaterThan(h.recovery.docOf(ids[1])?.tabOrder ?? Infinity);
  });

  it("keeps recovered work as a new chart when the file's tab is read-only", async () => {
    const h = managerHarness();
    await h.files.write(path, await chartFile());
    const other = new DocumentLocks({ storage: h.storage, instanceId: "run-2", ignoreCase: false });
    await other.acquireLease(path);
    const id = (await h.manager.openPath(path))!;
    expect(h.manager.chart(id)!.readOnly).toBe("openElsewhere");
    await h.manager.reopenRecovered(await crashedRun(h, await withNotes("recovered")));
    const charts = h.manager.getSnapshot().tabs.filter((t) => t.kind === "chart");
    expect(charts).toHaveLength(2);
    expect(h.manager.chart(id)!.doc!.pattern.meta.notes).toBe("");
    expect(h.manager.activeChart?.doc?.pattern.meta.notes).toBe("recovered");
    expect(h.events()).toContain("chart.recovery.keptAsNew");
    expect(() => h.manager.chart(id)!.doc!.execute(setMeta({ notes: "x" }))).toThrow();
    await other.releaseAll();
  });

  // A garment of a newer version is kept byte for byte in a protected chart
  // that never writes a snapshot of its own, so its tab keeps the old records.
  it("takes a chart never saved out of the waiting list once restored, so a second restore opens no copy", async () => {
    const h = managerHarness();
    const candidates = await crashedRun(h, await withManifest(await threePieceGarment(), (m) => (m.version = 2)), null);

    await h.manager.reopenRecovered(candidates);
    expect(chartTabs(h)).toHaveLength(1);
    expect(h.manager.activeChart?.readOnly).toBe("newerVersion");
    expect(h.recovery.getPending()).toEqual([]);
    expect(recoveryDialogItems("crash", h.recovery.getPending(), candidates)).toEqual([]);

    await h.manager.reopenRecovered(candidates);
    expect(chartTabs(h)).toHaveLength(1);
    // The old records stay until the tab is closed, so a crash now loses nothing.
    expect(await h.recovery.readSnapshot(candidates[0])).not.toBeNull();
  });

  it("leaves work whose restore failed waiting, and restores it once its snapshot can be read", async () => {
    const h = managerHarness();
    const candidates = await crashedRun(h, await withNotes("recovered"), null);
    h.storage.failWhen((op, name) => op === "readBytes" && name === "recovery/old-tab.marrowlace");

    await h.manager.reopenRecovered(candidates);
    expect(chartTabs(h)).toHaveLength(0);
    expect(h.events()).toContain("chart.recovery.reopenFailed");
    expect(recoveryDialogItems("crash", h.recovery.getPending(), candidates)).toEqual(candidates);

    h.storage.failWhen(null);
    await h.manager.reopenRecovered(candidates);
    expect(chartTabs(h)).toHaveLength(1);
    expect(h.manager.activeChart?.doc?.pattern.meta.notes).toBe("recovered");
    expect(h.recovery.getPending()).toEqual([]);
  });

  it("still settles a restored chart's old records when its tab closes after a quit was undone", async () => {
    const h = managerHarness();
    const candidates = await crashedRun(h, await withManifest(await threePieceGarment(), (m) => (m.version = 2)), null);
    await h.manager.reopenRecovered(candidates);
    const id = h.manager.activeChart!.id;
    h.ui.confirmSaveChanges.mockResolvedValue("discard");
    expect(await h.manager.prepareToQuit()).toBe(true);
    await h.manager.resumeAfterQuit();
    expect(await h.recovery.readSnapshot(candidates[0])).not.toBeNull();

    expect(await h.manager.closeTab(id)).toBe(true);
    expect(await h.recovery.readSnapshot(candidates[0])).toBeNull();
    expect(h.storage.names().filter((n) => n.startsWith("recovery/"))).toEqual(["recovery/session-run-1.json"]);
  });
});
