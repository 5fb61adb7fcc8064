/**
 * The editor's clients of the chart-tool worker. Each decides per request
 * whether the work runs on the calling thread (small charts: the answer is
 * there at once, with no copy or worker start to pay) or in the worker,
 * keeps the one answer that still matters (a reply to a replaced request is
 * dropped), and falls back when the worker fails.
 */
import { answerCloseLinesRequest } from "./close-lines/answer";
import type { CloseLinesReply, CloseLinesRequest } from "./close-lines/types";
import { answerShadingRequest, type ShadingReply, type ShadingRequest } from "./protocol";
import {
  answerColorCheckRequest,
  answerEnhanceRequest,
  type ChartToolMessage,
  type ChartToolReply,
  type ColorCheckReply,
  type ColorCheckRequest,
  type EnhanceReply,
  type EnhanceRequest,
} from "./protocol";

/** The part of a worker the clients use; a browser `Worker` is one. */
export interface ChartToolWorker {
  onmessage: ((event: MessageEvent<ChartToolReply>) => void) | null;
  onerror: ((event: Event) => void) | null;
  postMessage(message: ChartToolMessage, transfer?: Transferable[]): void;
  terminate(): void;
}

export interface ChartToolClientOptions {
  /** Starts a worker; undefined means the platform has none. The default loads the chart-tool worker script. */
  readonly createWorker?: (() => ChartToolWorker) | undefined;
}

/** Charts below this many cells are planned on the calling thread. */
export const ENHANCE_WORKER_CELLS = 20_000;
/** Close lines plans charts below this many cells on the calling thread. */
export const CLOSE_LINES_WORKER_CELLS = 20_000;
/** Region shading plans selections below this many cells (of their rectangle) on the calling thread. */
export const SHADING_WORKER_CELLS = 20_000;
/** The colour check goes to the worker from this many palette entries... */
export const COLOR_CHECK_WORKER_ENTRIES = 100;
/** ...or this many cells. */
export const COLOR_CHECK_WORKER_CELLS = 250_000;

function startModuleWorker(): ChartToolWorker {
  return new Worker(new URL("../workers/chart-tools.worker.ts", import.meta.url), {
    type: "module",
    name: "chart-tools",
  }) as unknown as ChartToolWorker;
}

const platformWorker = typeof Worker === "function" ? startModuleWorker : undefined;

const workerFactory = (options: ChartToolClientOptions) =>
  "createWorker" in options ? options.createWorker : platformWorker;

/** Starts a worker wired to the two handlers, or answers undefined when none can be had. */
function startWorker(
  create: (() => ChartToolWorker) | undefined,
  onReply: (worker: ChartToolWorker, reply: ChartToolReply | undefined) => void,
  onFailure: (worker: ChartToolWorker) => void,
): ChartToolWorker | undefined {
  if (!create) return undefined;
  try {
    const worker = create();
    worker.onmessage = (event) => onReply(worker, event.data);
    worker.onerror = () => onFailure(worker);
    return worker;
  } catch {
    return undefined;
  }
}

export interface EnhancePlanner {
  /** Plans; onDone gets the answer of the newest request only. Small charts answer before this returns. */
  request(request: Omit<EnhanceRequest, "id">, onDone: (reply: EnhanceReply) => void, onError: () => void): void;
  dispose(): void;
}

interface PendingEnhance {
  readonly id: number;
  readonly onDone: (reply: EnhanceReply) => void;
  readonly onError: () => void;
}

/**
 * Tidy rows and colors. A chart of 20,000 cells or more needs the worker:
 * when none can be had the request fails (planning that much here would
 * freeze the editor), and the next request tries to start one again.
 */
