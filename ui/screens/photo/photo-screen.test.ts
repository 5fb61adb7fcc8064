import { describe, expect, it, vi } from "vitest";
import { ChartDocument, type Pattern } from "../../document";
import {
  createPhotoEngine,
  projectGauge,
  ranSettings,
  type EngineRunResult,
  type EngineRunSettings,
  type PhotoProject,
} from "../../photo";
import { IMPORT_SETTINGS_KEY, SOURCE_PHOTO_KEY } from "../../photo/import";
import {
  MIN_CROP_SIDE,
  WHOLE_CROP,
  clampCrop,
  cropForKey,
  cropPercents,
  growCrop,
  moveCrop,
  resizeCrop,
  type CropHandle,
} from "./crop";
import { makePhotoChart, photoChartTitle, type MakeCore } from "./make";
import { PREVIEW_DEBOUNCE_MS, PreviewRunner, isCurrent, startEarlyPreview, type PreviewState } from "./preview";
import {
  backgroundInEffect,
  chooseCrop,
  goToStep,
  initialSettings,
  planFor,
  rotated,
  runSettings,
  withColors,
  withRecommendation,
} from "./state";

const c2c = { kindId: "c2c", weight: 4 };
const crop = (x: number, y: number, width: number, height: number) => ({ x, y, width, height });
const near = (actual: object, expected: object) =>
  Object.entries(expected).forEach(([k, v]) =>
    expect((actual as Record<string, number>)[k]).toBeCloseTo(v as number, 6),
  );

describe("the crop frame", () => {
  it.each<[string, CropHandle, number, number, ReturnType<typeof crop>]>([
    ["moving stops at the right edge without shrinking", "frame", 0.5, 0, crop(0.6, 0.1, 0.4, 0.4)],
    ["moving stops at the top edge", "frame", 0, -0.5, crop(0.3, 0, 0.4, 0.4)],
    ["the left edge stops at the picture's edge", "w", -0.9, 0, crop(0, 0.1, 0.7, 0.4)],
    [
      "the left edge stops short of the right edge by the minimum",
      "w",
      0.9,
      0,
      crop(0.7 - MIN_CROP_SIDE, 0.1, MIN_CROP_SIDE, 0.4),
    ],
    ["a corner moves two sides, each within bounds", "se", 0.9, -0.9, crop(0.3, 0.1, 0.7, MIN_CROP_SIDE)],
    ["the top edge keeps the bottom where it was", "n", 0, 0.05, crop(0.3, 0.15, 0.4, 0.35)],
  ])("%s", (_case, handle, dx, dy, expected) => {
    near(resizeCrop(crop(0.3, 0.1, 0.4, 0.4), handle, dx, dy), expected);
  });

  it.each([
    ["a frame hanging out is moved back in", crop(0.8, -0.2, 0.5, 0.5), crop(0.5, 0, 0.5, 0.5)],
    ["a sliver is widened to the minimum", crop(0.5, 0.5, 0, 0.001), crop(0.5, 0.5, MIN_CROP_SIDE, MIN_CROP_SIDE)],
    ["a frame larger than the picture becomes the whole picture", crop(-1, -1, 3, 3), WHOLE_CROP],
    ["numbers that are not finite read as the whole picture", crop(NaN, Infinity, NaN, NaN), WHOLE_CROP],
  ])("%s", (_case, given, expected) => near(clampCrop(given), expected));

  it("grows around its centre and shrinks no smaller than the minimum", () => {
    near(growCrop(crop(0.4, 0.4, 0.2, 0.2), 0.01), crop(0.39, 0.39, 0.22, 0.22));
    near(growCrop(crop(0.5, 0.5, MIN_CROP_SIDE, MIN_CROP_SIDE), -0.01), crop(0.5, 0.5, MIN_CROP_SIDE, MIN_CROP_SIDE));
    near(growCrop(WHOLE_CROP, 0.01), WHOLE_CROP);
  });

  it.each<[string, boolean, ReturnType<typeof crop> | null]>([
    ["ArrowRight", false, crop(0.21, 0.2, 0.5, 0.5)],
    ["ArrowUp", false, crop(0.2, 0.19, 0.5, 0.5)],
    ["ArrowRight", true, crop(0.2, 0.2, 0.51, 0.5)],
    ["ArrowDown", true, crop(0.2, 0.2, 0.5, 0.51)],
    ["+", false, crop(0.19, 0.19, 0.52, 0.52)],
    ["-", false, crop(0.21, 0.21, 0.48, 0.48)],
    ["a", false, null],
  ])("the key %s (Shift %s) changes the frame", (key, shift, expected) => {
    const next = cropForKey(crop(0.2, 0.2, 0.5, 0.5), key, shift);
    if (expected === null) expect(next).toBeNull();
    else near(next!, expected);
  });

  it("announces its place in whole percents", () => {
    expect(cropPercents(crop(0.123, 0.456, 0.5, 0.3333))).toEqual({ left: 12, top: 46, width: 50, height: 33 });
    expect(moveCrop(WHOLE_CROP, 0.01, 0)).toEqual(WHOLE_CROP);
  });
});

