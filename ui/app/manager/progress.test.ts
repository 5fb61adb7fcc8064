import { describe, expect, it, vi } from "vitest";
import { createPattern, setMeta } from "../../document/index";
import { pieceProgressKey } from "../../document/garment/index";
import { threePieceGarment } from "../../document/garment/testing";
import { newProgress, next } from "../progress/index";
import { chartFile, CHARTS, managerHarness, type Harness } from "./testing";

const chart = (key: string) => ({ kind: "chart" as const, key });
/** Row 0 done, on row 1 of 3. */
const marked = (h: Harness) => next(newProgress("rows", 3, h.now()), h.now());
const entry = (h: Harness, key: string) => h.progress.list().find((e) => e.key === key) ?? null;

async function newChartWithProgress(h: Harness) {
  const id = (await h.manager.createChart({
    pattern: createPattern({ craft: "c2c", cols: 4, rows: 3 }),
    baseName: "",
  }))!;
  h.manager.chart(id)!.doc!.execute(setMeta({ notes: "begun" }));
  h.progress.set(chart(id), marked(h), "Chart 1");
  return id;
}

async function openRoseWithProgress(h: Harness) {
  const path = `${CHARTS}/rose.marrowlace`;
  await h.files.write(path, await chartFile());
  const id = (await h.manager.openPath(path))!;
  h.progress.set(chart(path), marked(h), "rose");
  return { id, path };
}

describe("work progress following its chart", () => {
  it.each([
    [
      "placed in the charts folder",
      (h: Harness, id: string) => h.manager.saveChart(id, { force: true }),
      `${CHARTS}/Chart 1.marrowlace`,
      "Chart 1",
    ],
    [
      "saved through the save dialog",
      (h: Harness, id: string) => {
        h.files.pickSaveLocation = async () => `${CHARTS}/Garden`;
        return h.manager.saveNow(id);
      },
      `${CHARTS}/Garden.marrowlace`,
      "Garden",
    ],
  ])("a chart never saved, %s, takes its progress from its tab to its file", async (_how, save, path, name) => {
    const h = managerHarness();
    const id = await newChartWithProgress(h);
    expect(await save(h, id)).toBe(true);
    expect(h.manager.chart(id)!.path).toBe(path);
    expect(entry(h, path)).toEqual({ kind: "chart", key: path, name, record: marked(h) });
    expect(h.progress.get(chart(id))).toBeNull();
  });

  it("a chart saved as a copy elsewhere leaves the progress with the file it was opened from", async () => {
    const h = managerHarness();
    const { id, path } = await openRoseWithProgress(h);
    h.files.pickSaveLocation = async () => `${CHARTS}/rose copy`;
    expect(await h.manager.saveAs(id)).toBe(true);
    expect(h.progress.get(chart(path))).toEqual(marked(h));
    expect(h.progress.get(chart(`${CHARTS}/rose copy.marrowlace`))).toBeNull();
  });

  it("renaming a garment carries each piece's progress to the new file, named after the chart and the piece", async () => {
    const h = managerHarness();
    const path = `${CHARTS}/jumper.marrowlace`;
    await h.files.write(path, await threePieceGarment());
    const id = (await h.manager.openPath(path))!;
    h.progress.set(chart(pieceProgressKey(path, "sleeve")), marked(h), "jumper · Sleeve");
    expect(await h.manager.rename(id, "Cardigan")).toBe(true);
    const key = pieceProgressKey(`${CHARTS}/Cardigan.marrowlace`, "sleeve");
    expect(entry(h, key)).toEqual({ kind: "chart", key, name: "Cardigan · Sleeve", record: marked(h) });
    expect(h.progress.get(chart(pieceProgressKey(path, "sleeve")))).toBeNull();
  });
});

describe("work progress while a chart closes or the program quits", () => {
  it("a closing chart's progress cannot change; once the tab is gone it is kept and free again", async () => {
    const h = managerHarness();
    const { id, path } = await openRoseWithProgress(h);
    const release = h.locks.release.bind(h.locks);
    let changedWhileClosing: boolean | null = null;
    vi.spyOn(h.locks, "release").mockImplementation(async (key) => {
      changedWhileClosing = h.progress.set(chart(path), newProgress("rows", 3, h.now()), "rose");
      return release(key);
    });
    expect(await h.manager.closeTab(id)).toBe(true);
    expect(changedWhileClosing).toBe(false);
    expect(h.progress.get(chart(path))).toEqual(marked(h));
    expect(h.progress.canMutate(chart(path))).toBe(true);
  });

  it("a close that fails on the way leaves the chart's progress free", async () => {
    const h = managerHarness();
    const { id, path } = await openRoseWithProgress(h);
    vi.spyOn(h.recovery, "remove").mockRejectedValueOnce(new Error("disk gone"));
    await expect(h.manager.closeTab(id)).rejects.toThrow("disk gone");
    expect(h.manager.chart(id)).toBeDefined();
    expect(h.progress.canMutate(chart(path))).toBe(true);
  });

  it("quitting freezes every chart's progress and writes it before the session ends; a quit undone frees it", async () => {
    const h = managerHarness();
    const order: string[] = [];
    const writeText = h.storage.writeText.bind(h.storage);
    vi.spyOn(h.storage, "writeText").mockImplementation(async (scope, name, text) => {
      // The disk answers after the page's pending work, not within it.
      if (name === "progress.json") await new Promise((settle) => setTimeout(settle, 0));
      await writeText(scope, name, text);
      if (name === "progress.json") order.push("progress written");
    });
    const endCleanly = h.recovery.endCleanly.bind(h.recovery);
    vi.spyOn(h.recovery, "endCleanly").mockImplementation(async () => {
      order.push("session ended");
      return endCleanly();
    });
    const { path } = await openRoseWithProgress(h);
    const unsaved = await newChartWithProgress(h);
    h.ui.confirmSaveChanges.mockResolvedValue("discard");

    expect(await h.manager.prepareToQuit()).toBe(true);
    expect(order).toEqual(["progress written", "progress written", "session ended"]);
    expect(h.storage.json("progress.json")).toHaveLength(2);
    for (const key of [path, unsaved]) expect(h.progress.set(chart(key), newProgress("rows", 3), "x")).toBe(false);

    await h.manager.resumeAfterQuit();
    for (const key of [path, unsaved]) expect(h.progress.canMutate(chart(key))).toBe(true);
  });
});
