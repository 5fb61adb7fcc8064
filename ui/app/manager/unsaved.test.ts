import { describe, expect, it, vi } from "vitest";
import { readChartArchive, setCells, setMeta, type PaletteKey } from "../../document/index";
import { lockFileName } from "../persistence/index";
import { FileServiceError } from "../../base/services/errors";
import { chartFile, CHARTS, managerHarness, type Harness } from "./testing";

const path = `${CHARTS}/rose.marrowlace`;
const snapshotOf = (h: Harness, id: string) => h.storage.names().includes(`recovery/${id}.marrowlace`);
const note = (h: Harness, id: string, notes: string) => h.manager.chart(id)!.doc!.execute(setMeta({ notes }));

async function openRose(h: Harness) {
  await h.files.write(path, await chartFile());
  h.tick();
  return (await h.manager.openPath(path))!;
}

describe("unsaved work and its snapshot", () => {
  it("undoing back to the saved state clears the snapshot", async () => {
    const h = managerHarness();
    const id = await openRose(h);
    note(h, id, "x");
    await h.manager.recoverChart(id);
    expect(snapshotOf(h, id)).toBe(true);
    h.manager.chart(id)!.doc!.undo();
    await h.manager.recoverChart(id);
    expect(h.manager.hasUnsavedWork(id)).toBe(false);
    expect(snapshotOf(h, id)).toBe(false);
  });

  it("a chart changed during its save answers “changed”, stays unsaved and keeps a snapshot", async () => {
    let id = "";
    const h: Harness = managerHarness({
      files: (f) => ({
        write: async (p, bytes) => {
          if (id) note(h, id, "typed while saving");
          return f.write(p, bytes);
        },
      }),
    });
    id = await openRose(h);
    note(h, id, "before");
    expect(await h.manager.saveOutcome(id)).toBe("changed");
    expect(readChartArchive(await h.files.read(path)).pattern.meta.notes).toBe("before");
    expect(h.manager.chart(id)!.doc!.dirty).toBe(true);
    expect(h.manager.chart(id)!.unsaved).toBe(true);
    await h.manager.recoverChart(id);
    expect(snapshotOf(h, id)).toBe(true);
  });

  it("a save after another instance took the lease fails, writes nothing and makes the tab view-only", async () => {
    const h = managerHarness();
    const id = await openRose(h);
    note(h, id, "mine");
    h.storage.put(`locks/${lockFileName(path)}.json`, JSON.stringify({ instanceId: "run-2", heartbeatAt: h.now() }));
    expect(await h.manager.saveChart(id)).toBe(false);
    expect(readChartArchive(await h.files.read(path)).pattern.meta.notes).toBe("");
    expect(h.manager.chart(id)).toMatchObject({
      readOnly: "openElsewhere",
      notice: { kind: "readOnly", reason: "openElsewhere" },
    });
    expect(h.events()).toEqual(expect.arrayContaining(["chart.save.leaseLost", "chart.leaseLost"]));
  });

  it("a failed write keeps the work in a snapshot and says what went wrong", async () => {
    const h = managerHarness({
      files: () => ({
        write: async () => Promise.reject(new FileServiceError("diskFull", "No space left on device (os error 28)")),
      }),
    });
    await h.files.writeNew(path, await chartFile());
    h.tick();
    const id = (await h.manager.openPath(path))!;
    note(h, id, "precious");
    expect(await h.manager.saveChart(id)).toBe(false);
    expect(h.manager.chart(id)).toMatchObject({
      save: { state: "failed", error: "diskFull" },
      notice: { kind: "saveFailed", error: "diskFull" },
    });
    expect(snapshotOf(h, id)).toBe(true);
    expect(h.ui.announce).toHaveBeenCalledWith("Not saved");
  });
});

describe("a failed save whose snapshot fails too", () => {
  it("counts as a snapshot failure: logged at once, and the recovery warning from the second in a row", async () => {
    const full = new FileServiceError("diskFull", "No space left on device (os error 28)");
    const h = managerHarness({ files: () => ({ write: async () => Promise.reject(full) }) });
    await h.files.writeNew(path, await chartFile());
    h.tick();
    const id = (await h.manager.openPath(path))!;
    note(h, id, "precious");
    const snapshot = vi.spyOn(h.recovery, "writeSnapshot").mockRejectedValue(full);

    expect(await h.manager.saveChart(id)).toBe(false);
    expect(snapshot).toHaveBeenCalledTimes(1);
    expect(h.logged.filter((l) => l.event === "chart.recovery.failed").map((l) => l.fields)).toEqual([
      { inARow: 1, detail: "diskFull: No space left on device (os error 28)" },
    ]);
    expect(h.manager.chart(id)).toMatchObject({
      recoveryFailed: false,
      notice: { kind: "saveFailed", error: "diskFull" },
    });

    expect(await h.manager.saveChart(id, { force: true })).toBe(false);
    expect(h.manager.chart(id)).toMatchObject({ recoveryFailed: true, lastRecoveryAt: null });
  });
});