describe("the screen's settings", () => {
  it("marks steps visited and a turn uses the whole turned picture", () => {
    let s = initialSettings(c2c);
    expect(s.visited).toEqual(["crop"]);
    s = goToStep(goToStep(goToStep(s, "colors"), "crop"), "colors");
    expect(s.visited).toEqual(["crop", "colors"]);
    s = { ...s, crop: crop(0.1, 0.1, 0.5, 0.5) };
    const turned = [1, 2, 3, 4].map(() => (s = rotated(s, 400, 200)));
    expect(turned.map((t) => t.rotation)).toEqual([1, 2, 3, 0]);
    expect(turned.every((t) => t.crop === WHOLE_CROP)).toBe(true);
  });

  it("makes a free custom size linked when the crop is chosen again", () => {
    const s = { ...initialSettings(c2c), size: { kind: "custom" as const, cols: 80, rows: 20, free: true } };
    expect(chooseCrop(s, "part", 400, 200)).toMatchObject({
      size: { kind: "custom", cols: 80 },
      crop: crop(0.1, 0.1, 0.8, 0.8),
    });
    expect(chooseCrop(s, "part", 400, 200).size).not.toHaveProperty("free");
  });

  it("keeps the colours the user set when a recommendation arrives, and takes it otherwise (within 2..40)", () => {
    const s = initialSettings(c2c);
    expect(withRecommendation(s, 7).colors).toBe(7);
    expect(withRecommendation(s, 1).colors).toBe(2);
    expect(withRecommendation(s, 64).colors).toBe(40);
    expect(withRecommendation(withColors(s, 20), 7).colors).toBe(20);
    expect(withColors(s, 99).colors).toBe(40);
  });

  it("starts an embroidery design at the count it is sewn in, which a recommendation does not replace", () => {
    const s = initialSettings(c2c, undefined, 5);
    expect(s.colors).toBe(5);
    expect(withRecommendation(s, 12).colors).toBe(5);
    expect(withColors(s, 9).colors).toBe(9);
  });

  it("plans the chart on the turned, cropped picture: 80 columns of a 400 × 200 picture", () => {
    const s = { ...initialSettings(c2c), size: { kind: "custom" as const, cols: 80 } };
    expect(planFor(s, 400, 200)).toMatchObject({ cols: 80, rows: 40 });
    expect(planFor(rotated(s, 400, 200), 400, 200)).toMatchObject({ cols: 80, rows: 160 });
    expect(planFor({ ...s, crop: crop(0, 0, 0.5, 1) }, 400, 200)).toMatchObject({ cols: 80, rows: 80 });
  });

  it("runs the conversion the controls describe and keeps it as the chart's settings in the stored order", () => {
    const s = {
      ...initialSettings(c2c),
      size: { kind: "custom" as const, cols: 80 },
      brightness: 10,
      tidy: false,
      dither: true,
      ditherStrength: 40,
      crop: crop(0.12345, 0, 0.5, 1),
    };
    const run = runSettings(s, planFor(s, 400, 200));
    expect(run).toMatchObject({
      craft: "c2c",
      cols: 80,
      rows: 80,
      maxColors: 12,
      cleanup: 0,
      dither: true,
      ditherStrength: 0.4,
      brightness: 10,
      mode: "photo",
    });
    const stored = ranSettings(run);
    expect(Object.keys(stored)).toEqual([
      "version",
      "brightness",
      "contrast",
      "rotation",
      "crop",
      "cols",
      "rows",
      "maxColors",
      "mode",
      "dither",
      "ditherStrength",
      "removeBackground",
      "backgroundTolerance",
      "cleanup",
    ]);
    expect(stored.crop).toEqual({ x: 0.1235, y: 0, width: 0.5, height: 1 });
  });
});

