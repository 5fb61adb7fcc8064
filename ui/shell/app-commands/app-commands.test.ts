import { describe, expect, it, vi } from "vitest";
import type { ReadOnlyReason } from "../../app/manager";
import { commandDisabledReason, describeCommand, isCommandEnabled } from "../commands";
import type { OverlayStore } from "../overlays";
import { ExportExtensionError } from "../../base/services/errors";
import { registerAppCommands } from "./register";
import type { DrawFinishedPicture, DrawPicture } from "./save-picture";
import { chart, commandsHarness, startTab, type CommandsHarnessOptions } from "./testing";

function registered(options: CommandsHarnessOptions = {}) {
  const harness = commandsHarness(options);
  const remove = registerAppCommands(harness.core, harness.hooks);
  const state = (id: string) => {
    const definition = harness.registry.get(id);
    const reason = commandDisabledReason(definition);
    return { enabled: isCommandEnabled(definition), reason: reason === null ? null : harness.t(reason) };
  };
  return { ...harness, remove, state };
}

const readOnly = (reason: ReadOnlyReason) => chart("a", { fields: { readOnly: reason } });

describe("disabled reasons", () => {
  it.each([
    ["only the start tab", [startTab()], "file.save", "Open a chart first"],
    ["only the start tab", [startTab()], "file.closeTab", null],
    ["only the start tab", [startTab()], "file.rename", "Open a chart first"],
    ["a chart still loading", [chart("a", { fields: { doc: null } })], "file.save", "Open a chart first"],
    ["a chart of a newer version", [readOnly("newerVersion")], "file.saveAs", "This chart is read-only"],
    ["an incomplete file", [readOnly("incompleteFile")], "file.saveAs", "This chart is read-only"],
    ["a chart open elsewhere", [readOnly("openElsewhere")], "file.saveAs", null],
    ["a chart open elsewhere", [readOnly("openElsewhere")], "file.rename", "This chart is read-only"],
    ["an unchanged chart", [chart("a")], "file.revert", "Nothing has changed since you opened it"],
    [
      "a changed chart under tracking",
      [chart("a", { fields: { canRevert: true, trackingLocked: true } })],
      "file.revert",
      "Leave Track progress to edit",
    ],
    ["a changed chart", [chart("a", { fields: { canRevert: true } })], "file.revert", null],
    ["a chart never saved", [chart("a", { fields: { path: null } })], "file.showInFolder", "Save this pattern first."],
    ["a saved chart", [chart("a")], "file.showInFolder", null],
    ["one tab", [chart("a")], "app.nextTab", "Open another tab first."],
    ["two tabs", [chart("a"), startTab()], "app.prevTab", null],
    ["no closed tab", [chart("a")], "file.reopenTab", "No closed tab to reopen."],
    [
      "a chart, without the print dialog",
      [chart("a")],
      "file.export",
      "Printing and PDF export aren't in this build yet.",
    ],
    ["a chart", [chart("a")], "file.savePicture", null],
    ["a chart", [chart("a")], "chart.otherSizes", null],
    ["only the start tab", [startTab()], "chart.otherSizes", "Open a chart first"],
  ])("%s: %s → %s", (_case, tabs, id, reason) => {
    const { state } = registered({ tabs });
    expect(state(id)).toEqual({ enabled: reason === null, reason });
  });

  it.each([
    ["crossStitch", "This craft's cell is a fixed size, so there's no gauge to measure."],
    ["beadPeyote", "This craft's cell is a fixed size, so there's no gauge to measure."],
    ["c2c", null],
  ] as const)("measuring a swatch on %s", (craft, reason) => {
    const { state } = registered({ tabs: [chart("a", { craft })], dialogs: ["gauge"] });
    expect(state("chart.measureGauge").reason).toBe(reason);
  });

  it.each([
    ["a key", { key: 3 }, 3],
    ["no key", undefined, null],
    ["a key that is not a whole number", { key: 1.5 }, null],
  ])("matching a skein with %s opens its dialog for that palette colour", async (_case, args, paletteKey) => {
    const { registry, overlays, state } = registered({ tabs: [chart("a")] });
    expect(state("color.matchSkein")).toEqual({ enabled: true, reason: null });
    await registry.execute("color.matchSkein", args);
    expect(overlays.getSnapshot().dialogs).toEqual([{ kind: "skein", paletteKey }]);
  });

  it.each([
    ["no chart", [startTab()], "Open a chart first"],
    ["a chart under tracking", [chart("a", { fields: { trackingLocked: true } })], "Leave Track progress to edit"],
  ])("matching a skein with %s is disabled", (_case, tabs, reason) => {
    const { state } = registered({ tabs });
    expect(state("color.matchSkein")).toEqual({ enabled: false, reason });
  });

  it("showing in the folder says so where the services cannot reveal files", () => {
    const { state } = registered({ tabs: [chart("a")], reveal: false });
    expect(state("file.showInFolder").reason).toBe("Showing a file in its folder is unavailable here.");
  });

  it("commands of subsystems that are not built are listed, disabled, and say what is missing", () => {
    const { registry, state } = registered({ tabs: [chart("a")] });
    for (const id of ["share.sendToTesters", "pm.combine", "app.settings"]) {
      expect(registry.get(id), id).toBeDefined();
      expect(state(id).enabled, id).toBe(false);
      expect(state(id).reason, id).toMatch(/isn't in this build yet|aren't in this build yet/);
    }
  });

  it("every label and reason has its text, with and without a chart", () => {
    for (const tabs of [[startTab()], [chart("a")]]) {
      const { registry, t } = registered({ tabs });
      for (const definition of registry.list()) {
        expect(t(definition.labelKey), definition.labelKey).not.toBe(definition.labelKey);
        const reason = commandDisabledReason(definition);
        if (reason) expect(t(reason), reason).not.toBe(reason);
      }
    }
  });
});

