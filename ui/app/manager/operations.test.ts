import { describe, expect, it, vi } from "vitest";
import { chartFile, CHARTS } from "./testing";

/** A manager on fresh modules, so nothing an earlier test loaded (the operations) is there. */
async function freshManager() {
  vi.resetModules();
  const [testing, code] = await Promise.all([import("./testing"), import("./load-operations")]);
  return { h: testing.managerHarness(), loadedOperations: code.loadedOperations };
}

describe("a manager whose operations' code has not loaded yet", () => {
  it("answers what the start and the chrome ask at once, closes a start or PDF tab at once, and loads nothing for it", async () => {
    const { h, loadedOperations } = await freshManager();
    const start = h.manager.openStartTab();
    h.manager.setStartStep(start, "Size");
    const pdf = h.manager.openPdf(`${CHARTS}/notes.pdf`, "notes.pdf");
    h.manager.cycle(1);
    h.manager.noteView(start, { zoom: 2 });
    expect([
      h.manager.hasUnsavedWork(start),
      h.manager.unsavedCharts(),
      h.manager.needsSaveLocation(start),
      h.manager.canPickSaveLocation(start, true),
      h.manager.chartFiles(start),
      h.manager.hasPhotos(start),
      h.manager.timelapseRecorderFor(start),
      h.manager.setActivePiece(start, "back"),
      h.manager.stepPiece(start, 1),
      h.manager.isShutDownForQuit(),
      h.manager.canReopen,
    ]).toEqual([false, [], false, false, null, false, null, false, false, false, false]);
    // The window's focus and blur at start retry locks and write snapshots: there are none.
    await expect(h.manager.retryLocks()).resolves.toBeUndefined();
    await expect(h.manager.flushAll()).resolves.toEqual([]);
    // The PDF tab took the start tab's place; closing the last tab leaves a start tab.
    const closed = h.manager.closeTab(pdf);
    expect(h.manager.getSnapshot().tabs.map((t) => t.kind)).toEqual(["start"]);
    await expect(closed).resolves.toBe(true);
    expect(loadedOperations()).toBeNull();
    h.manager.dispose();
  });

  it("opens files asked for together, before its code is there, in the order they were asked for", async () => {
    const { h, loadedOperations } = await freshManager();
    const slow = `${CHARTS}/autumn.marrowlace`;
    const fast = `${CHARTS}/harbour.marrowlace`;
    await h.files.write(slow, await chartFile("Autumn"));
    await h.files.write(fast, await chartFile("Harbour"));
    h.manager.openStartTab();
    const asked = [h.manager.openPath(slow), h.manager.openPath(fast), h.manager.openPath(slow)];
    expect(loadedOperations()).toBeNull();
    const ids = await Promise.all(asked);
    const { tabs, activeId } = h.manager.getSnapshot();
    expect(tabs.map((t) => (t.kind === "chart" ? t.name : t.kind))).toEqual(["autumn", "harbour"]);
    expect([ids[2], activeId]).toEqual([ids[0], ids[0]]);
  });
});
