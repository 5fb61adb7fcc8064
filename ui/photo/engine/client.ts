/**
 * `PhotoEngine`: the interface's handle on the photo engine. It runs the
 * engine core in a module worker, or on the calling thread when no worker
 * can be had (`mode` says which); the answers are the same either way.
 * Newer requests of a kind replace older ones, which reject with a message
 * saying so; a replaced or cancelled run resolves to nothing.
 */
import type { FaceTensors } from "../../base/services/types";
import type { ComposePlan } from "../compose/layers";
import type { FaceSettings } from "../faces/plan";
import type { EyeSpot } from "../masks/keep-details";
import type { PictureAnalysis } from "../picture/analysis";
import type { PictureMask, RgbaPicture } from "../types";
import { PhotoEngineCore } from "./core";
import { decodeEmbroideryError } from "../../document";
import {
  keysOf,
  messageOf,
  type EmbroideryLoad,
  type EngineAnswer,
  type EngineMessage,
  type EngineRunResult,
} from "./protocol";
import type { EngineRunSettings } from "./run-settings";

/** The part of a worker the client uses; a browser `Worker` is one. */
export interface EngineWorker {
  onmessage: ((event: MessageEvent<EngineAnswer>) => void) | null;
  onerror: ((event: Event) => void) | null;
  postMessage(message: EngineMessage, transfer?: Transferable[]): void;
  terminate(): void;
}

export interface PhotoEngineOptions {
  /** Run on the calling thread even where workers exist. */
  readonly forceLocal?: boolean;
  /** Starts the worker; the default loads the `import.worker` script. */
  readonly createWorker?: () => EngineWorker;
}

export interface RunOptions {
  readonly onProgress?: (fraction: number) => void;
  readonly recommend?: boolean;
}

export interface PhotoEngine {
  readonly mode: "worker" | "local";
  /** Takes the picture; in worker mode its buffer is handed over, on the same thread it is shared, so hand in a picture you will not change. */
  load(picture: RgbaPicture, layerId?: number): Promise<PictureAnalysis>;
  addLayer(id: number, picture: RgbaPicture): Promise<void>;
  dropLayer(id: number): void;
  compose(plan: ComposePlan): Promise<{ analysis: PictureAnalysis; width: number; height: number }>;
  /**
   * Reads an embroidery file and makes its drawing the picture. A reading
   * failure rejects with an error named "EmbroideryReadError" carrying its
   * `kind` and, for "corrupt", its `reason`.
   */
  loadEmbroidery(name: string, bytes: Uint8Array): Promise<EmbroideryLoad>;
  /**
   * Starts a conversion; `done` gives its result with the settings it ran,
   * or nothing when it was cancelled, replaced or the engine closed.
   */
  run(settings: EngineRunSettings, options?: RunOptions): { job: number; done: Promise<EngineRunResult | undefined> };
  cancel(job: number): void;
  subjectInput(rotation: number, maxSide: number): Promise<RgbaPicture>;
  /** The face detectors' tensors of the picture turned by `rotation`; the tensors' buffer comes over from the worker. */
  faceInput(rotation: number, settings?: FaceSettings): Promise<FaceTensors>;
  setSubjectMask(id: number, mask: PictureMask | null): void;
  setProtect(id: number, mask: PictureMask | null, eyes: readonly EyeSpot[]): void;
  setEdgeMask(id: number, mask: PictureMask | null): void;
  /** The picture turned and downscaled to at most `maxSide`. */
  picture(rotation: number, maxSide: number): Promise<RgbaPicture>;
  inpaint(picture: RgbaPicture, mask: PictureMask): Promise<RgbaPicture>;
  /** Writes pixels given on the turned picture; answers the whole picture downscaled for display. */
  patch(rotation: number, x: number, y: number, picture: RgbaPicture, displayMaxSide: number): Promise<RgbaPicture>;
  /** Ends the worker (or stops delivering); waiting calls reject with "Closed.", runs end with nothing. */
  dispose(): void;
}