describe("running", () => {
  it("opening a pattern PDF asks for a PDF and opens the one picked in a PDF tab; a cancelled pick opens nothing", async () => {
    const { registry, documents, files } = registered({ tabs: [chart("a")] });
    await registry.execute("file.openPdf");
    expect(documents.openPdf).not.toHaveBeenCalled();
    files.pickFile.mockResolvedValueOnce({ path: "/patterns/Fox.pdf", name: "Fox.pdf" });
    await registry.execute("file.openPdf");
    expect(files.pickFile).toHaveBeenLastCalledWith(
      expect.objectContaining({ title: "Open a pattern PDF", extensions: ["pdf"] }),
    );
    expect(documents.openPdf).toHaveBeenCalledWith("/patterns/Fox.pdf", "Fox.pdf");
  });

  it("new from photo opens the start tab on its photo path, which asks for the picture", async () => {
    const { registry, documents, overlays } = registered({ tabs: [chart("a")] });
    expect(await registry.execute("file.newFromPhoto")).toBe(true);
    expect(documents.openStartTab).toHaveBeenCalledOnce();
    expect(overlays.getSnapshot().startIntent?.projectId).toBe("photo");
  });

  it.each([
    ["with a chart open", [chart("a")]],
    ["on the start tab", [startTab()]],
  ])("first chart tips opens the article on making a first chart %s", async (_case, tabs) => {
    const { registry, shell } = registered({ tabs });
    expect(await registry.execute("help.firstChartTips")).toBe(true);
    expect(shell.openUrl).toHaveBeenCalledWith(expect.stringMatching(/\/your-first-chart$/));
  });

  it("rename with a name renames at once; without one it opens the inline field", async () => {
    const { registry, documents, hooks } = registered({ tabs: [chart("a")] });
    expect(await registry.execute("file.rename", { name: "Roses" })).toBe(true);
    expect(documents.rename).toHaveBeenCalledWith("a", "Roses");
    expect(hooks.beginRename).not.toHaveBeenCalled();
    await registry.execute("file.rename");
    expect(hooks.beginRename).toHaveBeenCalledWith("a");
    expect(documents.rename).toHaveBeenCalledTimes(1);
  });

  /** Waits for the confirmation question and answers it. */
  const answerConfirm = async (overlays: OverlayStore, answer: "confirm" | "cancel") => {
    const question = await vi.waitFor(() => {
      const open = overlays.getSnapshot().dialogs.find((d) => d.kind === "confirm");
      if (open?.kind !== "confirm") throw new Error("no confirmation was asked");
      return open;
    });
    question.resolve(answer);
    return question;
  };

  it("revert asks first, and only “Go back” goes back", async () => {
    const { registry, overlays, documents } = registered({ tabs: [chart("a", { fields: { canRevert: true } })] });
    const cancelled = registry.execute("file.revert");
    expect(await answerConfirm(overlays, "cancel")).toMatchObject({
      title: "Go back to the version you opened?",
      body: "You can undo this too.",
      confirmLabel: "Go back",
    });
    await cancelled;
    expect(documents.revert).not.toHaveBeenCalled();
    expect(overlays.getSnapshot().toasts).toEqual([]);

    const confirmed = registry.execute("file.revert");
    await answerConfirm(overlays, "confirm");
    await confirmed;
    expect(documents.revert).toHaveBeenCalledWith("a");
  });

  it("revert offers Undo, which undoes the chart's last step", async () => {
    const tab = chart("a", { fields: { canRevert: true } });
    const { registry, overlays } = registered({ tabs: [tab] });
    const running = registry.execute("file.revert");
    await answerConfirm(overlays, "confirm");
    await running;
    const toast = overlays.getSnapshot().toasts[0];
    expect(toast?.message).toBe("Went back to the opened version");
    toast?.action?.run();
    expect(tab.doc?.undo).toHaveBeenCalledTimes(1);
  });

  it("the unregister function removes all three sets", () => {
    const { registry, remove } = registered();
    remove();
    expect(registry.list()).toHaveLength(0);
  });
});

