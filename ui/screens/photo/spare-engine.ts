// A photo engine worker started before the first picture is chosen: in idle
// time after the start screen is up, the worker's script loads and a
// warming picture is converted in it the way a newly opened photograph's
// first preview is (the same project, settings and steps), so the picture's
// analysis and first preview run on code the worker has already compiled.
// The next photo engine takes it; the one after that starts its own worker.
import {
  createPhotoEngine,
  startModuleWorker,
  WHOLE_PICTURE,
  type EngineRunSettings,
  type EngineWorker,
  type PhotoEngine,
  type PhotoEngineOptions,
  type PhotoProject,
  type RgbaPicture,
} from "../../photo";
import { openingRun } from "./opening-run";

/**
 * The warming picture's size: a photograph's proportions, and larger than
 * twice the default charts' sides, so that like most photographs it is
 * sampled as it is rather than enlarged first.
 */
const WARM_WIDTH = 640;
const WARM_HEIGHT = 480;
/** The warming run's job number: below the engines' own, which count from 1, so their client drops its answers. */
const WARM_JOB = 0;

/**
 * How often the warming run goes: a script engine compiles a function well
 * only after it has run a few times, and one run leaves a first preview at
 * about twice its warm time. Each run crops a sliver more off the left, so
 * that none is answered from the cells the run before prepared: a new
 * picture's first preview never is. An engine that takes the worker stops
 * them; its picture's load ends a run still going.
 */
export const WARM_RUNS = 4;
const WARM_SLIVER = 0.002;

/** The spare worker, whether its first answer (the warming picture's load) came, and whether it failed. */
let spare: { worker: EngineWorker; loadAnswered: boolean; failed: boolean } | null = null;

/**
 * A picture like a photograph: soft gradients, a few hard edges, grain and
 * two thin dark lines, so that its conversion takes the paths a
 * photograph's does (the grain the colour clean-up's, the lines the line
 * detection's). Without the grain and the lines, a photograph's first
 * preview still took about twice its warm time.
 */
function warmingPicture(): RgbaPicture {
  const data = new Uint8ClampedArray(WARM_WIDTH * WARM_HEIGHT * 4);
  let seed = 7;
  for (let y = 0; y < WARM_HEIGHT; y++)
    for (let x = 0; x < WARM_WIDTH; x++) {
      const at = (y * WARM_WIDTH + x) * 4;
      seed = (seed * 1103515245 + 12345) >>> 0;
      const grain = ((seed >>> 24) & 63) - 32;
      const inDisc = (x - 400) ** 2 + (y - 240) ** 2 < 18_000;
      const onLine = Math.abs(y - 120 - (x >> 2)) < 2 || Math.abs(x - 150) < 2;
      data[at] = (onLine ? 20 : inDisc ? 200 : (x * 255) / WARM_WIDTH) + grain;
      data[at + 1] = (onLine ? 20 : inDisc ? 60 : (y * 255) / WARM_HEIGHT) + grain;
      data[at + 2] = (onLine ? 25 : (((x >> 3) ^ (y >> 3)) & 15) * 8 + 60) + grain;
      data[at + 3] = 255;
    }
  return { width: WARM_WIDTH, height: WARM_HEIGHT, data };
}

/**
 * Starts the spare worker (with `start`, the engine's own worker by
 * default) and its warming run for `project`, the project the photo screen
 * would open with, unless one is waiting already or workers cannot be had.
 * The run is asked for once the warming picture's analysis is answered,
 * as the photo screen asks for a first preview; its answers go nowhere
 * until an engine takes the worker, which then no longer asks for it.
 */
export function prestartPhotoEngine(
  project: PhotoProject,
  start: (() => EngineWorker) | null = typeof Worker === "function" ? startModuleWorker : null,
): void {
  if (spare || !start) return;
  let worker: EngineWorker;
  try {
    worker = start();
  } catch {
    return;
  }
  const started = { worker, loadAnswered: false, failed: false };
  let runs = 0;
  let warming: EngineRunSettings | null = null;
  const warmRun = (settings: EngineRunSettings) => {
    const crop = settings.crop ?? WHOLE_PICTURE;
    const sliver = runs * WARM_SLIVER;
    runs++;
    worker.postMessage({
      type: "run",
      job: WARM_JOB,
      settings: { ...settings, crop: { ...crop, x: crop.x + sliver, width: crop.width - sliver } },
      recommend: true,
    });
  };
  worker.onmessage = (event) => {
    if (started.loadAnswered) {
      if (event.data.type === "result" && warming && runs < WARM_RUNS) warmRun(warming);
      return;
    }
    started.loadAnswered = true;
    if (event.data.type !== "loaded") return;
    const picture = { width: WARM_WIDTH, height: WARM_HEIGHT, analysis: event.data.analysis };
    warming = openingRun({ ...picture, small: null, embroidery: null }, project).run;
    warmRun(warming);
  };
  worker.onerror = (event) => {
    event.preventDefault?.();
    started.failed = true;
  };
  spare = started;
  const picture = warmingPicture();
  worker.postMessage({ type: "load", image: picture }, [picture.data.buffer]);
}

/**
 * The spare worker as an engine's: the answer to the warming picture's load
 * (its first answer, which may still be on its way) is held back from the
 * engine, which would take it for its own picture's; the warming run's
 * answers carry a job number the engine never gave out.
 */
function adopted(taken: NonNullable<typeof spare>): EngineWorker {
  const { worker } = taken;
  const engineWorker: EngineWorker = {
    onmessage: null,
    onerror: null,
    postMessage: (message, transfer) => worker.postMessage(message, transfer ?? []),
    terminate: () => worker.terminate(),
  };
  worker.onmessage = (event) => {
    if (!taken.loadAnswered) taken.loadAnswered = true;
    else engineWorker.onmessage?.(event);
  };
  worker.onerror = (event) => engineWorker.onerror?.(event);
  return engineWorker;
}

/** A photo engine on the spare worker when there is a sound one (and a worker is wanted), else a new engine as usual. */
export function createEngineWithSpare(options: PhotoEngineOptions = {}): PhotoEngine {
  const waiting = spare;
  if (options.forceLocal || options.createWorker || !waiting) return createPhotoEngine(options);
  spare = null;
  if (waiting.failed) {
    waiting.worker.terminate();
    return createPhotoEngine(options);
  }
  let taken: EngineWorker | null = adopted(waiting);
  return createPhotoEngine({
    ...options,
    // A worker that stops later is replaced by a new one, as the engine does it.
    createWorker: () => {
      const worker = taken ?? startModuleWorker();
      taken = null;
      return worker;
    },
  });
}
