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
import { createEngineWithSpare, prestartPhotoEngine } from "./spare-engine";
import { initialSettings, planFor, runSettings } from "./state";

const later = () => new Promise<void>((resolve) => setTimeout(resolve, 0));

/** A worker whose engine core runs on this thread, each message and answer a task later; or one whose script fails. */
function coreWorker(fails = false): EngineWorker & { readonly answers: EngineAnswer[] } {
  const answers: EngineAnswer[] = [];
  const worker: EngineWorker & { answers: EngineAnswer[] } = {
    answers,
    onmessage: null,
    onerror: null,
    postMessage: (message: EngineMessage) => void setTimeout(() => fails || core.handle(message), 0),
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
    prestartPhotoEngine(() => worker);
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

  it("is not taken when its script failed: the engine starts as it would without it", async () => {
    prestartPhotoEngine(() => coreWorker(true));
    await later();
    await later();
    const engine = createEngineWithSpare();
    // No worker can be started here, so the engine runs on this thread.
    expect(engine.mode).toBe("local");
    expect(await engine.load(halves(), 1)).toEqual(analysePicture(halves()));
    engine.dispose();
  });

  it("goes to one engine only", () => {
    prestartPhotoEngine(() => coreWorker());
    const first = createEngineWithSpare();
    const second = createEngineWithSpare();
    expect([first.mode, second.mode]).toEqual(["worker", "local"]);
    first.dispose();
    second.dispose();
  });
});