interface Waiting<T> {
  readonly resolve: (value: T) => void;
  readonly reject: (error: Error) => void;
}

interface RunWaiting {
  readonly resolve: (value: EngineRunResult | undefined) => void;
  readonly reject: (error: Error) => void;
  readonly onProgress?: (fraction: number) => void;
}

const WORKER_STOPPED = "The picture worker stopped.";
const CLOSED = "Closed.";

/** A new photo engine worker running the `import.worker` script, as the client starts one. */
export function startModuleWorker(): EngineWorker {
  return new Worker(new URL("../../workers/import.worker.ts", import.meta.url), {
    type: "module",
    name: "import",
  }) as unknown as EngineWorker;
}

/** A promise and its settlers. */
function deferred<T>(): { promise: Promise<T>; waiting: Waiting<T> } {
  let waiting!: Waiting<T>;
  const promise = new Promise<T>((resolve, reject) => {
    waiting = { resolve, reject };
  });
  return { promise, waiting };
}

/**
 * A kind of request where only the newest counts: starting one rejects the
 * waiting one, and an answer settles the waiting request only when it
 * carries that request's id, so a replaced request's late answer is dropped.
 */
class NewestRequest<T> {
  private waiting: { id: number; waiting: Waiting<T> } | null = null;
  private nextId = 1;

  constructor(private readonly replacedMessage: string) {}

  /** Rejects the waiting request as replaced and starts the next: its id and promise. */
  start(): { id: number; promise: Promise<T> } {
    this.waiting?.waiting.reject(new Error(this.replacedMessage));
    const id = this.nextId++;
    const { promise, waiting } = deferred<T>();
    this.waiting = { id, waiting };
    return { id, promise };
  }

  settle(id: number, outcome: { value: T } | { error: Error }): void {
    if (this.waiting?.id !== id) return;
    const { waiting } = this.waiting;
    this.waiting = null;
    if ("error" in outcome) waiting.reject(outcome.error);
    else waiting.resolve(outcome.value);
  }

  rejectWaiting(error: Error): void {
    if (this.waiting) this.settle(this.waiting.id, { error });
  }
}

