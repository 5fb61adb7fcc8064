// The vision client: one per open photo tool. It speaks to the vision
// worker by numbered requests, or runs the same dispatcher on this thread.
import { createVisionDispatcher, type DispatchedRequest, type VisionDispatcher } from "./dispatcher";
import { CLIENT_CLOSED, VisionError, WORKER_STOPPED, type VisionErrorCode } from "./errors";
import {
  isStartOp,
  type VisionFields,
  type VisionOp,
  type VisionReply,
  type VisionStartOp,
  type VisionValues,
} from "./protocol";
import type { VisionOperationTable } from "./state";

/** The part of a worker the client uses; a browser `Worker` is one. */
export interface VisionWorker {
  onmessage: ((event: MessageEvent<VisionReply>) => void) | null;
  onerror: ((event: Event) => void) | null;
  postMessage(message: DispatchedRequest, transfer?: Transferable[]): void;
  terminate(): void;
}

export interface VisionClientOptions {
  /** Run on this thread even where workers exist. */
  readonly forceLocal?: boolean;
  /** Starts the worker; the default loads the vision worker as a module. */
  readonly createWorker?: () => VisionWorker;
  /** The operations of the dispatcher on this thread (the readers' by default; tests add their own). */
  readonly operations?: VisionOperationTable;
}

export interface VisionClient {
  /** "worker" until the worker cannot be had; "local" from then on, or from the start when forced or without workers. */
  readonly mode: "worker" | "local";
  /**
   * Sends one request and answers its value; rejects with a `VisionError`.
   * The buffers in `transfer` (a start's pixel buffer) are handed to the
   * worker and unusable here afterwards.
   */
  call<K extends VisionOp>(
    op: K,
    fields: VisionFields[K],
    transfer?: readonly Transferable[],
  ): Promise<VisionValues[K]>;
  /** Ends the worker and the dispatcher; waiting and later calls reject with "Closed.". */
  dispose(): void;
}

interface Pending {
  readonly resolve: (value: unknown) => void;
  readonly reject: (error: VisionError) => void;
}

function startModuleWorker(): VisionWorker {
  return new Worker(new URL("../workers/vision.worker.ts", import.meta.url), {
    type: "module",
    name: "vision",
  }) as unknown as VisionWorker;
}

/** A start request with a picture of its own, made before the caller's buffer is handed over. */
function withOwnPicture(request: DispatchedRequest): DispatchedRequest {
  const image = (request as { readonly image?: { readonly data?: unknown } }).image;
  if (!image || !(image.data instanceof Uint8Array || image.data instanceof Uint8ClampedArray)) return request;
  return { ...request, image: { ...image, data: image.data.slice() } } as DispatchedRequest;
}

/**
 * The client. The worker is made on the first call; when it cannot be made
 * (or fails before its script has loaded) the client works on this thread
 * for good. A worker that stops takes its photos with it: the calls waiting
 * on it fail with "The vision worker stopped.", and the next call starts a
 * new worker and sends it the last start of each photo again (from the
 * client's own copy of the picture) before its own request, so that it
 * finds the photo the tool shows.
 */
export function createVisionClient(options: VisionClientOptions = {}): VisionClient {
  const createWorker = options.forceLocal
    ? undefined
    : (options.createWorker ?? (typeof Worker === "function" ? startModuleWorker : undefined));
  let localForGood = createWorker === undefined;
  let worker: VisionWorker | null = null;
  let local: VisionDispatcher | null = null;
  let closed = false;
  let nextRid = 1;
  const pending = new Map<number, Pending>();
  /** The last start of each photo sent to a worker, with the client's copy of its picture. */
  const starts = new Map<VisionStartOp, DispatchedRequest>();
  /** What the worker was sent before it said it had loaded (starts with their copies); null once it has. */
  let unconfirmed: DispatchedRequest[] | null = null;

  const settle = (reply: VisionReply) => {
    const waiting = pending.get(reply.rid);
    if (!waiting) return;
    pending.delete(reply.rid);
    if (reply.ok) waiting.resolve(reply.value);
    else waiting.reject(new VisionError("failed", reply.message));
  };

  const rejectAll = (code: VisionErrorCode, message: string) => {
    const waiting = [...pending.values()];
    pending.clear();
    for (const w of waiting) w.reject(new VisionError(code, message));
  };

  /** Answers as a worker would: after the thread's other work, the reply in a task of its own. */
  const runLocal = (dispatcher: VisionDispatcher, request: DispatchedRequest) => {
    setTimeout(() => {
      if (local !== dispatcher) return;
      const reply = dispatcher.handle(request);
      queueMicrotask(() => settle(reply));
    }, 0);
  };

  const goLocal = (): VisionDispatcher => {
    localForGood = true;
    local = createVisionDispatcher(options.operations);
    return local;
  };

  const startWorker = (create: () => VisionWorker): VisionWorker | null => {
    let started: VisionWorker;
    try {
      started = create();
    } catch {
      return null;
    }
    unconfirmed = [];
    started.onmessage = (event) => {
      if (worker !== started) return;
      unconfirmed = null;
      settle(event.data);
    };
    started.onerror = (event) => {
      event.preventDefault?.();
      if (worker !== started) return;
      started.terminate();
      worker = null;
      const lost = unconfirmed;
      unconfirmed = null;
      if (!lost) {
        rejectAll("stopped", WORKER_STOPPED);
        return;
      }
      // It never loaded, so it never will: what it was sent runs here, in the order it was sent.
      const here = goLocal();
      starts.clear();
      for (const request of lost) runLocal(here, request);
    };
    return started;
  };

  /** Posts to the worker or hands to the dispatcher here; `kept` is what a worker that never loads would have been sent. */
  const deliver = (request: DispatchedRequest, transfer: Transferable[], kept: DispatchedRequest = request) => {
    if (local) {
      runLocal(local, request);
      return;
    }
    worker!.postMessage(request, transfer);
    unconfirmed?.push(kept);
  };

  /** Makes sure there is a worker or a dispatcher; a new one is sent the kept starts, but for the one this call replaces. */
  const ensureBackend = (replacing: VisionOp) => {
    if (worker || local) return;
    if (!localForGood && createWorker) worker = startWorker(createWorker);
    if (!worker) goLocal();
    for (const [op, start] of starts) if (op !== replacing) deliver({ ...start, rid: nextRid++ }, []);
    if (local) starts.clear();
  };

  return {
    get mode() {
      return localForGood ? "local" : "worker";
    },
    call(op, fields, transfer = []) {
      if (closed) return Promise.reject(new VisionError("closed", CLIENT_CLOSED));
      ensureBackend(op);
      const rid = nextRid++;
      const request: DispatchedRequest = { ...fields, rid, op };
      const answer = new Promise<unknown>((resolve, reject) => pending.set(rid, { resolve, reject }));
      const kept = worker && isStartOp(op) ? withOwnPicture(request) : request;
      try {
        deliver(request, [...transfer], kept);
      } catch (error) {
        pending.delete(rid);
        return Promise.reject(new VisionError("failed", error instanceof Error ? error.message : String(error)));
      }
      if (worker && isStartOp(op)) starts.set(op, kept);
      return answer as Promise<VisionValues[typeof op]>;
    },
    dispose() {
      if (closed) return;
      closed = true;
      worker?.terminate();
      worker = null;
      local = null;
      unconfirmed = null;
      starts.clear();
      rejectAll("closed", CLIENT_CLOSED);
    },
  };
}
