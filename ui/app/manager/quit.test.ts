import { describe, expect, it } from "vitest";
import { createPattern, setMeta } from "../../document/index";
import { managerHarness, type Harness } from "./testing";
import { saveChangesText } from "./save-changes-text";

const recoveryFiles = (h: Harness) => h.storage.names().filter((n) => n.startsWith("recovery/"));

async function twoUnsavedCharts(h: Harness) {
  const ids: string[] = [];
  for (const notes of ["one", "two"]) {
    const id = (await h.manager.createChart({
      pattern: createPattern({ craft: "c2c", cols: 4, rows: 3 }),
      baseName: "",
    }))!;
    h.manager.chart(id)!.doc!.execute(setMeta({ notes }));
    await h.manager.recoverChart(id);
    ids.push(id);
  }
  return ids;
}

describe("quitting with unsaved work", () => {
  it("asks once about both charts: “Save 2 charts?”", async () => {
    const h = managerHarness();
    await twoUnsavedCharts(h);
    h.ui.confirmSaveChanges.mockResolvedValue("cancel");
    await h.manager.prepareToQuit();
    expect(h.ui.confirmSaveChanges).toHaveBeenCalledTimes(1);
    const [items] = h.ui.confirmSaveChanges.mock.calls[0];
    expect(items.map((i) => [i.name, i.isNew])).toEqual([
      ["Chart 1", true],
      ["Chart 2", true],
    ]);
    expect(saveChangesText(items, h.t)).toMatchObject({
      title: "Save 2 charts?",
      body: "These charts have work that hasn't been saved. If you don't save, it will be lost.",
      list: ["Chart 1 — Not saved yet", "Chart 2 — Not saved yet"],
    });
  });

  it("“Don't save” quits and leaves no recovery files to offer at the next start", async () => {
    const h = managerHarness();
    await twoUnsavedCharts(h);
    expect(recoveryFiles(h).filter((n) => n.endsWith(".marrowlace"))).toHaveLength(2);
    h.ui.confirmSaveChanges.mockResolvedValue("discard");
    expect(await h.manager.prepareToQuit()).toBe(true);
    expect(h.manager.isShutDownForQuit()).toBe(true);
    expect(recoveryFiles(h)).toEqual([]);
    expect(h.locks.heldKeys()).toEqual([]);
    expect(await h.recovery.findCandidates()).toEqual([]);
  });

  it("“Cancel” keeps both charts as they were, unsaved and editable, with their snapshots", async () => {
    const h = managerHarness();
    const ids = await twoUnsavedCharts(h);
    const before = recoveryFiles(h);
    h.ui.confirmSaveChanges.mockResolvedValue("cancel");
    expect(await h.manager.prepareToQuit()).toBe(false);
    expect(h.manager.isShutDownForQuit()).toBe(false);
    for (const id of ids) {
      expect(h.manager.hasUnsavedWork(id)).toBe(true);
      expect(h.manager.chart(id)!.doc!.execute(setMeta({ notes: "still editable" }))).toBe(true);
    }
    expect(recoveryFiles(h)).toEqual(before);
    expect(
      await h.manager.createChart({ pattern: createPattern({ craft: "c2c", cols: 2, rows: 2 }), baseName: "" }),
    ).not.toBeNull();
  });

  it("a quit undone afterwards gives the charts back editable", async () => {
    const h = managerHarness();
    const [id] = await twoUnsavedCharts(h);
    h.ui.confirmSaveChanges.mockResolvedValue("discard");
    expect(await h.manager.prepareToQuit()).toBe(true);
    expect(() => h.manager.chart(id)!.doc!.execute(setMeta({ notes: "x" }))).toThrow();
    await h.manager.resumeAfterQuit();
    expect(h.manager.isShutDownForQuit()).toBe(false);
    expect(h.manager.chart(id)!.doc!.execute(setMeta({ notes: "back" }))).toBe(true);
  });
});

describe("closing a tab", () => {
  it("closes a blank new chart without a question; after one edit it asks “Save “Chart 1”?”", async () => {
    const h = managerHarness();
    const blank = () => createPattern({ craft: "c2c", cols: 4, rows: 3 });
    const untouched = (await h.manager.createChart({ pattern: blank(), baseName: "" }))!;
    expect(await h.manager.closeTab(untouched)).toBe(true);
    expect(h.ui.confirmSaveChanges).not.toHaveBeenCalled();

    const edited = (await h.manager.createChart({ pattern: blank(), baseName: "" }))!;
    h.manager.chart(edited)!.doc!.execute(setMeta({ notes: "x" }));
    h.ui.confirmSaveChanges.mockResolvedValue("cancel");
    expect(await h.manager.closeTab(edited)).toBe(false);
    const [items] = h.ui.confirmSaveChanges.mock.calls[0];
    expect(saveChangesText(items, h.t).title).toBe("Save “Chart 1”?");
    expect(h.manager.chart(edited)).toBeDefined();

    h.ui.confirmSaveChanges.mockResolvedValue("discard");
    expect(await h.manager.closeTab(edited)).toBe(true);
    expect(h.manager.getSnapshot().tabs.map((t) => t.kind)).toEqual(["start"]);
    expect(recoveryFiles(h).filter((n) => n.endsWith(".marrowlace"))).toEqual([]);
  });
});