describe("save as picture", () => {
  const drawn: { cellPx: number; showGrid?: boolean }[] = [];
  const draw: DrawPicture = async (_source, options) => {
    drawn.push({ cellPx: options.cellPx, showGrid: options.showGrid });
    return new Uint8Array([137, 80, 78, 71]);
  };

  const finished: { cellPx: number; options: object }[] = [];
  const drawFinishedPicture: DrawFinishedPicture = async (_pattern, cellPx, options) => {
    finished.push({ cellPx, options });
    return new Uint8Array([137, 80, 78, 71]);
  };

  function pictureHarness(cols: number, rows: number) {
    const harness = commandsHarness({ tabs: [chart("Rose", { cols, rows })] });
    registerAppCommands(harness.core, harness.hooks, { drawPicture: draw, drawFinishedPicture });
    drawn.length = 0;
    finished.length = 0;
    return harness;
  }

  it("draws the finished piece when the chart's tab shows the finished look: plain, flat and on white", async () => {
    const harness = pictureHarness(60, 60);
    const id = harness.core.documents.activeChart!.id;
    const status = { toolId: "draw", zoomPercent: 100, blockPx: 8, cursor: null, colorUnderPointer: null };
    harness.status.set(id, { ...status, selection: null, finishedLook: true });
    expect(await harness.registry.execute("file.savePicture")).toBe(true);
    expect([drawn, finished]).toEqual([
      [],
      [{ cellPx: 24, options: { edge: "plain", drape: false, behind: "white" } }],
    ]);
    expect(harness.overlays.getSnapshot().toasts[0]?.message).toBe("Saved the finished-look picture Rose.png");
    expect(harness.logged.find((line) => line.event === "chart.picture.saved")?.fields).toMatchObject({
      finished: true,
    });
  });

  it("keeps the chart's own edge and drape in the finished piece while the redesign switch is on", async () => {
    const harness = commandsHarness({ tabs: [chart("Rose", { cols: 60, rows: 60 })] });
    const share = { enabled: false, testerLinks: false, phoneFollow: false };
    const remoteConfig = { config: { flags: { share, finishedLook: { redesign: true } } } };
    registerAppCommands({ ...harness.core, remoteConfig }, harness.hooks, { drawPicture: draw, drawFinishedPicture });
    finished.length = 0;
    const id = harness.core.documents.activeChart!.id;
    const status = { toolId: "draw", zoomPercent: 100, blockPx: 8, cursor: null, colorUnderPointer: null };
    harness.status.set(id, { ...status, selection: null, finishedLook: true });
    expect(await harness.registry.execute("file.savePicture")).toBe(true);
    expect(finished).toEqual([{ cellPx: 24, options: {} }]);
  });

  it("starts the dialog of a chart never saved in the charts folder, not the program's working folder", async () => {
    const harness = commandsHarness({ tabs: [chart("Rose", { fields: { path: null } })] });
    registerAppCommands(harness.core, harness.hooks, { drawPicture: draw, drawFinishedPicture });
    expect(await harness.registry.execute("file.savePicture")).toBe(true);
    expect(harness.files.pickExportLocation).toHaveBeenCalledWith(
      expect.objectContaining({ defaultFolder: "/home/ann/Marrowlace" }),
    );
  });

  it.each([
    [2000, 200, { cellPx: 2.048, showGrid: false }],
    [10, 10, { cellPx: 24, showGrid: true }],
  ])("a %i × %i chart is drawn at %o", async (cols, rows, expected) => {
    const { registry, files, overlays } = pictureHarness(cols, rows);
    expect(await registry.execute("file.savePicture")).toBe(true);
    expect(drawn).toEqual([expected]);
    expect(files.pickExportLocation).toHaveBeenCalledWith(
      expect.objectContaining({
        kind: "png",
        suggestedName: "Rose.png",
        title: "Save as picture (PNG)…",
        defaultFolder: "/charts",
      }),
    );
    expect(files.writeExport).toHaveBeenCalledWith("/pictures/Rose.png", new Uint8Array([137, 80, 78, 71]));
    expect(overlays.getSnapshot().toasts[0]).toMatchObject({
      message: "Saved Rose.png",
      kind: "success",
      action: { label: "Show" },
    });
  });

  it("a name ending in .jpg ends with the extension toast and writes nothing", async () => {
    const { registry, files, overlays, logged } = pictureHarness(10, 10);
    files.pickExportLocation.mockRejectedValueOnce(new ExportExtensionError("png"));
    expect(await registry.execute("file.savePicture")).toBe(true);
    expect(files.writeExport).not.toHaveBeenCalled();
    expect(overlays.getSnapshot().toasts.map((toast) => toast.message)).toEqual([
      "That file name ends in a different extension. Save it as a .png file.",
    ]);
    expect(logged.filter((line) => line.event !== "command.failed")).toEqual([]);
  });

  it("cancelling the picker writes nothing and says nothing", async () => {
    const { registry, files, overlays } = pictureHarness(10, 10);
    files.pickExportLocation.mockResolvedValueOnce(null);
    await registry.execute("file.savePicture");
    expect(files.writeExport).not.toHaveBeenCalled();
    expect(overlays.getSnapshot().toasts).toEqual([]);
  });
});

it("Help > Report a problem… names the reports waiting in the outbox and opens the report dialog", () => {
  const harness = commandsHarness({ dialogs: ["report"] });
  let waiting = 0;
  registerAppCommands(harness.core, { ...harness.hooks, waitingReports: () => waiting });
  const label = () => describeCommand(harness.registry.get("help.reportProblem")!, harness.t, "linux").label;
  expect(label()).toBe("Report a problem…");
  waiting = 2;
  expect(label()).toBe("Report a problem (2 waiting)…");
  harness.registry.get("help.reportProblem")!.run();
  expect(harness.overlays.getSnapshot().dialogs).toMatchObject([{ kind: "report", type: "bug" }]);
});
