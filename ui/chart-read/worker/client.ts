import { nextMacrotask } from "../../base/macrotask";
import { ChartImportError } from "../errors";
import type { ChartRead, ChartReadStage } from "../types";
import type { ChartReadMessage, ChartReadReply, ChartReadRequestOptions } from "./protocol";
import { ChartReadRunner } from "./runner";

/** The part of a worker the client uses; a browser `Worker` is one. */
export interface ChartReadWorker {
  onmessage: ((event: MessageEvent<ChartReadReply>) => void) | null;
  onerror: ((event: Event) => void) | null;
  postMessage(message: ChartReadMessage, transfer?: Transferable[]): void;
  terminate(): void;
}

export interface ChartReadClientOptions {
  /** Starts the worker; the default loads the `chartread.worker` script. */
  readonly createWorker?: () => ChartReadWorker;
  /** Read on the calling thread even where workers exist. */
  readonly forceLocal?: boolean;
}

export interface ChartReadClient {
  readonly mode: "worker" | "local";
  /**
   * Reads a picture off the interface thread (or in time slices on it);
   * the bytes are copied, so the caller keeps its own (a large picture is
   * copied in slices between the thread's other work, so the caller leaves
   * its bytes as they are until then). `done` rejects with a
   * `ChartImportError`, or an `Error` when the worker stopped.
   */
  read(
    rgba: Uint8Array | Uint8ClampedArray,
    width: number,
    height: number,
    options?: ChartReadRequestOptions,
    onProgress?: (stage: ChartReadStage, fraction: number) => void,
  ): { job: number; done: Promise<ChartRead> };
  /** Rejects the read at once with "cancelled"; the worker stops it at its next cancellation point. */
  cancel(job: number): void;
  /** Ends the worker; waiting reads reject with "cancelled" and later ones at once. */
  terminate(): void;
}

export const WORKER_STOPPED = "The chart-read worker stopped.";

interface Pending {
  readonly resolve: (read: ChartRead) => void;
  readonly reject: (error: Error) => void;
  readonly onProgress?: (stage: ChartReadStage, fraction: number) => void;
}

function startModuleWorker(): ChartReadWorker {
  return new Worker(new URL("../../workers/chartread.worker.ts", import.meta.url), {
    type: "module",
    name: "chartread",
  }) as unknown as ChartReadWorker;
}

const cancelled = () => new ChartImportError("cancelled", "cancelled");

/** Bytes copied in one turn of the thread: a few milliseconds' work. */
const COPY_SLICE = 1 << 20;

/**
 * The picture's bytes for the reader, which takes them over. A picture
 * larger than one slice is copied a slice per turn of the event loop: a
 * 3,600-pixel photo copied at once held the interface thread for over
 * 100 ms on a busy machine.
 */
async function copyForReader(rgba: Uint8Array | Uint8ClampedArray): Promise<Uint8Array> {
  const copy = new Uint8Array(rgba.length);
  for (let at = 0; at < rgba.length; at += COPY_SLICE) {
    if (at > 0) await nextMacrotask();
    copy.set(rgba.subarray(at, at + COPY_SLICE), at);
  }
  return copy;
}

/**
 * The chart read client: runs reads in the chart-read worker, or on the
 * calling thread when `forceLocal` is set, the platform has no workers or
 * starting one throws. Requests are numbered from 1; a reply for a request
 * that is no longer waiting is dropped.
 */
export function createChartReadClient(options: ChartReadClientOptions = {}): ChartReadClient {
  const pending = new Map<number, Pending>();
  let nextJob = 1;
  let ended = false;

  const onReply = (reply: ChartReadReply) => {
    const waiting = pending.get(reply.id);
    if (!waiting) return;
    if (reply.kind === "progress") {
      waiting.onProgress?.(reply.stage, reply.fraction);
      return;
    }
    pending.delete(reply.id);
    if (reply.kind === "result") waiting.resolve(reply.result);
    else
      waiting.reject(
        new ChartImportError(reply.errorKind === "unexpected" ? "invalid" : reply.errorKind, reply.message),
      );
  };

  const rejectAll = (error: () => Error) => {
    const waiting = [...pending.values()];
    pending.clear();
    for (const w of waiting) w.reject(error());
  };

  let worker: ChartReadWorker | null = null;
  let local: ChartReadRunner | null = null;
  const createWorker = options.forceLocal
    ? undefined
    : (options.createWorker ?? (typeof Worker === "function" ? startModuleWorker : undefined));

  const startWorker = (): ChartReadWorker | null => {
    if (!createWorker) return null;
    try {
      const started = createWorker();
      started.onmessage = (event) => {
        if (worker === started) onReply(event.data);
      };
      started.onerror = (event) => {
        event.preventDefault?.();
        if (worker !== started) return;
        // The pictures went with the worker: every waiting read fails; the next read starts a new worker.
        started.terminate();
        worker = null;
        rejectAll(() => new Error(WORKER_STOPPED));
      };
      return started;
    } catch {
      return null;
    }
  };

  const startLocal = () =>
    new ChartReadRunner((reply) => {
      if (!ended) onReply(reply);
    });
  worker = startWorker();
  if (!worker) local = startLocal();

  const send = (message: ChartReadMessage, transfer: Transferable[] = []) => {
    // After a worker stopped, the next read starts another; when that cannot be had, reads go on on this thread.
    if (!local && !worker) worker = startWorker();
    if (!local && !worker) local = startLocal();
    if (local) local.handle(message);
    else worker!.postMessage(message, transfer);
  };

  return {
    get mode() {
      return local ? "local" : "worker";
    },
    read(rgba, width, height, readOptions = {}, onProgress) {
      const job = nextJob++;
      if (ended) return { job, done: Promise.reject(cancelled()) };
      const done = new Promise<ChartRead>((resolve, reject) => pending.set(job, { resolve, reject, onProgress }));
      const deliver = (copy: Uint8Array) => {
        // A read cancelled, or a client ended, while its picture was copied is not sent.
        const waiting = pending.get(job);
        if (!waiting) return;
        try {
          send({ kind: "read", id: job, width, height, rgba: copy, options: readOptions }, [copy.buffer]);
        } catch (error) {
          pending.delete(job);
          waiting.reject(error instanceof Error ? error : new Error(String(error)));
        }
      };
      if (rgba.length <= COPY_SLICE) deliver(new Uint8Array(rgba));
      else void copyForReader(rgba).then(deliver);
      return { job, done };
    },
    cancel(job) {
      const waiting = pending.get(job);
      if (!waiting) return;
      pending.delete(job);
      waiting.reject(cancelled());
      if (local || worker) send({ kind: "cancel", id: job });
    },
    terminate() {
      if (ended) return;
      ended = true;
      worker?.terminate();
      worker = null;
      rejectAll(cancelled);
    },
  };
}
