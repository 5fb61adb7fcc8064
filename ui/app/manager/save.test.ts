import { describe, expect, it, vi } from "vitest";
import { createPattern, readChartArchive, setMeta } from "../../document/index";
import { FileServiceError } from "../../base/services/errors";
import { chartFile, CHARTS, managerHarness, type Harness } from "./testing";

const retitle = (h: Harness, id: string, notes: string) => h.manager.chart(id)!.doc!.execute(setMeta({ notes }));
const notesIn = async (h: Harness, path: string) => readChartArchive(await h.files.read(path)).pattern.meta.notes;

async function openRose(h: Harness) {
  await h.files.write(`${CHARTS}/rose.marrowlace`, await chartFile());
  h.tick();
  return (await h.manager.openPath(`${CHARTS}/rose.marrowlace`))!;
}

describe("saving", () => {
  it("saves edits to the file and marks the chart saved", async () => {
    const h = managerHarness();
    const id = await openRose(h);
    retitle(h, id, "mine");
    expect(await h.manager.saveChart(id)).toBe(true);
    expect(await notesIn(h, `${CHARTS}/rose.marrowlace`)).toBe("mine");
    expect(h.manager.chart(id)).toMatchObject({ unsaved: false, save: { state: "saved" } });
  });

  it("refuses to overwrite a file changed outside: conflict, nothing written; “Keep mine” then overwrites", async () => {
    const h = managerHarness();
    const id = await openRose(h);
    retitle(h, id, "mine");
    h.tick();
    const theirs = await chartFile("Rose (theirs)");
    await h.files.write(`${CHARTS}/rose.marrowlace`, theirs);
    h.tick();
    expect(await h.manager.saveChart(id)).toBe(false);
    expect(await h.files.read(`${CHARTS}/rose.marrowlace`)).toEqual(theirs);
    expect(h.manager.chart(id)).toMatchObject({
      save: { state: "conflict" },
      notice: { kind: "conflict", loadFailed: false },
    });
    expect(h.events()).toContain("chart.save.changedOutside");

    expect(await h.manager.resolveConflict(id, "keepMine")).toBe(true);
    expect(await notesIn(h, `${CHARTS}/rose.marrowlace`)).toBe("mine");
    expect(h.manager.chart(id)).toMatchObject({ notice: null, save: { state: "saved" }, unsaved: false });
  });

  it("a folder where the chart was is reported as such, with Save as, not as a change outside", async () => {
    const h = managerHarness();
    const id = await openRose(h);
    retitle(h, id, "mine");
    h.tick();
    vi.spyOn(h.files, "stat").mockResolvedValue({ size: 4096, mtimeMs: 1, isFile: false });
    expect(await h.manager.saveChart(id)).toBe(false);
    expect(h.manager.chart(id)).toMatchObject({
      save: { state: "failed", error: "notAFile" },
      notice: { kind: "saveFailed", error: "notAFile" },
    });
    expect(h.events()).not.toContain("chart.save.changedOutside");
  });

  it("“Load the other version” replaces the content in one undoable step", async () => {
    const h = managerHarness();
    const id = await openRose(h);
    retitle(h, id, "mine");
    h.tick();
    await h.files.write(`${CHARTS}/rose.marrowlace`, await chartFile("Rose (theirs)"));
    h.tick();
    await h.manager.saveChart(id);
    expect(await h.manager.resolveConflict(id, "loadOther")).toBe(true);
    const doc = h.manager.chart(id)!.doc!;
    expect(doc.pattern.meta.title).toBe("Rose (theirs)");
    expect(doc.dirty).toBe(false);
    expect(doc.history.entries.at(-1)?.label).toBe("Load the other version");
  });

  it("asks for a place at the first save of a chart never saved", async () => {
    const h = managerHarness();
    const pick = vi.spyOn(h.files, "pickSaveLocation").mockResolvedValue(`${CHARTS}/Rose garden`);
    const id = (await h.manager.createChart({
      pattern: createPattern({ craft: "c2c", cols: 4, rows: 3 }),
      baseName: "",
    }))!;
    retitle(h, id, "first");
    expect(await h.manager.saveNow(id)).toBe(true);
    expect(pick).toHaveBeenCalledWith(
      expect.objectContaining({ suggestedName: "Chart 1.marrowlace", title: "Save this chart" }),
    );
    expect(h.manager.chart(id)).toMatchObject({
      path: `${CHARTS}/Rose garden.marrowlace`,
      name: "Rose garden",
      unsaved: false,
    });
    expect(await notesIn(h, `${CHARTS}/Rose garden.marrowlace`)).toBe("first");
  });

  it("shows the folder problem when the charts folder refuses writes, and moves and saves there once another folder is chosen", async () => {
    const h = managerHarness({ search: "?platform=linux&folder=blocked" });
    const id = (await h.manager.createChart({
      pattern: createPattern({ craft: "c2c", cols: 4, rows: 3 }),
      baseName: "",
    }))!;
    retitle(h, id, "kept");
    expect(await h.manager.saveChart(id, { force: true })).toBe(false);
    expect(h.manager.chart(id)!.notice).toEqual({ kind: "folderBlocked", problem: "noPermission", folder: CHARTS });
    expect(h.manager.chartsFolderProblem).toEqual({ problem: "noPermission", folder: CHARTS });
    expect(h.storage.names().some((n) => n.startsWith("recovery/") && n.endsWith(".marrowlace"))).toBe(true);

    expect(await h.manager.chooseChartsFolder()).toBe("preview:Patterns");
    const tab = h.manager.chart(id)!;
    expect(tab).toMatchObject({
      path: "preview:Patterns/Chart 1.marrowlace",
      notice: null,
      unsaved: false,
      save: { state: "saved" },
    });
    expect(await notesIn(h, "preview:Patterns/Chart 1.marrowlace")).toBe("kept");
    expect(h.manager.chartsFolderProblem).toBeNull();
  });

  it.each([
    ["a full disk", new FileServiceError("diskFull", "No space left on device (os error 28)"), "diskFull"],
    [
      "a folder gone elsewhere",
      new FileServiceError("notFound", "No such file or directory (os error 2)"),
      "locationGone",
    ],
  ])("shows the notice of the actual failure, not the known folder problem, for %s", async (_what, failure, error) => {
    let failing = false;
    const h = managerHarness({
      search: "?platform=linux&folder=blocked",
      files: (f) => ({ write: async (p, bytes) => (failing ? Promise.reject(failure) : f.write(p, bytes)) }),
    });
    const blank = (await h.manager.createChart({
      pattern: createPattern({ craft: "c2c", cols: 4, rows: 3 }),
      baseName: "",
    }))!;
    expect(await h.manager.saveChart(blank, { force: true })).toBe(false);
    expect(h.manager.chartsFolderProblem).toEqual({ problem: "noPermission", folder: CHARTS });

    const elsewhere = "preview:Elsewhere/tulip.marrowlace";
    await h.files.write(elsewhere, await chartFile("Tulip"));
    h.tick();
    const id = (await h.manager.openPath(elsewhere))!;
    retitle(h, id, "mine");
    failing = true;
    expect(await h.manager.saveChart(id)).toBe(false);
    expect(h.manager.chart(id)!.notice).toEqual({ kind: "saveFailed", error, refusedBy: null });
    expect(h.manager.chart(blank)!.notice).toMatchObject({ kind: "folderBlocked" });
  });

  it("moves an automatically placed chart on to the next free name when its name was taken before the first write", async () => {
    let sneak = true;
    const h = managerHarness({
      files: (f) => ({
        writeNew: async (path, bytes) => {
          if (sneak) {
            sneak = false;
            await f.write(path, await chartFile("someone else"));
          }
          return f.writeNew(path, bytes);
        },
      }),
    });
    const id = (await h.manager.createChart({
      pattern: createPattern({ craft: "c2c", cols: 4, rows: 3 }),
      baseName: "",
    }))!;
    retitle(h, id, "ours");
    expect(await h.manager.saveChart(id, { force: true })).toBe(true);
    expect(h.manager.chart(id)!.path).toBe(`${CHARTS}/Chart 2.marrowlace`);
    expect(await notesIn(h, `${CHARTS}/Chart 1.marrowlace`)).toBe("");
    expect(await notesIn(h, `${CHARTS}/Chart 2.marrowlace`)).toBe("ours");
    expect(h.events()).toContain("chart.save.nameTaken");
  });
});

