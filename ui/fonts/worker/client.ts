import { probeFontFile, type FontProbe } from "./probe";
import type { FontProbeReply, FontProbeRequest } from "./protocol";

/** The part of a worker the client uses; a browser `Worker` is one. */
export interface FontWorker {
  onmessage: ((event: MessageEvent<FontProbeReply>) => void) | null;
  onerror: ((event: Event) => void) | null;
  postMessage(message: FontProbeRequest, transfer?: Transferable[]): void;
  terminate(): void;
}

export const FONT_WORKER_STOPPED = "the font worker stopped";

function startModuleWorker(): FontWorker {
  return new Worker(new URL("../../workers/fonts.worker.ts", import.meta.url), {
    type: "module",
    name: "fonts",
  }) as unknown as FontWorker;
}

const platformWorker = typeof Worker === "function" ? startModuleWorker : undefined;

/**
 * Checks untrusted font files in the font worker, one reply per request id.
 * When the worker fails every waiting check is rejected and the next check
 * starts a new worker. Only a platform without workers checks on the
 * calling thread.
 */
export function createFontProbe(
  options: { readonly createWorker?: (() => FontWorker) | undefined } = {},
): (bytes: Uint8Array, maxBytes: number) => Promise<FontProbe> {
  const create = "createWorker" in options ? options.createWorker : platformWorker;
  let worker: FontWorker | undefined;
  let nextId = 1;
  const waiting = new Map<number, { resolve: (probe: FontProbe) => void; reject: (error: Error) => void }>();

  const stop = (from: FontWorker) => {
    if (from !== worker) return;
    worker.terminate();
    worker = undefined;
    const lost = [...waiting.values()];
    waiting.clear();
    for (const w of lost) w.reject(new Error(FONT_WORKER_STOPPED));
  };
  const start = (): FontWorker => {
    const started = create!();
    started.onmessage = (event) => {
      const reply = event.data;
      const w = waiting.get(reply?.id);
      if (!w) return;
      waiting.delete(reply.id);
      if ("probe" in reply) w.resolve(reply.probe);
      else w.reject(new Error(reply.error));
    };
    started.onerror = () => stop(started);
    return started;
  };

  return (bytes, maxBytes) => {
    if (!create) return probeFontFile(bytes, maxBytes);
    return new Promise<FontProbe>((resolve, reject) => {
      try {
        worker ??= start();
      } catch {
        reject(new Error(FONT_WORKER_STOPPED));
        return;
      }
      const id = nextId++;
      waiting.set(id, { resolve, reject });
      const copy = bytes.slice();
      worker.postMessage({ id, bytes: copy, maxBytes }, [copy.buffer]);
    });
  };
}