const result = (colors: number, extra: Partial<EngineRunResult> = {}): EngineRunResult =>
  ({
    cols: 2,
    rows: 1,
    cells: Uint16Array.from([1, colors > 1 ? 2 : 1]),
    colors: Array.from({ length: colors }, (_, i) => ({ rgb: { r: i * 100, g: 0, b: 0 }, count: 1 })),
    stats: {},
    ran: ranSettings({ craft: "c2c", cols: 2, rows: 1 }),
    ...extra,
  }) as unknown as EngineRunResult;

/** An engine whose runs the test settles by hand, and timers it fires by hand; `early` starts a run before the runner is made. */
function fakeEngine(early?: { settings: EngineRunSettings; recommend: boolean }) {
  const runs: {
    settings: EngineRunSettings;
    recommend?: boolean;
    resolve: (r: EngineRunResult | undefined) => void;
    reject: (e: Error) => void;
  }[] = [];
  const cancelled: number[] = [];
  const engine = {
    run: (settings: EngineRunSettings, options?: { recommend?: boolean }) => {
      let resolve!: (r: EngineRunResult | undefined) => void;
      let reject!: (e: Error) => void;
      const done = new Promise<EngineRunResult | undefined>((res, rej) => ((resolve = res), (reject = rej)));
      runs.push({ settings, recommend: options?.recommend, resolve, reject });
      return { job: runs.length, done };
    },
    cancel: (job: number) => cancelled.push(job),
  };
  const waiting: (() => void)[] = [];
  const timers = {
    set: (run: () => void, ms: number) => (expect(ms).toBe(PREVIEW_DEBOUNCE_MS), waiting.push(run)),
    clear: (h: unknown) => (waiting[(h as number) - 1] = () => undefined),
  };
  const states: PreviewState[] = [];
  const started = early && startEarlyPreview(engine, early.settings, early.recommend);
  const runner = new PreviewRunner(engine, (s) => states.push(s), timers, started);
  const fire = () => waiting.splice(0).forEach((run) => run());
  return { runs, cancelled, runner, states, fire, last: () => states[states.length - 1] };
}

const settingsOf = (cols: number) =>
  runSettings(
    { ...initialSettings(c2c), size: { kind: "custom", cols } },
    planFor({ ...initialSettings(c2c), size: { kind: "custom", cols } }, 100, 100),
  );

