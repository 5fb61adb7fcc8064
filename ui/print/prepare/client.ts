// Runs print preparation in its own worker, with progress and cancel.
import { JobCancelled, throwIfCancelled, yieldToInterface } from "../core/cancel";
import { GradingBudgetError } from "../sizes/grading";
import { printCancelled, WORKER_STOPPED, WORKER_UNREADABLE } from "./errors";
import {
  precheckPreparation,
  preparePrint,
  requestTranslator,
  type PrintPrepareProgress,
  type PrintPrepareRequest,
  type PrintPrepareResult,
} from "./garments";
import { packPrintResult, unpackPrintResult, type PackedPrintResult } from "./transfer";
import type { PrintDocument } from "../pages/document";
import type { WrittenInstructions } from "../pages/written/types";
import type { BuyerMark } from "../buyer-mark/mark";
import type { BuyerCopyPdfs } from "../export/buyer-copies";
import {
  prepareBuyerCopies,
  preparePrintPdf,
  preparePrintRows,
  PrintPrepareError,
  type PrepareMessage,
  preparePrintPages,
  type PrepareReply,
  type PrintPagesRequest,
  type PrintPdfProgress,
  type PrintPdfRequest,
  type PrintPdfResult,
  type PrintRowsRequest,
} from "./protocol";

/** The part of a worker the client uses; tests pass their own. */
export interface PrepareWorker {
  onmessage: ((event: MessageEvent<PrepareReply<unknown>>) => void) | null;
  onmessageerror: ((event: MessageEvent) => void) | null;
  onerror: ((event: ErrorEvent) => void) | null;
  postMessage(message: PrepareMessage, transfer: Transferable[]): void;
  terminate(): void;
}

export interface RunPrepareOptions<P = PrintPdfProgress> {
  readonly signal?: AbortSignal;
  readonly onProgress?: (progress: P) => void;
  /** Starts the worker; undefined runs the preparation on this thread. */
  readonly createWorker?: (() => PrepareWorker) | undefined;
}

const startModuleWorker = (): PrepareWorker =>
  new Worker(new URL("../../workers/prepare.worker.ts", import.meta.url), {
    type: "module",
    name: "prepare",
  }) as unknown as PrepareWorker;

/** The program's worker where the web view has workers. */
export const platformPrepareWorker = typeof Worker === "function" ? startModuleWorker : undefined;

/**
 * The message with the chart's cells in a copy of their own that moves into
 * the worker: copying the cells is one block move, where the channel's
 * serialising of a large chart holds the interface thread for tens of
 * milliseconds. The chart itself keeps its cells.
 */
function movingCells(message: PrepareMessage): [PrepareMessage, Transferable[]] {
  if (message.job === "garments" || message.job === "pages" || !message.request) return [message, []];
  const cells = message.request.pattern.cells.slice();
  const request = { ...message.request, pattern: { ...message.request.pattern, cells } };
  return [{ ...message, request } as PrepareMessage, [cells.buffer]];
}

/** How a run ends: the error of a cancel, and the answer made of a "complete" reply (which may throw). */
interface RunEnding<T> {
  readonly cancelled: () => Error;
  readonly complete: (result: unknown) => T;
}

const JOB_ENDING: RunEnding<never> = {
  cancelled: () => new JobCancelled(),
  complete: (result) => result as never,
};

/**
 * Runs one message in a fresh worker that lives until its final reply.
 * A cancel ends the worker at once and rejects with the ending's cancel
 * error; replies that arrive after the run settled are ignored. Errors
 * meant for the user come back as `PrintPrepareError`; a crashed worker or
 * an unreadable reply as a plain error. Without a worker `here` does the
 * same work on this thread.
 */
function runInWorker<T>(
  message: PrepareMessage,
  options: RunPrepareOptions<never>,
  here: () => Promise<T>,
  ending: RunEnding<T> = JOB_ENDING,
): Promise<T> {
  const { signal, onProgress } = options;
  if (signal?.aborted) return Promise.reject(ending.cancelled());
  const create = "createWorker" in options ? options.createWorker : platformPrepareWorker;
  if (!create) return here();
  let worker: PrepareWorker;
  try {
    worker = create();
  } catch (error) {
    return Promise.reject(error);
  }
  return new Promise((resolve, reject) => {
    let settled = false;
    const settle = (finish: () => void) => {
      if (settled) return;
      settled = true;
      signal?.removeEventListener("abort", abort);
      worker.onmessage = worker.onerror = worker.onmessageerror = null;
      worker.terminate();
      finish();
    };
    const abort = () => settle(() => reject(ending.cancelled()));
    signal?.addEventListener("abort", abort, { once: true });
    worker.onmessage = ({ data }) => {
      if (settled) return;
      if (data.type === "progress") return onProgress?.(data.progress as never);
      settle(() => {
        if (data.type !== "complete") return reject(new PrintPrepareError(data.message));
        try {
          resolve(ending.complete(data.result));
        } catch (error) {
          reject(error);
        }
      });
    };
    worker.onerror = (event) => settle(() => reject(new Error(event.message || WORKER_STOPPED)));
    worker.onmessageerror = () => settle(() => reject(new Error(WORKER_UNREADABLE)));
    try {
      worker.postMessage(...movingCells(message));
    } catch (error) {
      settle(() => reject(error));
    }
  });
}

