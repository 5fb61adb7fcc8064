// The photo engine in both of its modes for tests: a worker faked by a core
// on this thread, and the same-thread engine.
import { createPhotoEngine, type EngineWorker, type PhotoEngine } from "../engine/client";
import { PhotoEngineCore } from "../engine/core";
import type { EngineAnswer, EngineMessage } from "../engine/protocol";

/**
 * A worker made of a core on this thread, speaking through structured
 * clones with transfers (so handed-over buffers detach, as in a browser),
 * each message a macrotask apart.
 */
export function fakeWorker(options: { sliceMs?: number } = {}) {
  let ended = false;
  const worker: EngineWorker & { received: EngineMessage[]; crash(): void } = {
    onmessage: null,
    onerror: null,
    received: [],
    postMessage(message, transfer = []) {
      const copy = structuredClone(message, { transfer });
      setTimeout(() => {
        if (ended) return;
        worker.received.push(copy);
        core.handle(copy);
      });
    },
    terminate() {
      ended = true;
    },
    crash() {
      worker.onerror?.(new Event("error"));
    },
  };
  const core = new PhotoEngineCore((answer, transfer) => {
    const copy = structuredClone(answer, { transfer });
    setTimeout(() => {
      if (!ended) worker.onmessage?.({ data: copy } as MessageEvent<EngineAnswer>);
    });
  }, options);
  return worker;
}

/** Engine makers by mode: a faked worker, and the same thread. */
export const MODES = [
  ["worker", () => createPhotoEngine({ createWorker: () => fakeWorker() })],
  ["local", () => createPhotoEngine({ forceLocal: true })],
] as const satisfies readonly (readonly [string, () => PhotoEngine])[];
