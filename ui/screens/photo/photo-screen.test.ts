import { describe, expect, it, vi } from "vitest";
import { ChartDocument, type Pattern } from "../../document";
import { createPhotoEngine, projectGauge, ranSettings, type EngineRunResult, type PhotoProject } from "../../photo";
import { IMPORT_SETTINGS_KEY, SOURCE_PHOTO_KEY } from "../../photo/import";
import { makePhotoChart, photoChartTitle, type MakeCore } from "./make";
import { initialSettings, planFor } from "./settings/state";
import { runSettings } from "./settings/run";
import { result } from "./preview/testing";

const c2c = { kindId: "c2c", weight: 4 };

const settingsOf = (cols: number) =>
  runSettings(
    { ...initialSettings(c2c), size: { kind: "custom", cols } },
    planFor({ ...initialSettings(c2c), size: { kind: "custom", cols } }, 100, 100),
  );

describe("making the chart", () => {
  function makeCore(createChart: MakeCore["documents"]["createChart"]) {
    const toasts: { message: string; kind?: string }[] = [];
    let lastCraft = "knit";
    const core = {
      t: (key: string) =>
        ({
          "start.card.photo.title": "Start from a photo",
          "history.photo": "Made chart from photo",
          "toast.chartReady": "Your chart is ready.",
        })[key] ?? key,
      settings: {
        get: () => ({ editor: { units: "imperial", terms: "US" } }),
        update: (change: (s: { lastCraft: string }) => { lastCraft: string }) =>
          (lastCraft = change({ lastCraft }).lastCraft),
      },
      documents: { createChart },
      overlays: { showToast: (t: { message: string; kind?: string }) => toasts.push(t) },
      log: { info: vi.fn(), error: vi.fn() },
    } as unknown as MakeCore;
    return { core, toasts, lastCraft: () => lastCraft };
  }

  it.each([
    ["Rose.final.png", "Rose.final"],
    ["  Rose .jpg", "Rose"],
    [".png", "Start from a photo"],
    ["noext", "noext"],
  ])("names the chart from %j as %j", (name, title) => expect(photoChartTitle(name, "Start from a photo")).toBe(title));

  it("opens the chart in the start tab.s place with the photo import as its one undoable step", async () => {
    const createChart = vi.fn(async () => "tab-2");
    const { core, toasts, lastCraft } = makeCore(createChart);
    const made = await makePhotoChart(core, "start", "Rose.png", {
      chart: result(2, { ran: ranSettings(settingsOf(80)) }),
      project: c2c,
    });
    expect(made).toBe(true);
    const [options, tabId] = createChart.mock.calls[0] as unknown as [
      {
        pattern: { craft: string; grid: { cols: number } };
        baseName: string;
        initialCommand: { label: string; type: string };
      },
      string,
    ];
    expect(tabId).toBe("start");
    expect(options.baseName).toBe("Rose");
    expect(options.pattern.craft).toBe("c2c");
    expect(options.initialCommand).toMatchObject({ type: "photo", label: "Made chart from photo" });
    expect(toasts).toEqual([{ message: "Your chart is ready.", kind: "success" }]);
    expect(lastCraft()).toBe("c2c");
  });

  it.each([
    ["c2c", c2c, 3],
    ["cross stitch", { kindId: "crossStitch" }, undefined],
  ])("records a plain background colour as the %s chart's background", async (_craft, project, expected) => {
    const createChart = vi.fn(async () => "tab-2");
    const { core } = makeCore(createChart);
    const chart = result(2);
    const cream = { rgb: { r: 241, g: 233, b: 214 }, count: 5, background: true };
    await makePhotoChart(core, "start", "Astronaut.png", {
      chart: { ...chart, colors: [...chart.colors, cream] } as EngineRunResult,
      project: project as PhotoProject,
    });
    const [options] = createChart.mock.calls[0] as unknown as [{ pattern: Pattern }];
    expect(options.pattern.extensions["marrowlace.editor.backgroundKey"]).toBe(expected);
  });

  it("makes one chart for requests that arrive while it is being made, and the next one after", async () => {
    let finish: (id: string) => void = () => undefined;
    const createChart = vi.fn(() => new Promise<string | null>((resolve) => (finish = resolve)));
    const { core } = makeCore(createChart);
    const request = { chart: result(2, { ran: ranSettings(settingsOf(80)) }), project: c2c };
    const first = makePhotoChart(core, "start", "Rose.png", request);
    const second = makePhotoChart(core, "start", "Rose.png", request);
    expect(await second).toBe(false);
    finish("tab-2");
    expect(await first).toBe(true);
    expect(createChart).toHaveBeenCalledOnce();
    const again = makePhotoChart(core, "start", "Rose.png", request);
    finish("tab-3");
    expect(await again).toBe(true);
    expect(createChart).toHaveBeenCalledTimes(2);
  });

  it("records in the chart what the engine ran: a brightness, contrast and turn past their limits as the engine took them", async () => {
    const engine = createPhotoEngine({ forceLocal: true });
    // Dark above, light below.
    await engine.load({
      width: 4,
      height: 4,
      data: Uint8ClampedArray.from({ length: 64 }, (_, i) => (i % 4 === 3 ? 255 : i < 32 ? 30 : 220)),
    });
    const chart = await engine.run({ ...settingsOf(4), brightness: 150, contrast: -250, rotation: 5 }).done;
    engine.dispose();
    const createChart = vi.fn(async () => "tab-2");
    await makePhotoChart(makeCore(createChart).core, "start", "Rose.png", { chart: chart!, project: c2c });
    const [options] = createChart.mock.calls[0] as unknown as [
      { pattern: Pattern; initialCommand: Parameters<ChartDocument["execute"]>[0] },
    ];
    const doc = new ChartDocument(options.pattern);
    doc.execute(options.initialCommand);
    expect(doc.pattern.extensions[IMPORT_SETTINGS_KEY]).toMatchObject({
      brightness: 100,
      contrast: -100,
      rotation: 1,
      cols: 4,
    });
    expect(doc.pattern.extensions[IMPORT_SETTINGS_KEY]).toEqual(chart!.ran);
  });

  it.each([
    ["a design's notes become the chart's", "Sewn for the spring fair.", "Sewn for the spring fair."],
    ["notes past the longest a chart keeps are cut", "n".repeat(262_145), "n".repeat(262_144)],
    ["a picture leaves the chart's notes empty", undefined, ""],
  ])("%s", async (_case, notes, expected) => {
    const createChart = vi.fn(async () => "tab-2");
    const { core } = makeCore(createChart);
    await makePhotoChart(core, "start", "Flower.hus", { chart: result(2), project: c2c, notes });
    const [options] = createChart.mock.calls[0] as unknown as [{ pattern: { meta: { notes: string } } }];
    expect(options.pattern.meta.notes).toBe(expected);
  });

  const JPEG = "data:image/jpeg;base64,/9j/4AAQ";
  it.each<[string, (() => Promise<{ dataUrl: string; width: number; height: number }>) | undefined, boolean]>([
    [
      "the switch on keeps the photo for the chart's grid",
      async () => ({ dataUrl: JPEG, width: 300, height: 200 }),
      true,
    ],
    ["the switch off keeps none", undefined, false],
    ["a failure to make it skips it", () => Promise.reject(new Error("no canvas")), false],
    [
      "a PNG from the web view is not kept",
      async () => ({ dataUrl: "data:image/png;base64,iVBO", width: 3, height: 2 }),
      false,
    ],
    ["a photo over the limits is not kept", async () => ({ dataUrl: JPEG, width: 4096, height: 200 }), false],
  ])("%s", async (_case, sourcePhoto, kept) => {
    const createChart = vi.fn(async () => "tab-2");
    const { core, toasts } = makeCore(createChart);
    const chart = result(2);
    expect(await makePhotoChart(core, "start", "Rose.png", { chart, project: c2c, sourcePhoto })).toBe(true);
    const [options] = createChart.mock.calls[0] as unknown as [{ pattern: Pattern }];
    const record = options.pattern.extensions[SOURCE_PHOTO_KEY];
    expect(record).toEqual(
      kept
        ? { version: 1, image: { dataUrl: JPEG, width: 300, height: 200 }, cols: chart.cols, rows: chart.rows }
        : undefined,
    );
    expect(toasts).toEqual([{ message: "Your chart is ready.", kind: "success" }]);
  });

  it.each<[string, PhotoProject, (p: Pattern) => unknown, unknown]>([
    [
      "a cross-stitch project's fabric count",
      { kindId: "crossStitch", weight: 4, fabricCount: 16 },
      (p) => p.fabric?.count,
      16,
    ],
    [
      "cross stitch without a count is on 14-count fabric",
      { kindId: "crossStitch", weight: 4 },
      (p) => p.fabric?.count,
      14,
    ],
    [
      "a graphghan's row stitch",
      { kindId: "graphghan", weight: 4, rowStitch: "hdc" },
      (p) => p.instructions.rowStitch,
      "hdc",
    ],
    [
      "the row stitch's gauge",
      { kindId: "graphghan", weight: 4, rowStitch: "hdc" },
      (p) => p.gauge,
      projectGauge({ kindId: "graphghan", weight: 4, rowStitch: "hdc" }),
    ],
    [
      "the yarn weight's gauge",
      { kindId: "c2c", weight: 6 },
      (p) => p.gauge?.stitchesPer4in,
      projectGauge({ kindId: "c2c", weight: 6 })?.stitchesPer4in,
    ],
    ["knitting worked flat", { kindId: "stranded", weight: 4 }, (p) => p.instructions.knitConstruction, "flat"],
  ])("the made chart keeps %s", async (_case, project, read, expected) => {
    const createChart = vi.fn(async () => "tab-2");
    const { core } = makeCore(createChart);
    await makePhotoChart(core, "start", "Rose.png", { chart: result(2), project });
    const [options] = createChart.mock.calls[0] as unknown as [{ pattern: Pattern }];
    expect(read(options.pattern)).toEqual(expected);
  });

  it("tells a failure as the general error and logs it", async () => {
    const { core, toasts } = makeCore(vi.fn(async () => Promise.reject(new Error("disk on fire"))));
    expect(await makePhotoChart(core, "start", "Rose.png", { chart: result(2), project: c2c })).toBe(false);
    expect(toasts.map((t) => t.message)).toEqual(["error.unexpected"]);
    expect(core.log.error).toHaveBeenCalledWith("photo.chartFailed", { message: "disk on fire" });
  });
});
