import { describe, expect, it, vi } from "vitest";
import { convertPicture } from "../convert/convert-picture";
import { enlargePicture, enlargePlan } from "../retouch/enlarge";
import { facePicture, maskOf, paint, solid, type Rgba } from "../testing/pictures";
import { portraitConversion } from "../portrait/run";
import { runSteps, type RgbaPicture } from "../types";
import { createPhotoEngine } from "./client";
import { MAX_SUBJECT_MASKS, PhotoEngineCore } from "./core";
import type { EngineAnswer } from "./protocol";
import type { EngineRunSettings } from "./run-settings";
import { fakeWorker, MODES } from "../testing/engines";
import { buildFaceTensor, FACE_DEFAULTS } from "../faces/plan";
import { rotatePicture } from "../picture/geometry";

/** A picture with soft gradients and a few blocks, so conversions take many steps. */
function photo(width = 64, height = 48): RgbaPicture {
  const picture = solid(width, height);
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++)
      picture.data.set([(x * 255) / width, (y * 255) / height, ((x + y) * 97) % 256, 255], (y * width + x) * 4);
  }
  return paint(picture, width >> 3, height >> 3, width >> 2, height >> 2, [20, 20, 20, 255]);
}

const copyOf = (p: RgbaPicture): RgbaPicture => ({
  width: p.width,
  height: p.height,
  data: new Uint8ClampedArray(p.data),
});
const SETTINGS: EngineRunSettings = { craft: "crossStitch", cols: 16, rows: 12, maxColors: 6 };