export function createPhotoEngine(options: PhotoEngineOptions = {}): PhotoEngine {
  const createWorker = options.createWorker ?? (typeof Worker === "function" ? startModuleWorker : undefined);
  let worker: EngineWorker | null = null;
  let local: PhotoEngineCore | null = null;
  let closed = false;

  // One slot per kind of single request; id-keyed maps for the rest.
  const single: {
    load?: Waiting<PictureAnalysis>;
    compose?: Waiting<{ analysis: PictureAnalysis; width: number; height: number }>;
  } = {};
  const embroidery = new NewestRequest<EmbroideryLoad>("Replaced by a newer file.");

  /** Rejects the waiting single requests (`load`, `compose`, `loadEmbroidery`). */
  const rejectSingles = (error: () => Error) => {
    single.load?.reject(error());
    single.compose?.reject(error());
    embroidery.rejectWaiting(error());
    single.load = single.compose = undefined;
  };
  const subject = new NewestRequest<RgbaPicture>("Replaced by a newer request.");
  const layers = new Map<number, Waiting<void>>();
  const pictures = new Map<number, Waiting<RgbaPicture>>();
  const faces = new Map<number, Waiting<FaceTensors>>();
  const runs = new Map<number, RunWaiting>();
  let nextJob = 1;
  let nextPicture = 1;

  /** Settles every waiting call: rejects with the message, runs end with nothing (or reject, when the worker stopped). */
  const settleAll = (message: string, runsFail: boolean) => {
    const error = () => new Error(message);
    rejectSingles(error);
    subject.rejectWaiting(error());
    for (const w of [...layers.values(), ...pictures.values(), ...faces.values()]) w.reject(error());
    layers.clear();
    pictures.clear();
    faces.clear();
    for (const run of runs.values()) {
      if (runsFail) run.reject(error());
      else run.resolve(undefined);
    }
    runs.clear();
  };

  const onAnswer = (answer: EngineAnswer) => {
    switch (answer.type) {
      case "loaded":
        single.load?.resolve(answer.analysis);
        single.load = undefined;
        return;
      case "composed":
        single.compose?.resolve({ analysis: answer.analysis, width: answer.width, height: answer.height });
        single.compose = undefined;
        return;
      case "loadedEmbroidery": {
        const { type: _type, id, ...load } = answer;
        embroidery.settle(id, { value: load });
        return;
      }
      case "layerAdded":
        layers.get(answer.id)?.resolve();
        layers.delete(answer.id);
        return;
      case "subjectInput":
        subject.settle(answer.id, { value: answer.image });
        return;
      case "faceInput": {
        const { type: _type, id, ...input } = answer;
        faces.get(id)?.resolve(input);
        faces.delete(id);
        return;
      }
      case "picture":
      case "patched": {
        const image = answer.type === "picture" ? answer.image : answer.display;
        const waiting = pictures.get(answer.id);
        pictures.delete(answer.id);
        if (image) waiting?.resolve(image);
        else waiting?.reject(new Error("No picture."));
        return;
      }
      case "progress":
        runs.get(answer.job)?.onProgress?.(answer.fraction);
        return;
      case "result":
      case "cancelled":
        runs.get(answer.job)?.resolve(answer.type === "result" ? answer.result : undefined);
        runs.delete(answer.job);
        return;
      case "error":
        routeError(answer);
        return;
    }
  };

  const routeError = (answer: Extract<EngineAnswer, { type: "error" }>) => {
    // An embroidery reading error keeps its kind and reason across the thread boundary.
    const error = Object.assign(new Error(answer.message), decodeEmbroideryError(answer.message));
    if (answer.job !== undefined) {
      runs.get(answer.job)?.reject(error);
      runs.delete(answer.job);
    } else if (answer.picture !== undefined || answer.patch !== undefined) {
      const id = (answer.picture ?? answer.patch)!;
      pictures.get(id)?.reject(error);
      pictures.delete(id);
    } else if (answer.embroidery !== undefined) {
      embroidery.settle(answer.embroidery, { error });
    } else if (answer.subjectInput !== undefined) {
      subject.settle(answer.subjectInput, { error });
    } else if (answer.faceInput !== undefined) {
      faces.get(answer.faceInput)?.reject(error);
      faces.delete(answer.faceInput);
    } else {
      rejectSingles(() => error);
      for (const w of layers.values()) w.reject(error);
      layers.clear();
    }
  };

  const startLocal = () => {
    local = new PhotoEngineCore((answer) => {
      queueMicrotask(() => {
        if (!closed) onAnswer(answer);
      });
    });
  };

  /**
   * A worker that failed: every waiting call fails (their pictures went to
   * the worker). The next request starts a fresh worker, unless this one
   * never answered at all (its script did not load): then the engine goes on
   * on this thread.
   */
  const workerStopped = (failed: EngineWorker, answered: boolean) => {
    if (worker !== failed) return;
    failed.terminate();
    worker = null;
    if (!answered) startLocal();
    settleAll(WORKER_STOPPED, true);
  };

  const ensureWorker = (): EngineWorker | null => {
    if (worker || !createWorker) return worker;
    try {
      const started = createWorker();
      let answered = false;
      started.onmessage = (event) => {
        answered = true;
        if (worker === started) onAnswer(event.data);
      };
      started.onerror = (event) => {
        event.preventDefault?.();
        workerStopped(started, answered);
      };
      worker = started;
    } catch {
      startLocal();
    }
    return worker;
  };

  let mode: "worker" | "local" = "local";
  if (options.forceLocal || !createWorker) startLocal();
  else if (ensureWorker()) mode = "worker";

  const send = (message: EngineMessage, transfer: Transferable[] = []) => {
    if (closed) return;
    if (local) {
      local.handle(message);
      return;
    }
    const target = ensureWorker();
    if (!target) {
      local!.handle(message);
      return;
    }
    try {
      target.postMessage(message, transfer);
    } catch (error) {
      // A message that cannot be posted (a buffer already handed away) fails its own request only.
      routeError({ type: "error", message: messageOf(error), ...keysOf(message) });
    }
  };

  const replace = <T>(slot: keyof typeof single, message: string): Promise<T> => {
    single[slot]?.reject(new Error(message));
    const { promise, waiting } = deferred<T>();
    (single as Record<string, Waiting<T> | undefined>)[slot] = waiting;
    return promise;
  };

  const closedNow = <T>(): Promise<T> => Promise.reject(new Error(CLOSED));

  const pictureRequest = (
    build: (id: number) => EngineMessage,
    transfer: Transferable[] = [],
  ): Promise<RgbaPicture> => {
    if (closed) return closedNow();
    const id = nextPicture++;
    const { promise, waiting } = deferred<RgbaPicture>();
    pictures.set(id, waiting);
    send(build(id), transfer);
    return promise;
  };

  return {
    get mode() {
      return local ? "local" : mode;
    },
    load(picture, layerId) {
      if (closed) return closedNow();
      const promise = replace<PictureAnalysis>("load", "Replaced by a newer picture.");
      send({ type: "load", image: picture, ...(layerId !== undefined && { layerId }) }, [picture.data.buffer]);
      return promise;
    },
    addLayer(id, picture) {
      if (closed) return closedNow();
      layers.get(id)?.reject(new Error("Replaced by a newer picture."));
      const { promise, waiting } = deferred<void>();
      layers.set(id, waiting);
      send({ type: "addLayer", id, image: picture }, [picture.data.buffer]);
      return promise;
    },
    dropLayer(id) {
      layers.get(id)?.reject(new Error("That picture was removed."));
      layers.delete(id);
      send({ type: "dropLayer", id });
    },
    compose(plan) {
      if (closed) return closedNow();
      const promise = replace<{ analysis: PictureAnalysis; width: number; height: number }>(
        "compose",
        "Replaced by a newer arrangement.",
      );
      send({ type: "compose", plan });
      return promise;
    },
    loadEmbroidery(name, bytes) {
      if (closed) return closedNow();
      const { id, promise } = embroidery.start();
      send({ type: "loadEmbroidery", id, name, bytes });
      return promise;
    },
    run(settings, runOptions = {}) {
      const job = nextJob++;
      if (closed) return { job, done: Promise.resolve(undefined) };
      const done = new Promise<EngineRunResult | undefined>((resolve, reject) => {
        runs.set(job, { resolve, reject, onProgress: runOptions.onProgress });
      });
      send({ type: "run", job, settings, recommend: !!runOptions.recommend });
      return { job, done };
    },
    cancel(job) {
      send({ type: "cancel", job });
    },
    subjectInput(rotation, maxSide) {
      if (closed) return closedNow();
      const { id, promise } = subject.start();
      send({ type: "subjectInput", id, rotation, maxSide });
      return promise;
    },
    faceInput(rotation, settings) {
      if (closed) return closedNow();
      const id = nextPicture++;
      const { promise, waiting } = deferred<FaceTensors>();
      faces.set(id, waiting);
      send({ type: "faceInput", id, rotation, ...(settings && { settings }) });
      return promise;
    },
    setSubjectMask(id, mask) {
      send({ type: "subjectMask", id, mask });
    },
    setProtect(id, mask, eyes) {
      send({ type: "protect", id, mask, eyes });
    },
    setEdgeMask(id, mask) {
      send({ type: "edgeMask", id, mask });
    },
    picture(rotation, maxSide) {
      return pictureRequest((id) => ({ type: "picture", id, rotation, maxSide }));
    },
    inpaint(picture, mask) {
      return pictureRequest((id) => ({ type: "inpaint", id, image: picture, mask }));
    },
    patch(rotation, x, y, picture, displayMaxSide) {
      return pictureRequest((id) => ({ type: "patch", id, rotation, x, y, image: picture, displayMaxSide }));
    },
    dispose() {
      if (closed) return;
      closed = true;
      worker?.terminate();
      worker = null;
      settleAll(CLOSED, false);
    },
  };
}