describe("the live preview", () => {
  it("starts the first run at once and waits before later ones, cancelling the one it replaces", async () => {
    const f = fakeEngine();
    f.runner.request(settingsOf(10), true);
    expect(f.runs).toHaveLength(1);
    f.runner.request(settingsOf(11), false);
    f.runner.request(settingsOf(12), false);
    expect(f.runs).toHaveLength(1);
    expect(f.cancelled).toEqual([1]);
    f.fire();
    expect(f.runs.map((r) => r.settings.cols)).toEqual([10, 12]);
    expect(f.last().updating).toBe(true);
  });

  it("takes only the newest run's answer, and asks nothing again for the same settings", async () => {
    const f = fakeEngine();
    f.runner.request(settingsOf(10), true);
    f.runner.request(settingsOf(20), false);
    f.fire();
    f.runs[0].resolve(result(3, { recommendedColors: 9 }));
    await Promise.resolve();
    expect(f.last().chart).toBeNull();
    f.runs[1].resolve(result(2));
    await Promise.resolve();
    expect(f.last()).toMatchObject({ updating: false, failed: false, chartKey: JSON.stringify(settingsOf(20)) });
    expect(isCurrent(f.last(), JSON.stringify(settingsOf(20)))).toBe(true);
    expect(isCurrent(f.last(), JSON.stringify(settingsOf(10)))).toBe(false);
    f.runner.request(settingsOf(20), false);
    expect(f.runs).toHaveLength(2);
  });

  it("marks a failed run until a later one succeeds, and ignores a cancelled one", async () => {
    const f = fakeEngine();
    f.runner.request(settingsOf(10), true);
    f.runs[0].reject(new Error("The picture worker stopped."));
    await Promise.resolve();
    await Promise.resolve();
    expect(f.last()).toMatchObject({ failed: true, updating: false });
    f.runner.request(settingsOf(11), false);
    f.fire();
    f.runs[1].resolve(undefined);
    await Promise.resolve();
    expect(f.last()).toMatchObject({ failed: true, updating: true });
    f.runner.request(settingsOf(12), false);
    f.fire();
    f.runs[2].resolve(result(2));
    await Promise.resolve();
    expect(f.last()).toMatchObject({ failed: false, updating: false });
  });

  it("keeps the recommendation of the run that asked for one", async () => {
    const f = fakeEngine();
    f.runner.request(settingsOf(10), true);
    f.runs[0].resolve(result(2, { recommendedColors: 9 }));
    await Promise.resolve();
    f.runner.request(settingsOf(11), false);
    f.fire();
    f.runs[1].resolve(result(2, { recommendedColors: 30 }));
    await Promise.resolve();
    expect(f.last().recommended).toBe(9);
  });

  it.each<[string, number, boolean, number[]]>([
    ["for the same settings and recommendation it is taken over, no run of its own started", 10, true, []],
    ["for other settings it is cancelled, and the request's run starts at once", 11, true, [1]],
    ["for the same settings without a recommendation it is cancelled", 10, false, [1]],
  ])("a run started early: %s", async (_, cols, recommend, cancelled) => {
    const f = fakeEngine({ settings: settingsOf(10), recommend: true });
    f.runner.request(settingsOf(cols), recommend);
    expect(f.cancelled).toEqual(cancelled);
    const own = f.runs.at(-1)!;
    expect([f.runs.length, own.settings.cols, own.recommend]).toEqual([cancelled.length + 1, cols, recommend]);
    f.runs[0].resolve(result(3, { recommendedColors: 9 }));
    own.resolve(result(2, { recommendedColors: 7 }));
    await Promise.resolve();
    expect(f.last()).toMatchObject({ updating: false, chartKey: JSON.stringify(settingsOf(cols)) });
    expect(f.last().chart!.colors).toHaveLength(cancelled.length ? 2 : 3);
  });

  it("drops the answer of a run started early once a change replaced it, and cancels it when disposed first", async () => {
    const f = fakeEngine({ settings: settingsOf(10), recommend: true });
    f.runner.request(settingsOf(10), true);
    f.runner.request(settingsOf(12), false);
    expect(f.cancelled).toEqual([1]);
    f.fire();
    f.runs[0].resolve(result(3));
    await Promise.resolve();
    expect(f.last().chart).toBeNull();
    f.runs[1].resolve(result(2));
    await Promise.resolve();
    expect(f.last()).toMatchObject({ updating: false, chartKey: JSON.stringify(settingsOf(12)) });

    const closed = fakeEngine({ settings: settingsOf(10), recommend: true });
    closed.runner.dispose();
    expect(closed.cancelled).toEqual([1]);
    closed.runner.request(settingsOf(10), true);
    expect(closed.runs).toHaveLength(1);
  });

  it("delivers nothing once disposed", async () => {
    const f = fakeEngine();
    f.runner.request(settingsOf(10), true);
    f.runner.dispose();
    expect(f.cancelled).toEqual([1]);
    const before = f.states.length;
    f.runs[0].resolve(result(2));
    await Promise.resolve();
    expect(f.states).toHaveLength(before);
  });
});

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

describe("background removal in the run", () => {
  const on = { ...initialSettings(c2c), removeBackground: true };
  it.each<[string, ReturnType<typeof initialSettings>, boolean, number | null, Partial<EngineRunSettings>]>([
    ["off", initialSettings(c2c), false, 4, { removeBackground: false }],
    [
      "by subject, with its mask",
      on,
      false,
      4,
      { removeBackground: true, backgroundMethod: "subject", subjectMaskId: 4 },
    ],
    ["by subject, still looking: not yet", on, false, null, { removeBackground: false }],
    [
      "by colour after the subject failed",
      { ...on, backgroundMethod: "color", subjectFallback: true },
      false,
      null,
      { removeBackground: true, backgroundMethod: "color" },
    ],
    ["a see-through picture: nothing to remove", on, true, 4, { removeBackground: false }],
    ["pixel art: never", { ...on, pixelArt: true }, false, 4, { removeBackground: false }],
  ])("%s", (_case, s, seeThrough, maskId, expected) => {
    const run = runSettings(s, planFor(s, 400, 200), { background: backgroundInEffect(s, seeThrough, maskId) });
    expect(run).toMatchObject(expected);
    if (!run.removeBackground) expect(run.backgroundMethod).toBeUndefined();
  });

  it("does not start by subject for an embroidery design", () => {
    expect(initialSettings(c2c, undefined, 6, false).backgroundMethod).toBe("color");
  });
});