describe("renaming", () => {
  const exists = new FileServiceError("other", "a file with that name already exists", {
    kind: "exists",
    message: "a file with that name already exists",
  });
  it.each([
    ["a taken name", exists, "There's already a chart called “Tulip” in that folder."],
    [
      "a refusal",
      new FileServiceError("noPermission", "path is not in the allowed scope"),
      "This folder won't let Marrowlace save here.",
    ],
    [
      "an invalid name",
      new FileServiceError("other", "invalid file name", { kind: "invalid" }),
      "Something went wrong on our side. Your chart is safe.",
    ],
    [
      "a failure of kind other without a cause",
      new FileServiceError("other", "File exists (os error 17)"),
      "There's already a chart called “Tulip” in that folder.",
    ],
    [
      "a folder gone",
      new FileServiceError("locationGone", "No such file or directory (os error 2)"),
      "This folder won't let Marrowlace save here.",
    ],
    [
      "a full disk",
      new FileServiceError("diskFull", "No space left on device (os error 28)"),
      "This folder won't let Marrowlace save here.",
    ],
  ])("says the real cause of %s", async (_what, error, message) => {
    const h = managerHarness({ files: () => ({ rename: async () => Promise.reject(error) }) });
    const id = await openRose(h);
    expect(await h.manager.rename(id, "Tulip")).toBe(false);
    expect(h.toasts()).toEqual([message]);
    expect(h.manager.chart(id)!.name).toBe("rose");
  });

  it("renames the file, moves its lease and retitles the chart as one undoable step", async () => {
    const h = managerHarness();
    const id = await openRose(h);
    expect(await h.manager.rename(id, "Tulip: red")).toBe(true);
    expect(h.manager.chart(id)).toMatchObject({ name: "Tulip red", path: `${CHARTS}/Tulip red.marrowlace` });
    expect(h.locks.heldKeys()).toEqual([`${CHARTS}/Tulip red.marrowlace`]);
    expect(h.manager.chart(id)!.doc!.history.entries.at(-1)?.label).toBe("Renamed chart to Tulip red");
  });
});
