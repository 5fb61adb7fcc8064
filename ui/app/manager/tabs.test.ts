import { describe, expect, it, vi } from "vitest";
import { createPattern } from "../../document/index";
import { chartFile, CHARTS, managerHarness } from "./testing";

describe("tabs", () => {
  it.each([
    ["design.pat", [1, 0, false]],
    ["photo.PNG", [0, 1, false]],
    ["rose.marrowlace", [0, 0, true]],
  ])(
    "the open dialog sends %s to the chart importer, the chart reader or a tab",
    async (name, [imported, read, opened]) => {
      const importChartFile = vi.fn(async () => undefined);
      const importChartPhoto = vi.fn(async () => undefined);
      const h = managerHarness({
        files: () => ({ pickChart: async () => ({ path: `${CHARTS}/${name}`, name }) }),
        ui: {
          importChartFile,
          importChartExtensions: ["pat", "chart"],
          importChartPhoto,
          importChartPhotoExtensions: ["png", "jpg"],
        },
      });
      await h.files.write(`${CHARTS}/${name}`, await chartFile());
      const id = await h.manager.openWithPicker();
      expect([importChartFile.mock.calls.length, importChartPhoto.mock.calls.length, id !== null]).toEqual([
        imported,
        read,
        opened,
      ]);
    },
  );

  it("tells the tabs' watchers of a start step that changes, and of none told again", () => {
    const h = managerHarness();
    const start = h.manager.openStartTab();
    const told = vi.fn();
    h.manager.subscribe(told);
    h.manager.setStartStep(start, null);
    expect(told).not.toHaveBeenCalled();
    h.manager.setStartStep(start, "Size");
    h.manager.setStartStep(start, "Size");
    expect(told).toHaveBeenCalledTimes(1);
    expect(h.manager.getSnapshot().tabs[0]).toMatchObject({ kind: "start", step: "Size" });
  });

  it("titles the window after the active tab, keeps one start tab, and opens a file in place of the start tab", async () => {
    const h = managerHarness();
    await h.files.write(`${CHARTS}/rose.marrowlace`, await chartFile());
    const start = h.manager.openStartTab();
    expect(h.manager.openStartTab()).toBe(start);
    const id = (await h.manager.createChart({
      pattern: createPattern({ craft: "c2c", cols: 2, rows: 2 }),
      baseName: "Rose",
      numbered: false,
    }))!;
    expect(h.manager.getSnapshot().tabs.map((t) => t.kind)).toEqual(["start", "chart"]);
    expect(h.titles.at(-1)).toBe("Rose — Marrowlace");
    h.manager.openNewPattern();
    expect(h.titles.at(-1)).toBe("New pattern — Marrowlace");
    expect(h.manager.getSnapshot().tabs.map((t) => t.kind)).toEqual(["start", "chart"]);
    h.manager.openNewPattern();
    expect(h.toasts()).toContain("You're already on New pattern. Pick what you're making.");
    h.manager.activate(id);
    h.manager.cycle(1);
    expect(h.manager.active?.kind).toBe("start");
    const opened = (await h.manager.openPath(`${CHARTS}/rose.marrowlace`))!;
    expect(h.manager.getSnapshot().tabs.map((t) => t.id)).toEqual([opened, id]);
  });
});