/** Prepares the PDF file of the chart's print document away from the interface thread. */
export const runPrintPdf = (request: PrintPdfRequest, options: RunPrepareOptions = {}): Promise<PrintPdfResult> =>
  runInWorker({ job: "pdf", request }, options, () => preparePrintPdf(request, options));

/**
 * Prepares a garment's documents (in its own size or in several), or one
 * chart's in several sizes, in a worker of its own, and makes them whole
 * again here. The budgets are checked first, before any worker exists; a cancel rejects with the
 * "AbortError" of a preparation. Without workers the preparation runs on
 * this thread, yielding between its steps.
 */
export async function runPrintPreparation(
  request: PrintPrepareRequest,
  options: RunPrepareOptions<PrintPrepareProgress> = {},
): Promise<PrintPrepareResult> {
  if (options.signal?.aborted) throw printCancelled();
  try {
    precheckPreparation(request);
  } catch (error) {
    throw error instanceof GradingBudgetError
      ? new PrintPrepareError(requestTranslator(request)("print.prepare.tooLarge"))
      : error;
  }
  return runInWorker({ job: "garments", request }, options, () => preparePrint(request, options), {
    cancelled: printCancelled,
    complete: (result) => unpackPrintResult(result as PackedPrintResult, request),
  });
}

/** Prepared documents to write as one file, with what their wording is made again from. */
export type PrintPagesInput = Omit<PrintPagesRequest, "documents"> & { readonly documents: readonly PrintDocument[] };

/**
 * Writes prepared documents (a garment's, or several sizes') as one PDF
 * file away from the interface thread: they cross as they came from the
 * preparation, and the pages are painted and written in the worker.
 */
export function runPrintPages(input: PrintPagesInput, options: RunPrepareOptions = {}): Promise<PrintPdfResult> {
  let request: PrintPagesRequest;
  try {
    const { documents } = packPrintResult({ documents: input.documents } as PrintPrepareResult, input);
    request = { ...input, documents };
  } catch (error) {
    return Promise.reject(error);
  }
  return runInWorker({ job: "pages", request }, options, () => preparePrintPages(request, options));
}

/**
 * Writes the chart's instruction rows away from the interface thread (a
 * large chart takes the better part of a second). Without workers they are
 * written here, after one turn of the event loop so the dialog can show
 * that it is preparing.
 */
export const runPrintRows = (
  request: PrintRowsRequest,
  options: RunPrepareOptions = {},
): Promise<WrittenInstructions> =>
  runInWorker({ job: "rows", request }, options, async () => {
    await yieldToInterface();
    throwIfCancelled(options.signal);
    return preparePrintRows(request);
  });

/** A batch of buyer copies in one worker, which stays until the batch is closed. */
export interface BuyerCopiesRun {
  /** One copy's bytes; the first call prepares the batch from the request and its mark. */
  pdf(mark: BuyerMark): Promise<Uint8Array>;
  /** Ends the worker; a copy still being made, and any asked for later, is rejected with `JobCancelled`. */
  close(): void;
}

/**
 * Makes the buyer copies of the print dialog's request in one worker: the
 * document is laid out and painted for the first copy, and every copy
 * after it only paints and writes what its mark changes. Each copy's
 * creation date is the time it is asked for. Without a worker the same
 * work runs on this thread.
 */
export function startBuyerCopies(
  request: PrintPdfRequest,
  options: Pick<RunPrepareOptions, "createWorker"> = {},
): BuyerCopiesRun {
  const create = "createWorker" in options ? options.createWorker : platformPrepareWorker;
  if (!create) {
    let copies: Promise<BuyerCopyPdfs> | undefined;
    return {
      pdf: (mark) => {
        copies ??= prepareBuyerCopies(request, mark);
        return copies.then((prepared) => prepared.pdf(mark, new Date()));
      },
      close: () => undefined,
    };
  }
  let worker: PrepareWorker | undefined;
  let closed = false;
  let pending: { resolve: (bytes: Uint8Array) => void; reject: (error: unknown) => void } | undefined;
  const fail = (error: unknown) => {
    const waiting = pending;
    pending = undefined;
    waiting?.reject(error);
  };
  const start = () => {
    const started = create();
    started.onmessage = ({ data }) => {
      const waiting = pending;
      pending = undefined;
      if (data.type === "complete") waiting?.resolve(data.result as Uint8Array);
      else if (data.type === "error") waiting?.reject(new PrintPrepareError(data.message));
    };
    started.onerror = (event) => fail(new Error(event.message || WORKER_STOPPED));
    started.onmessageerror = () => fail(new Error(WORKER_UNREADABLE));
    return started;
  };
  return {
    pdf: (mark) =>
      new Promise<Uint8Array>((resolve, reject) => {
        if (closed) return reject(new JobCancelled());
        if (pending) return reject(new Error("One buyer copy at a time."));
        const first = worker === undefined;
        worker ??= start();
        pending = { resolve, reject };
        const message: PrepareMessage = { job: "copy", mark, creationDate: Date.now(), ...(first ? { request } : {}) };
        try {
          worker.postMessage(...movingCells(message));
        } catch (error) {
          fail(error);
        }
      }),
    close: () => {
      closed = true;
      worker?.terminate();
      fail(new JobCancelled());
    },
  };
}