export function createEnhancePlanner(options: ChartToolClientOptions = {}): EnhancePlanner {
  const create = workerFactory(options);
  let worker: ChartToolWorker | undefined;
  let pending: PendingEnhance | null = null;
  let nextId = 1;

  const fail = (from: ChartToolWorker) => {
    if (from !== worker) return;
    const lost = pending;
    pending = null;
    worker.terminate();
    worker = undefined;
    lost?.onError();
  };
  const onReply = (from: ChartToolWorker, reply: ChartToolReply | undefined) => {
    if (from !== worker) return;
    if (!reply || typeof reply.id !== "number" || !("indices" in reply)) return fail(from);
    if (!pending || reply.id !== pending.id) return;
    const done = pending.onDone;
    pending = null;
    done(reply);
  };

  return {
    request(body, onDone, onError) {
      const request: EnhanceRequest = { ...body, id: nextId++ };
      if (request.cols * request.rows < ENHANCE_WORKER_CELLS) {
        pending = null;
        let reply: EnhanceReply;
        try {
          reply = answerEnhanceRequest(request);
        } catch {
          onError();
          return;
        }
        onDone(reply);
        return;
      }
      worker ??= startWorker(create, onReply, fail);
      if (!worker) {
        pending = null;
        onError();
        return;
      }
      pending = { id: request.id, onDone, onError };
      try {
        const transfer: Transferable[] = [request.cells.buffer];
        if (request.locked) transfer.push(request.locked.buffer);
        if (request.shownCells) transfer.push(request.shownCells.buffer);
        worker.postMessage({ tool: "enhance", request }, transfer);
      } catch {
        pending = null;
        worker.terminate();
        worker = undefined;
        onError();
      }
    },
    dispose() {
      pending = null;
      worker?.terminate();
      worker = undefined;
    },
  };
}

export interface ColorChecker {
  /** Checks; answers true when onDone already ran on the calling thread, false when the answer comes later. */
  request(request: Omit<ColorCheckRequest, "id">, onDone: (reply: ColorCheckReply) => void): boolean;
  dispose(): void;
}

interface PendingCheck {
  readonly request: ColorCheckRequest;
  readonly onDone: (reply: ColorCheckReply) => void;
}

/**
 * The colour check. Big palettes and big charts go to the worker; a worker
 * that fails once is given up for good, and the check in hand (and every
 * later one) is answered on the calling thread, so the caller always gets
 * an answer.
 */
export function createColorChecker(options: ChartToolClientOptions = {}): ColorChecker {
  const create = workerFactory(options);
  let worker: ChartToolWorker | undefined;
  let brokenForGood = false;
  let pending: PendingCheck | null = null;
  let nextId = 1;

  const answerHere = (p: PendingCheck) => p.onDone(answerColorCheckRequest(p.request));
  const fail = (from: ChartToolWorker) => {
    if (from !== worker) return;
    brokenForGood = true;
    worker.terminate();
    worker = undefined;
    const lost = pending;
    pending = null;
    if (lost) answerHere(lost);
  };
  const onReply = (from: ChartToolWorker, reply: ChartToolReply | undefined) => {
    if (from !== worker) return;
    if (!reply || !("result" in reply) || "ms" in reply) return fail(from);
    if (!pending || reply.id !== pending.request.id) return;
    const done = pending.onDone;
    pending = null;
    done(reply);
  };

  return {
    request(body, onDone) {
      const request: ColorCheckRequest = { ...body, id: nextId++ };
      const big =
        request.palette.length >= COLOR_CHECK_WORKER_ENTRIES || request.cols * request.rows >= COLOR_CHECK_WORKER_CELLS;
      if (big && !brokenForGood) {
        worker ??= startWorker(create, onReply, fail);
        if (worker) {
          // The caller's cells stay readable: the worker gets a copy's buffer.
          const copy = { ...request, cells: new Uint16Array(request.cells) };
          pending = { request: copy, onDone };
          try {
            worker.postMessage({ tool: "colorCheck", request: copy }, [copy.cells.buffer]);
            return false;
          } catch {
            pending = null;
            fail(worker);
          }
        }
      }
      pending = null;
      answerHere({ request, onDone });
      return true;
    },
    dispose() {
      pending = null;
      worker?.terminate();
      worker = undefined;
    },
  };
}

export interface CloseLinesPlanner {
  /** Plans; done gets the answer of the newest request only. Small charts answer before this returns. */
  request(request: Omit<CloseLinesRequest, "id">, done: (reply: CloseLinesReply) => void): void;
  /** Forgets the pending request: its answer is never delivered. */
  cancel(): void;
  dispose(): void;
}

