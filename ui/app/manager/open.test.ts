import { describe, expect, it } from "vitest";
import { clampZipTime, layoutZip } from "../../document/archive";
import { writePatternJson } from "../../document/format";
import { createPattern, setMeta } from "../../document/index";
import { DocumentLocks } from "../persistence/index";
import { chartFile, CHARTS, managerHarness } from "./testing";
import type { ChartTab, StartTab } from "./types";

const FOLDER = CHARTS;
const garbage = new TextEncoder().encode("just some text, not a chart");

/** A chart file whose chart text is changed as `change` says, packed again. */
async function chartFileWith(change: (record: Record<string, unknown>) => void): Promise<Uint8Array> {
  const pattern = createPattern({ craft: "c2c", cols: 4, rows: 3, id: "p1", now: new Date("2026-01-02T00:00:00Z") });
  const record = JSON.parse(writePatternJson(pattern)) as Record<string, unknown>;
  change(record);
  const data = new TextEncoder().encode(JSON.stringify(record));
  return layoutZip([{ name: "pattern.json", data, level: 1 }], clampZipTime("2026-01-02T00:00:00Z"));
}

/** A chart file whose end record says ZIP64, as one of 100,000 entries would. */
async function zip64ChartFile(): Promise<Uint8Array> {
  const bytes = (await chartFile()).slice();
  const view = new DataView(bytes.buffer);
  const end = bytes.length - 22;
  for (const at of [end + 8, end + 10]) view.setUint16(at, 0xffff, true);
  view.setUint32(end + 16, 0xffffffff, true);
  return bytes;
}

/** A chart file whose directory says its chart text is 600 MB: refused as too big, not as damaged. */
async function hugeChartFile(): Promise<Uint8Array> {
  const bytes = (await chartFile()).slice();
  const view = new DataView(bytes.buffer);
  const name = new TextEncoder().encode("pattern.json");
  for (let at = 0; at + 46 + name.length <= bytes.length; at++) {
    if (view.getUint32(at, true) !== 0x02014b50 || view.getUint16(at + 28, true) !== name.length) continue;
    if (name.every((b, i) => bytes[at + 46 + i] === b)) view.setUint32(at + 24, 600_000_000, true);
  }
  return bytes;
}