describe.each(MODES)("the photo engine in %s mode", (mode, makeEngine) => {
  it("reports its mode and converts as the pipeline does, with progress", async () => {
    const engine = makeEngine();
    expect(engine.mode).toBe(mode);
    const analysis = await engine.load(photo());
    expect(analysis.hasTransparency).toBe(false);
    const fractions: number[] = [];
    const result = await engine.run(SETTINGS, { onProgress: (f) => fractions.push(f) }).done;
    const direct = runSteps(convertPicture(photo(), SETTINGS));
    expect([...result!.cells]).toEqual([...direct.cells]);
    expect(result!.colors).toEqual(direct.colors);
    expect(fractions.at(-1)).toBe(1);
    engine.dispose();
  });

  it("answers two quick runs with nothing for the first and a result for the second", async () => {
    const engine = makeEngine();
    await engine.load(photo());
    const first = engine.run(SETTINGS);
    const second = engine.run({ ...SETTINGS, maxColors: 3 });
    expect([first.job, second.job]).toEqual([1, 2]);
    expect(await first.done).toBeUndefined();
    expect((await second.done)!.colors.length).toBeLessThanOrEqual(3);
    engine.dispose();
  });

  it("replaces a waiting load, and rejects side requests without a picture", async () => {
    const engine = makeEngine();
    const older = engine.load(photo());
    const newer = engine.load(solid(3, 3));
    await expect(older).rejects.toThrow("Replaced by a newer picture.");
    await newer;
    const fresh = makeEngine();
    await expect(fresh.picture(0, 10)).rejects.toThrow("No picture loaded.");
    engine.dispose();
    fresh.dispose();
  });

  it("gives nothing for running jobs after dispose and rejects with Closed.", async () => {
    const engine = makeEngine();
    await engine.load(photo());
    const run = engine.run(SETTINGS);
    const waiting = engine.picture(0, 8);
    engine.dispose();
    expect(await run.done).toBeUndefined();
    await expect(waiting).rejects.toThrow("Closed.");
    await expect(engine.picture(0, 8)).rejects.toThrow("Closed.");
  });

  it("writes a patch given on the turned picture into the right pixels, and turned copies follow", async () => {
    const engine = makeEngine();
    await engine.load(solid(4, 2, [0, 0, 0, 255]));
    const turned = await engine.picture(1, 100);
    expect([turned.width, turned.height]).toEqual([2, 4]);
    // On the picture turned once (2 × 4), pixel (0, 0) is the unturned (0, 1).
    const display = await engine.patch(1, 0, 0, solid(1, 1, [255, 0, 0, 255]), 100);
    expect([...display.data.subarray(4 * 4, 4 * 4 + 4)]).toEqual([255, 0, 0, 255]);
    const again = await engine.picture(1, 100);
    expect([...again.data.subarray(0, 4)]).toEqual([255, 0, 0, 255]);
    await expect(engine.patch(1, 1, 3, solid(2, 1), 100)).rejects.toThrow("patch outside the picture");
    engine.dispose();
  });

  it("converts the pixels as they are after each patch and load, not the cells sampled for the run before", async () => {
    const engine = makeEngine();
    const picture = photo();
    await engine.load(copyOf(picture));
    await engine.run(SETTINGS).done;
    // The second patch writes into the engine's own copy in place.
    for (const [x, y, color] of [
      [0, 0, [20, 20, 20, 255]],
      [30, 20, [230, 40, 40, 255]],
    ] as const) {
      await engine.patch(0, x, y, solid(20, 20, color), 64);
      paint(picture, x, y, 20, 20, color);
      const result = await engine.run({ ...SETTINGS, maxColors: 5 }).done;
      expect([...result!.cells]).toEqual([...runSteps(convertPicture(picture, { ...SETTINGS, maxColors: 5 })).cells]);
    }
    const other = photo(64, 48);
    paint(other, 10, 10, 40, 20, [40, 200, 90, 255]);
    await engine.load(copyOf(other));
    const result = await engine.run(SETTINGS).done;
    expect([...result!.cells]).toEqual([...runSteps(convertPicture(other, SETTINGS)).cells]);
    engine.dispose();
  });

  it("keeps a model request waiting across a new load, answered from the picture current when it is handled", async () => {
    const engine = makeEngine();
    await engine.load(solid(40, 20));
    const small = engine.subjectInput(0, 10);
    const loaded = engine.load(solid(10, 40));
    expect([(await small).width, (await small).height]).toEqual([10, 5]);
    await loaded;
    const older = expect(engine.subjectInput(0, 10)).rejects.toThrow("Replaced by a newer request.");
    const newer = await engine.subjectInput(1, 10);
    await older;
    expect([newer.width, newer.height]).toEqual([10, 3]);
    engine.dispose();
  });

  it("builds the face tensors of the turned picture and fails without a picture", async () => {
    const fresh = makeEngine();
    await expect(fresh.faceInput(0)).rejects.toThrow("No picture loaded.");
    fresh.dispose();
    const engine = makeEngine();
    await engine.load(photo(500, 40));
    const wide = await engine.faceInput(0);
    expect([wide.width, wide.height, wide.runs.length]).toEqual([500, 40, 6]);
    expect(wide.tensors.length).toBe(3 * (5 * 192 * 192 + 128 * 128));
    const turned = await engine.faceInput(1, { ...FACE_DEFAULTS, tileThreshold: 0.9 });
    expect([turned.width, turned.height]).toEqual([40, 500]);
    expect(turned.runs.map((r) => r.threshold)).toEqual([0.6, 0.75, 0.9, 0.9, 0.9, 0.9]);
    const direct = buildFaceTensor(rotatePicture(photo(500, 40), 1), turned.runs[1]);
    expect(turned.tensors.subarray(3 * 192 * 192, 3 * (192 * 192 + 128 * 128))).toEqual(direct);
    engine.dispose();
  });

  it("downscales for the models and inpaints", async () => {
    const engine = makeEngine();
    await engine.load(photo(64, 48));
    const small = await engine.subjectInput(0, 16);
    expect([small.width, small.height]).toEqual([16, 12]);
    const hole = paint(solid(5, 5, [10, 200, 30, 255]), 2, 2, 1, 1, [255, 255, 255, 255]);
    const filled = await engine.inpaint(hole, maskOf([".....", ".....", "..#..", ".....", "....."]));
    expect([...filled.data.subarray(48, 52)]).toEqual([10, 200, 30, 255]);
    engine.dispose();
  });

  it("puts stored masks in place by id: a subject mask, an edge mask", async () => {
    const engine = makeEngine();
    const picture = solid(8, 8);
    await engine.load(copyOf(picture));
    const subject = maskOf([
      "........",
      "..####..",
      "..####..",
      "..####..",
      "..####..",
      "........",
      "........",
      "........",
    ]);
    engine.setSubjectMask(5, subject);
    const settings = {
      craft: "crossStitch",
      cols: 8,
      rows: 8,
      removeBackground: true,
      backgroundMethod: "subject",
    } as const;
    const withMask = await engine.run({ ...settings, subjectMaskId: 5 }).done;
    expect(withMask!.stats.backgroundCells).toBe(
      runSteps(convertPicture(picture, { ...settings, subjectMask: subject })).stats.backgroundCells,
    );
    const unknown = await engine.run({ ...settings, subjectMaskId: 6 }).done;
    expect(unknown!.stats.backgroundCells).toBe(runSteps(convertPicture(picture, settings)).stats.backgroundCells);

    const edges = maskOf([
      "........",
      "........",
      "########",
      "........",
      "........",
      "........",
      "........",
      "........",
    ]);
    engine.setEdgeMask(2, edges);
    const lines = { edges: null, color: { r: 0, g: 0, b: 0 }, closeGaps: false, diagonals: "corner" } as const;
    const drawn = await engine.run({ craft: "crossStitch", cols: 8, rows: 8, mode: "lines", lines, edgeMaskId: 2 })
      .done;
    expect(drawn!.stats.lineCells).toBe(8);
    const stale = await engine.run({ craft: "crossStitch", cols: 8, rows: 8, mode: "lines", lines, edgeMaskId: 1 })
      .done;
    expect(stale!.stats.lineCells).toBe(0);
    engine.dispose();
  });

  it("enlarges a small picture before converting when asked", async () => {
    const engine = makeEngine();
    const picture = photo(20, 15);
    await engine.load(copyOf(picture));
    const settings = { craft: "crossStitch", cols: 30, rows: 22, maxColors: 5 } as const;
    const plan = enlargePlan(20, 15, 30, 22)!;
    const result = await engine.run({ ...settings, preEnlarge: true }).done;
    const direct = runSteps(convertPicture(enlargePicture(picture, plan.width, plan.height), settings));
    expect([...result!.cells]).toEqual([...direct.cells]);
    engine.dispose();
  });

  it("combines added pictures by a plan and converts the combination", async () => {
    const engine = makeEngine();
    await engine.load(solid(10, 10, [255, 0, 0, 255]), 1);
    await engine.addLayer(2, solid(10, 10, [0, 0, 255, 255]));
    const plan = {
      width: 20,
      height: 10,
      layers: [1, 2].map(
        (id, i) => ({ id, x: 10 * i, y: 0, width: 10, height: 10, fit: "cover", opacity: 1, blend: "normal" }) as const,
      ),
    };
    const older = expect(engine.compose(plan)).rejects.toThrow("Replaced by a newer arrangement.");
    const composed = await engine.compose(plan);
    await older;
    expect([composed.width, composed.height]).toEqual([20, 10]);
    const result = await engine.run({ craft: "crossStitch", cols: 2, rows: 1, cleanup: 0 }).done;
    expect(result!.colors.map((c) => c.rgb)).toEqual([
      { r: 255, g: 0, b: 0 },
      { r: 0, g: 0, b: 255 },
    ]);
    const dropped = engine.addLayer(3, solid(2, 2));
    engine.dropLayer(3);
    await expect(dropped).rejects.toThrow("That picture was removed.");
    engine.dispose();
  });
});

