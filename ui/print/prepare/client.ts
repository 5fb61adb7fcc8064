// Runs one print preparation in its own worker, with progress and cancel.
import { JobCancelled } from "../export/cancel";
import { preparePrintPdf, PrintPrepareError, type PrepareOptions, type PrintPrepareReply, type PrintPrepareRequest, type PrintPrepareResult } from "./protocol";

/** The part of a worker the client uses; tests pass their own. */
export interface PrepareWorker {
  onmessage: ((event: MessageEvent<PrintPrepareReply>) => void) | null;
  onmessageerror: ((event: MessageEvent) => void) | null;
  onerror: ((event: ErrorEvent) => void) | null;
  postMessage(message: PrintPrepareRequest): void;
  terminate(): void;
}

export interface RunPrepareOptions extends PrepareOptions {
  /** Starts the worker; undefined runs the preparation on this thread. */
  readonly createWorker?: (() => PrepareWorker) | undefined;
}

const startModuleWorker = (): PrepareWorker =>
  new Worker(new URL("../../workers/prepare.worker.ts", import.meta.url), { type: "module", name: "prepare" }) as unknown as PrepareWorker;

/** The program's worker where the web view has workers. */
export const platformPrepareWorker = typeof Worker === "function" ? startModuleWorker : undefined;

/**
 * Prepares the file in a fresh worker that lives until its final reply.
 * A cancel ends the worker at once and rejects with `JobCancelled`; replies
 * that arrive after the run settled are ignored. Errors meant for the user
 * come back as `PrintPrepareError`; a crashed worker or an unreadable reply
 * as a plain error. Without a worker the same preparation runs here.
 */
export function runPrintPreparation(request: PrintPrepareRequest, options: RunPrepareOptions = {}): Promise<PrintPrepareResult> {
  const { signal, onProgress } = options;
  if (signal?.aborted) return Promise.reject(new JobCancelled());
  const create = "createWorker" in options ? options.createWorker : platformPrepareWorker;
  if (!create) return preparePrintPdf(request, options);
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
      settle(() => (data.type === "complete" ? resolve(data.result) : reject(new PrintPrepareError(data.message))));
    };
    worker.onerror = (event) => settle(() => reject(new Error(event.message || "The print preparation worker stopped unexpectedly.")));
    worker.onmessageerror = () => settle(() => reject(new Error("The print preparation worker returned unreadable page data.")));
    try {
      worker.postMessage(request);
    } catch (error) {
      settle(() => reject(error));
    }
  });
}