describe("save as", () => {
  it("refuses a file open in another tab, and puts a tab back where it was when its save fails", async () => {
    const h = managerHarness();
    const id = await openRose(h);
    await h.files.write(`${CHARTS}/tulip.marrowlace`, await chartFile("Tulip"));
    const tulip = (await h.manager.openPath(`${CHARTS}/tulip.marrowlace`))!;
    h.files.pickSaveLocation = async () => `${CHARTS}/tulip.marrowlace`;
    expect(await h.manager.saveAs(id)).toBe(false);
    expect(h.toasts()).toContain("“tulip” is open in another tab. Close that tab first, or choose a different name.");

    await h.manager.closeTab(tulip);
    h.files.write = async () => Promise.reject(new FileServiceError("noPermission", "Permission denied (os error 13)"));
    expect(await h.manager.saveAs(id)).toBe(false);
    expect(h.manager.chart(id)).toMatchObject({
      path,
      name: "rose",
      notice: { kind: "saveFailed", error: "noPermission" },
    });
    expect(h.locks.heldKeys()).toEqual([path]);
  });
  const tulipPath = `${CHARTS}/tulip.marrowlace`;
  it.each([
    [
      "open in another tab",
      async (h: Harness) => void (await h.manager.openPath(tulipPath)),
      "“tulip” is open in another tab. Close that tab first, or choose a different name.",
      "chart.saveAs.openInTab",
    ],
    [
      "held by another instance",
      async (h: Harness) =>
        h.storage.put(
          `locks/${lockFileName(tulipPath)}.json`,
          JSON.stringify({ instanceId: "run-2", heartbeatAt: h.now() }),
        ),
      "“tulip” is open in another Marrowlace window, so it can't be replaced from here. Choose a different name.",
      "chart.saveAs.openElsewhere",
    ],
  ])(
    "refuses a destination %s with its toast and log event, and writes nothing",
    async (_what, occupy, toast, event) => {
      const h = managerHarness();
      const id = await openRose(h);
      const theirs = await chartFile("Tulip");
      await h.files.write(tulipPath, theirs);
      await occupy(h);
      note(h, id, "mine");
      h.files.pickSaveLocation = async () => tulipPath;
      expect(await h.manager.saveAs(id)).toBe(false);
      expect(h.toasts()).toEqual([toast]);
      expect(h.events()).toContain(event);
      expect(await h.files.read(tulipPath)).toEqual(theirs);
      expect(h.manager.chart(id)).toMatchObject({ path, unsaved: true });
    },
  );
});

describe("the title after save as", () => {
  it.each([
    ["its file's name", "Rose", "tulip", "tulip"],
    ["a title of its own", "Rose garden", "Rose garden", "Rose garden"],
  ])(
    "a chart titled with %s (%s) is then titled %s, and Undo takes back the last drawing",
    async (_what, had, title, saved) => {
      const h = managerHarness();
      await h.files.write(path, await chartFile(had));
      const id = (await h.manager.openPath(path))!;
      const doc = h.manager.chart(id)!.doc!;
      doc.execute(setCells([0], 1 as PaletteKey));
      h.files.pickSaveLocation = async () => `${CHARTS}/tulip.marrowlace`;
      expect(await h.manager.saveAs(id)).toBe(true);
      expect(readChartArchive(await h.files.read(`${CHARTS}/tulip.marrowlace`)).pattern.meta.title).toBe(saved);
      expect(h.manager.chart(id)!.doc!.history.entries.map((e) => e.type)).toEqual(["setCells"]);
      h.manager.chart(id)!.doc!.undo();
      expect([doc.pattern.meta.title, doc.pattern.cells[0]]).toEqual([title, 0]);
    },
  );

  it("goes back to the old name when the save fails", async () => {
    const h = managerHarness();
    const id = await openRose(h);
    h.files.pickSaveLocation = async () => `${CHARTS}/tulip.marrowlace`;
    h.files.write = async () => Promise.reject(new FileServiceError("noPermission", "Permission denied (os error 13)"));
    expect(await h.manager.saveAs(id)).toBe(false);
    expect(h.manager.chart(id)!.doc!.pattern.meta.title).toBe("Rose");
    expect(h.manager.chart(id)!.doc!.history.entries).toEqual([]);
  });
});

describe("going back and store files", () => {
  it("goes back to the version as opened even after a save, as one undoable step", async () => {
    const h = managerHarness();
    const id = await openRose(h);
    note(h, id, "first");
    await h.manager.saveChart(id);
    note(h, id, "second");
    expect(h.manager.chart(id)!.canRevert).toBe(true);
    expect(await h.manager.revert(id)).toBe(true);
    const doc = h.manager.chart(id)!.doc!;
    expect(doc.pattern.meta.notes).toBe("");
    expect(doc.history.entries.at(-1)?.label).toBe("Went back to the opened version");
    doc.undo();
    expect(doc.pattern.meta.notes).toBe("second");
  });

  it("opens a store file as a new numbered chart and refuses an incomplete one", async () => {
    const h = managerHarness();
    const id = await h.manager.openStoreNative(await chartFile("Rose"));
    expect(h.manager.chart(id!)).toMatchObject({ name: "Rose 1", path: null, unsaved: true });
    expect(h.manager.chart(id!)!.doc!.pattern.id).not.toBe("p1");
    await expect(h.manager.openStoreNative(new TextEncoder().encode("PK broken"))).rejects.toThrow();
    expect(await h.manager.openStoreNative(new Uint8Array(0))).toBeNull();
  });
});

describe("leases that could not be checked", () => {
  it("opens view-only while the lock folder fails, and becomes writable when a retry gets the lease", async () => {
    const h = managerHarness();
    await h.files.write(path, await chartFile());
    h.storage.failWhen((_op, name) => name.startsWith("locks/"));
    const id = (await h.manager.openPath(path))!;
    expect(h.manager.chart(id)).toMatchObject({
      readOnly: "lockUnavailable",
      notice: { kind: "readOnly", reason: "lockUnavailable" },
    });
    await h.manager.retryLocks();
    expect(h.manager.chart(id)!.readOnly).toBe("lockUnavailable");

    h.storage.failWhen(null);
    await h.manager.retryLocks();
    const tab = h.manager.chart(id)!;
    expect(tab).toMatchObject({ readOnly: null, notice: null });
    expect(tab.doc!.readOnly).toBe(false);
    expect(h.locks.heldKeys()).toEqual([path]);
    expect(h.events()).toContain("chart.locks.recovered");
  });
});