describe("the worker path", () => {
  it("hands the loaded picture and the result's cells over instead of copying them", async () => {
    const engine = createPhotoEngine({ createWorker: () => fakeWorker() });
    const picture = photo();
    await engine.load(picture);
    expect(picture.data.byteLength).toBe(0);
    const result = await engine.run(SETTINGS).done;
    expect(result!.cells.length).toBe(16 * 12);
    engine.dispose();
  });

  it("runs portraits in the worker as on this thread, and stops a cancelled one between its steps", async () => {
    const face = facePicture(120, 120, 8);
    const asked: EngineRunSettings = {
      craft: "graphghan",
      cols: 30,
      rows: 30,
      maxColors: 18,
      cleanup: 2,
      portrait: { detail: 30, showChanged: true, compare: true },
    };
    const { portrait, ...settings } = asked;
    const direct = runSteps(portraitConversion(face, settings, portrait!, null));
    const local = createPhotoEngine({ forceLocal: true });
    const worker = createPhotoEngine({ createWorker: () => fakeWorker({ sliceMs: 0 }) });
    for (const engine of [local, worker]) {
      await engine.load(facePicture(120, 120, 8));
      const result = (await engine.run(asked).done)!;
      expect([...result.cells]).toEqual([...direct.cells]);
      expect([...result.portraitChanged!]).toEqual([...direct.portraitChanged!]);
      expect([...result.portraitBefore!.cells]).toEqual([...direct.portraitBefore!.cells]);
      expect(result.ran.portrait).toEqual({ detail: 30, background: "keep" });
    }
    let progressed!: () => void;
    const started = new Promise<void>((resolve) => (progressed = resolve));
    const cancelled = worker.run(asked, { onProgress: () => progressed() });
    await started;
    worker.cancel(cancelled.job);
    expect(await cancelled.done).toBeUndefined();
    await expect(worker.run({ ...asked, portrait: { detail: Number.NaN } }).done).rejects.toThrow(
      "Invalid portrait detail.",
    );
    local.dispose();
    worker.dispose();
  });

  it("stops a job cancelled mid-way and leaves the next run's result intact", async () => {
    // Slices of no length: the core yields to the event loop after every step.
    const engine = createPhotoEngine({ createWorker: () => fakeWorker({ sliceMs: 0 }) });
    await engine.load(photo());
    let progressed!: () => void;
    const started = new Promise<void>((resolve) => (progressed = resolve));
    const cancelled = engine.run(SETTINGS, { onProgress: () => progressed() });
    await started;
    engine.cancel(cancelled.job);
    engine.cancel(99);
    expect(await cancelled.done).toBeUndefined();
    const next = await engine.run(SETTINGS).done;
    expect([...next!.cells]).toEqual([...runSteps(convertPicture(photo(), SETTINGS)).cells]);
    engine.dispose();
  });

  it("fails everything waiting when the worker stops, then starts a fresh worker", async () => {
    const workers: ReturnType<typeof fakeWorker>[] = [];
    const engine = createPhotoEngine({ createWorker: () => workers[workers.push(fakeWorker()) - 1] });
    await engine.load(photo());
    const run = engine.run(SETTINGS);
    const picture = engine.picture(0, 4);
    workers[0].crash();
    await expect(run.done).rejects.toThrow("The picture worker stopped.");
    await expect(picture).rejects.toThrow("The picture worker stopped.");
    await engine.load(photo());
    expect(workers).toHaveLength(2);
    expect((await engine.run(SETTINGS).done)!.cells.length).toBe(16 * 12);
    expect(engine.mode).toBe("worker");
    engine.dispose();
  });

  it("goes on on this thread when the worker fails before it ever answered", async () => {
    const broken = fakeWorker();
    const engine = createPhotoEngine({ createWorker: () => broken });
    const load = engine.load(photo());
    broken.crash();
    await expect(load).rejects.toThrow("The picture worker stopped.");
    expect(engine.mode).toBe("local");
    await engine.load(photo());
    expect((await engine.run(SETTINGS).done)!.cells.length).toBe(16 * 12);
    engine.dispose();
  });

  it("falls back to this thread when no worker can be made", async () => {
    const engine = createPhotoEngine({
      createWorker: () => {
        throw new Error("no workers here");
      },
    });
    expect(engine.mode).toBe("local");
    await engine.load(photo());
    expect((await engine.run(SETTINGS).done)!.cells.length).toBe(16 * 12);
    engine.dispose();
  });
});

