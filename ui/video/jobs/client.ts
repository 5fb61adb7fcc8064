// Starting a video job: in a video worker of its own, or on this thread when
// no worker can be started. The job reports progress per frame and can be
// stopped; it resolves to the MP4 file's bytes.
import { writeTimelapseJournal, type TimelapseJournal } from "../../document";
import type { GarmentScene } from "../garment";
import { startMediaStack } from "../index";
import type { TimelapseSource } from "../timelapse";
import {
  replyError,
  type VideoJobOptions,
  type VideoReply,
  type VideoRequest,
  type VideoStartRequest,
} from "./protocol";
import { runGarmentVideo, runTimelapseVideo } from "./run";

export interface VideoJob {
  /** The MP4 bytes; rejects with `EncodeCancelled`, `EncoderUnavailable` or a plain error. */
  readonly promise: Promise<Uint8Array>;
  /** Stops the job before its next frame; nothing after it has ended. */
  readonly cancel: () => void;
}

/** The part of a worker the client uses; a browser `Worker` is one. */
export interface VideoWorker {
  onmessage: ((event: MessageEvent<VideoReply>) => void) | null;
  onerror: ((event: ErrorEvent) => void) | null;
  postMessage(message: VideoRequest, transfer?: Transferable[]): void;
  terminate(): void;
}

/** Runs the job on this thread; `cancelled` tells it to stop. */
export type SameThreadRunner = (
  onProgress: (done: number, total: number) => void,
  cancelled: () => boolean,
) => Promise<Uint8Array>;

const startModuleWorker = (): VideoWorker => {
  // WebKitGTK must start its media stack on the page's thread before a worker's encoder uses it.
  startMediaStack();
  return new Worker(new URL("../../workers/video.worker.ts", import.meta.url), {
    type: "module",
    name: "video",
  }) as unknown as VideoWorker;
};

/** Starts the worker; throws or is undefined where there are no workers. */
export type CreateVideoWorker = (() => VideoWorker) | undefined;

export const platformVideoWorker: CreateVideoWorker = typeof Worker === "function" ? startModuleWorker : undefined;

function sameThread(runner: SameThreadRunner, onProgress: (done: number, total: number) => void): VideoJob {
  let stop = false;
  return {
    promise: Promise.resolve().then(() => runner(onProgress, () => stop)),
    cancel: () => {
      stop = true;
    },
  };
}

/** The common client: the request in a worker, else the same-thread runner. */
export function startVideoJob(
  request: VideoStartRequest,
  runner: SameThreadRunner,
  onProgress: (done: number, total: number) => void,
  createWorker: CreateVideoWorker = platformVideoWorker,
): VideoJob {
  let worker: VideoWorker;
  try {
    if (!createWorker) return sameThread(runner, onProgress);
    worker = createWorker();
  } catch {
    return sameThread(runner, onProgress);
  }
  let ended = false;
  const promise = new Promise<Uint8Array>((resolve, reject) => {
    const end = (settle: () => void) => {
      if (ended) return;
      ended = true;
      worker.onmessage = worker.onerror = null;
      worker.terminate();
      settle();
    };
    worker.onmessage = ({ data }) => {
      if (data.type === "progress") {
        if (!ended) onProgress(data.done, data.total);
      } else if (data.type === "done") end(() => resolve(data.bytes));
      else end(() => reject(replyError(data)));
    };
    worker.onerror = (event) => {
      event.preventDefault?.();
      end(() => reject(new Error(event.message || "video worker failed")));
    };
    worker.postMessage(request, request.type === "start" && request.journal ? [request.journal.buffer] : []);
  });
  return {
    promise,
    cancel: () => {
      if (!ended) worker.postMessage({ type: "cancel" });
    },
  };
}

/** A time-lapse job of the chart and its journal; `onProgress` (done, total) per encoded frame. */
export function startTimelapseVideoJob(
  source: TimelapseSource,
  journal: TimelapseJournal | null,
  options: VideoJobOptions,
  onProgress: (done: number, total: number) => void,
  createWorker: CreateVideoWorker = platformVideoWorker,
): VideoJob {
  return startVideoJob(
    { type: "start", source, journal: journal && writeTimelapseJournal(journal), options },
    (progress, cancelled) => runTimelapseVideo(source, journal, options, progress, cancelled),
    onProgress,
    createWorker,
  );
}

/** A garment video job of the scene, copied into the worker; `onProgress` (done, total) per encoded frame. */
export function startGarmentVideoJob(
  scene: GarmentScene,
  options: VideoJobOptions,
  onProgress: (done: number, total: number) => void,
  createWorker: CreateVideoWorker = platformVideoWorker,
): VideoJob {
  return startVideoJob(
    { type: "startGarment", scene, options },
    (progress, cancelled) => runGarmentVideo(scene, options, progress, cancelled),
    onProgress,
    createWorker,
  );
}
