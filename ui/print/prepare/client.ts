// Runs print preparation in its own worker, with progress and cancel.
import { JobCancelled, throwIfCancelled, yieldToInterface } from "../core/cancel";
import type { WrittenInstructions } from "../pages/written/types";
import {
  preparePrintPdf,
  preparePrintRows,
  PrintPrepareError,
  type PrepareMessage,
  type PrepareOptions,
  type PrepareReply,
  type PrintPrepareRequest,
  type PrintPrepareResult,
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

export interface RunPrepareOptions extends PrepareOptions {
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
  const cells = message.request.pattern.cells.slice();
  const request = { ...message.request, pattern: { ...message.request.pattern, cells } };
  return [{ ...message, request } as PrepareMessage, [cells.buffer]];
}

/**
 * Runs one message in a fresh worker that lives until its final reply.
 * A cancel ends the worker at once and rejects with `JobCancelled`; replies
 * that arrive after the run settled are ignored. Errors meant for the user
 * come back as `PrintPrepareError`; a crashed worker or an unreadable reply
 * as a plain error. Without a worker `here` does the same work on this thread.
 */
function runInWorker<T>(message: PrepareMessage, options: RunPrepareOptions, here: () => Promise<T>): Promise<T> {
  const { signal, onProgress } = options;
  if (signal?.aborted) return Promise.reject(new JobCancelled());
  const create = "createWorker" in options ? options.createWorker : platformPrepareWorker;
  if (!create) return here();
  const worker = create();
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
    const abort = () => settle(() => reject(new JobCancelled()));
    signal?.addEventListener("abort", abort, { once: true });
    worker.onmessage = ({ data }) => {
      if (settled) return;
      if (data.type === "progress") return onProgress?.(data.progress);
      settle(() =>
        data.type === "complete" ? resolve(data.result as T) : reject(new PrintPrepareError(data.message)),
      );
    };
    worker.onerror = (event) =>
      settle(() => reject(new Error(event.message || "The print preparation worker stopped unexpectedly.")));
    worker.onmessageerror = () =>
      settle(() => reject(new Error("The print preparation worker returned unreadable page data.")));
    try {
      worker.postMessage(...movingCells(message));
    } catch (error) {
      settle(() => reject(error));
    }
  });
}

/** Prepares the PDF file of the chart's print document away from the interface thread. */
export const runPrintPreparation = (
  request: PrintPrepareRequest,
  options: RunPrepareOptions = {},
): Promise<PrintPrepareResult> =>
  runInWorker({ job: "pdf", request }, options, () => preparePrintPdf(request, options));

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
