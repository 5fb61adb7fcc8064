import { describe, expect, it } from "vitest";
import {
  analysePicture,
  createPhotoEngine,
  DEFAULT_WEIGHT,
  PROJECT_KINDS,
  type EngineWorker,
  type RgbaPicture,
} from "../../photo";
import { PhotoEngineCore } from "../../photo/engine/core";
import type { EngineAnswer, EngineMessage } from "../../photo/engine/protocol";
import { createEngineWithSpare, prestartPhotoEngine, WARM_RUNS } from "./spare-engine";
import { initialSettings, planFor } from "./settings/state";
import { runSettings } from "./settings/run";

const c2c = { kindId: "c2c", weight: DEFAULT_WEIGHT };
const later = () => new Promise<void>((resolve) => setTimeout(resolve, 0));

/** A worker whose engine core runs on this thread, each message and answer a task later; or one whose script fails. */
function coreWorker(fails = false): EngineWorker & {
  readonly answers: EngineAnswer[];
  readonly messages: EngineMessage[];
} {
  const answers: EngineAnswer[] = [];
  const messages: EngineMessage[] = [];
  const worker: EngineWorker & { answers: EngineAnswer[]; messages: EngineMessage[] } = {
    answers,
    messages,
    onmessage: null,
    onerror: null,
    postMessage: (message: EngineMessage) => {
      messages.push(message);
      setTimeout(() => fails || core.handle(message), 0);
    },
    terminate: () => undefined,
  };
  const core = new PhotoEngineCore((answer) =>
    setTimeout(() => {
      answers.push(answer);
      worker.onmessage?.({ data: answer } as MessageEvent<EngineAnswer>);
    }, 0),
  );
  if (fails) setTimeout(() => worker.onerror?.(new Event("error")), 0);
  return worker;
}

/** Two flat halves: an analysis unlike the warming picture's. */
function halves(): RgbaPicture {
  const data = new Uint8ClampedArray(40 * 30 * 4);
  for (let i = 0; i < 40 * 30; i++) data.set(i % 40 < 20 ? [200, 40, 40, 255] : [40, 60, 200, 255], i * 4);
  return { width: 40, height: 30, data };
}

describe("the spare photo engine worker", () => {
  it.each([
    ["taken at once, before the warming load is answered", 0],
    ["taken after the warming run has gone on a while", 20],
  ])("answers the picture's own analysis and preview when %s", async (_, waits) => {
    const worker = coreWorker();
    prestartPhotoEngine(c2c, () => worker);
    for (let i = 0; i < waits; i++) await later();
    const engine = createEngineWithSpare();
    expect(engine.mode).toBe("worker");
    const picture = halves();
    const expected = analysePicture(picture);
    expect(await engine.load(picture, 1)).toEqual(expected);
    const settings = initialSettings({ kindId: PROJECT_KINDS[0].id, weight: DEFAULT_WEIGHT });
    const run = runSettings(settings, planFor(settings, 40, 30));
    const chart = await engine.run(run, { recommend: true }).done;
    const alone = createPhotoEngine({ forceLocal: true });
    await alone.load(halves(), 1);
    expect(chart).toEqual(await alone.run(run, { recommend: true }).done);
    // The warming picture's load was answered first, and held back from the engine.
    expect(worker.answers[0].type).toBe("loaded");
    engine.dispose();
  });

  it.each([
    [
      "asked for once the warming picture is analysed, with the given project's first preview",
      4,
      ["load", "run", "load", "run"],
    ],
    [
      "never asked for once an engine took the worker first: it would replace the engine's own run",
      0,
      ["load", "load", "run"],
    ],
  ])("the warming run is %s", async (_, waits, sent) => {
    const worker = coreWorker();
    prestartPhotoEngine(c2c, () => worker);
    for (let i = 0; i < waits; i++) await later();
    const engine = createEngineWithSpare();
    await engine.load(halves(), 1);
    const settings = initialSettings(c2c);
    await engine.run(runSettings(settings, planFor(settings, 40, 30)), { recommend: true }).done;
    expect(worker.messages.map((m) => m.type)).toEqual(sent);
    const warm = worker.messages.find((m) => m.type === "run" && m.job === 0);
    // A 640 × 480 photograph's first preview in that project: its plan, the default colours and a recommendation.
    const { cols, rows } = planFor(settings, 640, 480);
    if (waits)
      expect(warm).toMatchObject({
        recommend: true,
        settings: { craft: "c2c", mode: "photo", cols, rows, maxColors: 12 },
      });
    else expect(warm).toBeUndefined();
    engine.dispose();
  });

  it("goes on until it has run a few times, while no engine takes the worker", async () => {
    const worker = coreWorker();
    prestartPhotoEngine(c2c, () => worker);
    const results = () => worker.answers.filter((a) => a.type === "result").length;
    for (let i = 0; i < 10_000 && results() < WARM_RUNS; i++) await later();
    for (let i = 0; i < 20; i++) await later();
    expect(results()).toBe(WARM_RUNS);
    expect(worker.messages.map((m) => m.type)).toEqual(["load", ...Array<string>(WARM_RUNS).fill("run")]);
    createEngineWithSpare().dispose();
  });

  it("is not taken when its script failed: the engine starts as it would without it", async () => {
    prestartPhotoEngine(c2c, () => coreWorker(true));
    await later();
    await later();
    const engine = createEngineWithSpare();
    // No worker can be started here, so the engine runs on this thread.
    expect(engine.mode).toBe("local");
    expect(await engine.load(halves(), 1)).toEqual(analysePicture(halves()));
    engine.dispose();
  });

  it("goes to one engine only", () => {
    prestartPhotoEngine(c2c, () => coreWorker());
    const first = createEngineWithSpare();
    const second = createEngineWithSpare();
    expect([first.mode, second.mode]).toEqual(["worker", "local"]);
    first.dispose();
    second.dispose();
  });
});