/**
 * Close lines. Charts of 20,000 cells or more go to the worker; when it
 * fails (or none can be had) the request in hand is answered here, so every
 * request that is not cancelled or replaced ends in a call of done.
 */
export function createCloseLinesPlanner(options: ChartToolClientOptions = {}): CloseLinesPlanner {
  const create = workerFactory(options);
  let worker: ChartToolWorker | undefined;
  let pending: { readonly request: CloseLinesRequest; readonly done: (reply: CloseLinesReply) => void } | null = null;
  let nextId = 1;

  const fail = (from: ChartToolWorker) => {
    if (from !== worker) return;
    worker.terminate();
    worker = undefined;
    const lost = pending;
    pending = null;
    if (lost) lost.done(answerCloseLinesRequest(lost.request));
  };
  const onReply = (from: ChartToolWorker, reply: ChartToolReply | undefined) => {
    if (from !== worker) return;
    if (!reply || !("lines" in reply)) return fail(from);
    if (!pending || reply.id !== pending.request.id) return;
    const done = pending.done;
    pending = null;
    done(reply);
  };

  return {
    request(body, done) {
      const request: CloseLinesRequest = { ...body, id: nextId++ };
      pending = null;
      if (request.cells.length >= CLOSE_LINES_WORKER_CELLS) {
        worker ??= startWorker(create, onReply, fail);
        if (worker) {
          pending = { request, done };
          try {
            worker.postMessage({ tool: "closeLines", request });
            return;
          } catch {
            fail(worker);
            return;
          }
        }
      }
      done(answerCloseLinesRequest(request));
    },
    cancel() {
      pending = null;
    },
    dispose() {
      pending = null;
      worker?.terminate();
      worker = undefined;
    },
  };
}

export interface ShadingPlanner {
  /** Plans; settles with the plan or the failure's text, rejects when the worker fails or the planner is disposed. */
  request(request: Omit<ShadingRequest, "id">): Promise<ShadingReply>;
  dispose(): void;
}

/**
 * Region shading. Selections of 20,000 cells or more go to the worker; every
 * request is answered (the caller keeps only the newest by its own count).
 * A failing worker rejects every request it held; the next starts a new one.
 */
export function createShadingPlanner(options: ChartToolClientOptions = {}): ShadingPlanner {
  const create = workerFactory(options);
  let worker: ChartToolWorker | undefined;
  let disposed = false;
  const waiting = new Map<number, { resolve: (reply: ShadingReply) => void; reject: (error: Error) => void }>();
  let nextId = 1;

  const rejectAll = (message: string) => {
    const all = [...waiting.values()];
    waiting.clear();
    for (const w of all) w.reject(new Error(message));
  };
  const fail = (from: ChartToolWorker, message = "Enhance worker failed") => {
    if (from !== worker) return;
    worker.terminate();
    worker = undefined;
    rejectAll(message);
  };
  const onReply = (from: ChartToolWorker, reply: ChartToolReply | undefined) => {
    if (from !== worker) return;
    if (!reply || typeof reply.id !== "number" || !("result" in reply || "error" in reply))
      return fail(from, "Enhance worker response could not be read");
    const w = waiting.get(reply.id);
    waiting.delete(reply.id);
    w?.resolve(reply as ShadingReply);
  };

  return {
    request(body) {
      if (disposed) return Promise.reject(new Error("Enhance planner disposed"));
      // A deep copy, so transferring its buffers never detaches the caller's arrays.
      const request: ShadingRequest = { ...structuredClone(body), id: nextId++ };
      if (request.selection.cols * request.selection.rows < SHADING_WORKER_CELLS)
        return Promise.resolve(answerShadingRequest(request));
      worker ??= startWorker(create, onReply, fail);
      if (!worker) return Promise.resolve(answerShadingRequest(request));
      return new Promise<ShadingReply>((resolve, reject) => {
        waiting.set(request.id, { resolve, reject });
        try {
          worker!.postMessage({ tool: "shading", request }, [request.grid.cells.buffer, request.selection.mask.buffer]);
        } catch {
          fail(worker!);
        }
      });
    },
    dispose() {
      disposed = true;
      worker?.terminate();
      worker = undefined;
      rejectAll("Enhance planner disposed");
    },
  };
}
