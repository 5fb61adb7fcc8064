// Draws a finished-look picture in its own worker, one worker per picture:
// cancelling ends the worker at once. Without workers (tests, a web view
// without them) the same drawing runs here.
import { JobCancelled } from "../core/cancel";
import { answerFinishedPicture, type FinishedPictureReply, type FinishedPictureRequest } from "./protocol";

/** The part of a worker the client uses; a browser `Worker` is one. */
export interface FinishedPictureWorker {
  onmessage: ((event: MessageEvent<FinishedPictureReply>) => void) | null;
  onerror: ((event: Event) => void) | null;
  postMessage(message: FinishedPictureRequest, transfer: Transferable[]): void;
  terminate(): void;
}

const startModuleWorker = (): FinishedPictureWorker =>
  new Worker(new URL("../../workers/finished.worker.ts", import.meta.url), {
    type: "module",
    name: "finished",
  }) as unknown as FinishedPictureWorker;

export const platformFinishedWorker = typeof Worker === "function" ? startModuleWorker : undefined;

export interface FinishedRunOptions {
  readonly signal?: AbortSignal;
  /** Starts the worker; undefined draws on this thread. */
  readonly createWorker?: (() => FinishedPictureWorker) | undefined;
}

/** The picture's pixels; rejects with `JobCancelled` on abort and with the drawing's error when it fails. */
export function drawFinishedPicture(
  request: FinishedPictureRequest,
  options: FinishedRunOptions = {},
): Promise<Extract<FinishedPictureReply, { ok: true }>> {
  const { signal } = options;
  if (signal?.aborted) return Promise.reject(new JobCancelled());
  const create = "createWorker" in options ? options.createWorker : platformFinishedWorker;
  const settleReply = (reply: FinishedPictureReply) => {
    if (!reply.ok) throw new Error(reply.message);
    return reply;
  };
  if (!create) return Promise.resolve().then(() => settleReply(answerFinishedPicture(request)));
  const worker = create();
  return new Promise((resolve, reject) => {
    let settled = false;
    const settle = (finish: () => void) => {
      if (settled) return;
      settled = true;
      signal?.removeEventListener("abort", abort);
      worker.onmessage = worker.onerror = null;
      worker.terminate();
      finish();
    };
    const abort = () => settle(() => reject(new JobCancelled()));
    signal?.addEventListener("abort", abort, { once: true });
    worker.onmessage = ({ data }) =>
      settle(() => {
        try {
          resolve(settleReply(data));
        } catch (error) {
          reject(error as Error);
        }
      });
    worker.onerror = () => settle(() => reject(new Error("the finished-look picture worker stopped")));
    // the cells move into the worker in a copy of their own; the chart keeps its cells
    const cells = request.chart.source.cells.slice();
    const chart = { ...request.chart, source: { ...request.chart.source, cells } };
    worker.postMessage({ ...request, chart }, [cells.buffer]);
  });
}
