import type { MeasureFont } from "../../fonts";
import type { MeasureReply, MeasureRequest } from "./protocol";

/** The part of a worker the client uses; a browser `Worker` is one. */
export interface MeasureWorker {
  onmessage: ((event: MessageEvent<MeasureReply>) => void) | null;
  onerror: ((event: Event) => void) | null;
  postMessage(message: MeasureRequest, transfer?: Transferable[]): void;
  terminate(): void;
}

export const MEASURE_WORKER_STOPPED = "the measuring worker stopped";

function startModuleWorker(): MeasureWorker {
  return new Worker(new URL("../../workers/measure.worker.ts", import.meta.url), {
    type: "module",
    name: "measure",
  }) as unknown as MeasureWorker;
}

const platformWorker = typeof Worker === "function" ? startModuleWorker : undefined;

/**
 * The font measures' measuring function: each font's bytes (a copy,
 * handed over) go to the measuring worker, started on first use. When the
 * worker fails every waiting call is rejected and the next call starts a
 * new one. Without workers every font measures as readable at no size.
 */
export function createFontMeasurer(
  options: { readonly createWorker?: (() => MeasureWorker) | undefined } = {},
): MeasureFont {
  const create = "createWorker" in options ? options.createWorker : platformWorker;
  let worker: MeasureWorker | undefined;
  let nextId = 1;
  const waiting = new Map<number, { resolve: (r: MeasureReply) => void; reject: (e: Error) => void }>();

  const stop = (from: MeasureWorker) => {
    if (from !== worker) return;
    worker.terminate();
    worker = undefined;
    const lost = [...waiting.values()];
    waiting.clear();
    for (const w of lost) w.reject(new Error(MEASURE_WORKER_STOPPED));
  };
  const start = (): MeasureWorker => {
    const started = create!();
    started.onmessage = (event) => {
      const w = waiting.get(event.data?.id);
      if (!w) return;
      waiting.delete(event.data.id);
      w.resolve(event.data);
    };
    started.onerror = () => stop(started);
    return started;
  };

  return async (bytes) => {
    if (!create) return { minRows: null, pixel: false };
    const reply = await new Promise<MeasureReply>((resolve, reject) => {
      try {
        worker ??= start();
      } catch {
        reject(new Error(MEASURE_WORKER_STOPPED));
        return;
      }
      const id = nextId++;
      waiting.set(id, { resolve, reject });
      const copy = bytes.slice();
      worker.postMessage({ id, bytes: copy }, [copy.buffer]);
    });
    if ("error" in reply) throw new Error(reply.error);
    return reply.facts;
  };
}