describe("opening charts", () => {
  it("gives one tab and one lease when the same file is opened twice at once, also by another spelling of its path", async () => {
    const canonical = (path: string) =>
      path.replace(/\/[^/]+\/\.\.\//, "/").replace("/link.marrowlace", "/rose.marrowlace");
    const h = managerHarness({ files: () => ({ canonicalPath: async (p) => canonical(p) }) });
    await h.files.write(`${FOLDER}/rose.marrowlace`, await chartFile());
    const ids = await Promise.all([
      h.manager.openPath(`${FOLDER}/rose.marrowlace`),
      h.manager.openPath(`${FOLDER}/rose.marrowlace`),
      h.manager.openPath(`${FOLDER}/sub/../rose.marrowlace`),
      h.manager.openPath(`${FOLDER}/link.marrowlace`),
    ]);
    expect(new Set(ids).size).toBe(1);
    const charts = h.manager.getSnapshot().tabs.filter((t) => t.kind === "chart");
    expect(charts).toHaveLength(1);
    expect(h.locks.heldKeys()).toHaveLength(1);
    expect(h.manager.chart(ids[0]!)?.doc?.pattern.meta.title).toBe("Rose");
  });

  it("keeps the order the files were asked for, however long each path takes to resolve", async () => {
    const slow = `${FOLDER}/autumn.marrowlace`;
    const h = managerHarness({
      files: () => ({
        canonicalPath: async (p) => (p === slow ? new Promise((done) => setTimeout(() => done(p), 20)) : p),
      }),
    });
    await h.files.write(slow, await chartFile());
    await h.files.write(`${FOLDER}/harbour.marrowlace`, await chartFile());
    const ids = await Promise.all([h.manager.openPath(slow), h.manager.openPath(`${FOLDER}/harbour.marrowlace`)]);
    const { tabs, activeId } = h.manager.getSnapshot();
    expect(tabs.filter((t) => t.kind === "chart").map((t) => t.id)).toEqual(ids);
    expect(activeId).toBe(ids[1]);
  });

  it("shows the last file asked for when an earlier one, asked for again by another path, ends its open last", async () => {
    const slow = `${FOLDER}/autumn.marrowlace`;
    const h = managerHarness({
      files: (files) => ({
        canonicalPath: async (p) => p.replace(/\/[^/]+\/\.\.\//, "/"),
        read: async (p) => {
          if (p === slow) await new Promise((done) => setTimeout(done, 30));
          return files.read(p);
        },
      }),
    });
    await h.files.write(slow, await chartFile());
    await h.files.write(`${FOLDER}/harbour.marrowlace`, await chartFile());
    const [autumn, again, harbour] = await Promise.all([
      h.manager.openPath(slow),
      h.manager.openPath(`${FOLDER}/sub/../autumn.marrowlace`),
      h.manager.openPath(`${FOLDER}/harbour.marrowlace`),
    ]);
    expect(again).toBe(autumn);
    expect(h.manager.getSnapshot().activeId).toBe(harbour);
  });

  it.each([
    ["x.txt", garbage, "notChart", "txt"],
    ["x.marrowlace", garbage, "damaged", "marrowlace"],
    ["gone.marrowlace", null, "missing", "marrowlace"],
    ["huge.marrowlace", hugeChartFile(), "tooLarge", "marrowlace"],
    [
      "wide.marrowlace",
      chartFileWith((record) => void (record.grid = { cols: 100_000, rows: 100_000, cellAspect: 1 })),
      "gridTooLarge",
      "marrowlace",
    ],
    [
      "colours.marrowlace",
      chartFileWith(
        (record) =>
          void (record.palette = Array.from({ length: 160_000 }, (_, i) => ({
            key: i + 1,
            rgb: { r: 0, g: 0, b: 0 },
          }))),
      ),
      "paletteTooLarge",
      "marrowlace",
    ],
    ["packed.marrowlace", zip64ChartFile(), "unsupportedArchive", "marrowlace"],
  ])("a failed open of %s shows its banner on the start tab", async (name, bytes, reason, ext) => {
    const h = managerHarness();
    if (bytes) await h.files.write(`${FOLDER}/${name}`, await bytes);
    expect(await h.manager.openPath(`${FOLDER}/${name}`)).toBeNull();
    const { tabs, activeId } = h.manager.getSnapshot();
    expect(tabs).toHaveLength(1);
    const start = tabs[0] as StartTab;
    expect(start.kind).toBe("start");
    expect(activeId).toBe(start.id);
    expect(start.notice).toMatchObject({ kind: "openFailed", reason, ext, name: name.replace(/\.[^.]*$/, "") });
    expect(h.locks.heldKeys()).toEqual([]);
  });

  it("opens a file another instance holds view-only with its banner", async () => {
    const h = managerHarness();
    await h.files.write(`${FOLDER}/rose.marrowlace`, await chartFile());
    const other = new DocumentLocks({ storage: h.storage, instanceId: "run-2", ignoreCase: false });
    expect(await other.acquireLease(`${FOLDER}/rose.marrowlace`)).toBe("acquired");
    const id = await h.manager.openPath(`${FOLDER}/rose.marrowlace`);
    const tab = h.manager.chart(id!) as ChartTab;
    expect(tab.readOnly).toBe("openElsewhere");
    expect(tab.doc?.readOnly).toBe(true);
    expect(tab.notice).toEqual({ kind: "readOnly", reason: "openElsewhere", version: null });
    expect(h.t("shell.banner.openElsewhere")).toBe(
      "This chart is open in another Marrowlace window. You can look at it here; make changes in the other window.",
    );
    await other.releaseAll();
  });

  it("closing a loading tab before its file is read leaves no tab, lease or recent entry", async () => {
    let release!: () => void;
    const gate = new Promise<void>((done) => (release = done));
    const h = managerHarness({ files: (f) => ({ read: async (p) => (await gate, f.read(p)) }) });
    await h.files.write(`${FOLDER}/rose.marrowlace`, await chartFile());
    const opening = h.manager.openPath(`${FOLDER}/rose.marrowlace`);
    await Promise.resolve();
    await new Promise((done) => setTimeout(done, 0));
    const loading = h.manager.getSnapshot().tabs[0];
    expect(loading.kind === "chart" && loading.loading).toBeTruthy();
    await h.manager.closeTab(loading.id);
    release();
    expect(await opening).toBeNull();
    expect(h.manager.getSnapshot().tabs.map((t) => t.kind)).toEqual(["start"]);
    expect(h.locks.heldKeys()).toEqual([]);
    expect(h.recents.list()).toEqual([]);
  });
});

describe("creating charts", () => {
  const blank = () => createPattern({ craft: "c2c", cols: 4, rows: 3 });

  it("names new charts Chart 1 and Chart 2 even when created at the same moment, skipping names on disk", async () => {
    const h = managerHarness();
    const ids = await Promise.all([
      h.manager.createChart({ pattern: blank(), baseName: "" }),
      h.manager.createChart({ pattern: blank(), baseName: "" }),
    ]);
    expect(ids.map((id) => h.manager.chart(id!)?.name)).toEqual(["Chart 1", "Chart 2"]);
    await h.files.write(`${FOLDER}/Chart 3.marrowlace`, await chartFile());
    const third = await h.manager.createChart({ pattern: blank(), baseName: "" });
    expect(h.manager.chart(third!)?.name).toBe("Chart 4");
    expect(h.manager.chart(third!)?.doc?.pattern.meta.title).toBe("Chart 4");
  });

  it("duplicates as “{name} copy”, then “{name} copy 2” while the first copy is open", async () => {
    const h = managerHarness();
    const rose = await h.manager.createChart({ pattern: blank(), baseName: "Rose", numbered: false });
    const first = await h.manager.duplicate(rose!);
    const second = await h.manager.duplicate(rose!);
    expect([first, second].map((id) => h.manager.chart(id!)?.name)).toEqual(["Rose copy", "Rose copy 2"]);
  });

  it("a blank new chart has no unsaved work until its first edit", async () => {
    const h = managerHarness();
    const id = await h.manager.createChart({ pattern: blank(), baseName: "" });
    expect(h.manager.hasUnsavedWork(id!)).toBe(false);
    h.manager.chart(id!)!.doc!.execute(setMeta({ notes: "wool" }));
    expect(h.manager.hasUnsavedWork(id!)).toBe(true);
    expect(h.manager.chart(id!)!.unsaved).toBe(true);
  });
});