describe("the engine core", () => {
  const collect = () => {
    const answers: EngineAnswer[] = [];
    return { answers, core: new PhotoEngineCore((answer) => answers.push(answer)) };
  };

  it("keeps eight subject masks: a ninth evicts the oldest, storing one again makes it the newest", () => {
    const { core } = collect();
    const mask = maskOf(["#"]);
    for (let id = 1; id <= 9; id++) core.handle({ type: "subjectMask", id, mask });
    expect(core.subjectMaskIds()).toEqual([2, 3, 4, 5, 6, 7, 8, 9]);
    expect(MAX_SUBJECT_MASKS).toBe(8);
    core.handle({ type: "subjectMask", id: 2, mask });
    core.handle({ type: "subjectMask", id: 10, mask });
    expect(core.subjectMaskIds()).toEqual([4, 5, 6, 7, 8, 9, 2, 10]);
    core.handle({ type: "subjectMask", id: 9, mask: null });
    expect(core.subjectMaskIds()).not.toContain(9);
  });

  it("answers a failed run under its job, a failed load under no key, and keeps its picture", async () => {
    const { answers, core } = collect();
    core.handle({ type: "load", image: solid(2, 2) });
    core.handle({ type: "load", image: { width: 2, height: 2, data: new Uint8Array(3) } });
    core.handle({ type: "run", job: 4, settings: { ...SETTINGS, cols: 0 } });
    await vi.waitFor(() => expect(answers.some((a) => a.type === "error" && a.job === 4)).toBe(true));
    const errors = answers.filter((a) => a.type === "error");
    expect(errors[0]).toEqual({ type: "error", message: expect.any(String) });
    expect(errors[1]).toEqual({ type: "error", job: 4, message: "cols must be an integer 1..2000 (got 0)." });
    core.handle({ type: "picture", id: 1, rotation: 0, maxSide: 2 });
    expect(answers.at(-1)).toMatchObject({ type: "picture", id: 1, image: { width: 2, height: 2 } });
  });

  it.each<[string, Partial<EngineRunSettings>, string]>([
    [
      "a photo run's crop that is no number",
      { crop: { x: 0, y: NaN, width: 1, height: 1 } },
      "crop.y must be a finite number.",
    ],
    [
      "a portrait run's empty crop",
      { crop: { x: 0, y: 0, width: 0, height: 1 }, portrait: { detail: 30 } },
      "crop width and height must be > 0.",
    ],
  ])("refuses %s as the conversion does, rather than mending it", async (_case, asked, message) => {
    const { answers, core } = collect();
    core.handle({ type: "load", image: photo() });
    core.handle({ type: "run", job: 2, settings: { ...SETTINGS, ...asked } });
    await vi.waitFor(() => expect(answers.some((a) => a.type === "error")).toBe(true));
    expect(answers.find((a) => a.type === "error")).toEqual({ type: "error", job: 2, message });
  });

  it("converts and records a crop hanging out of the picture as moved in", async () => {
    const { answers, core } = collect();
    core.handle({ type: "load", image: photo() });
    core.handle({ type: "run", job: 3, settings: { ...SETTINGS, crop: { x: 0.8, y: -0.2, width: 0.5, height: 0.5 } } });
    await vi.waitFor(() => expect(answers.some((a) => a.type === "result")).toBe(true));
    const moved = { x: 0.5, y: 0, width: 0.5, height: 0.5 };
    const { result } = answers.find((a) => a.type === "result")!;
    expect(result.ran.crop).toEqual(moved);
    expect([...result.cells]).toEqual([...runSteps(convertPicture(photo(), { ...SETTINGS, crop: moved })).cells]);
  });

  it("ignores a cancel for a job neither waiting nor running", () => {
    const { answers, core } = collect();
    core.handle({ type: "cancel", job: 3 });
    expect(answers).toEqual([]);
  });

  it("answers a load with the analysis after cancelling the waiting run", () => {
    const { answers, core } = collect();
    core.handle({ type: "load", image: solid(4, 4) });
    core.handle({ type: "run", job: 1, settings: SETTINGS });
    core.handle({ type: "run", job: 2, settings: SETTINGS });
    core.handle({ type: "load", image: solid(4, 4, [1, 2, 3, 255] as Rgba) });
    const kinds = answers.filter((a) => a.type !== "progress").map((a) => [a.type, "job" in a ? a.job : undefined]);
    expect(kinds).toContainEqual(["cancelled", 2]);
    expect(kinds.at(-1)).toEqual(["loaded", undefined]);
  });
});
