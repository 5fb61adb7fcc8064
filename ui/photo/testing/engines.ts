// The photo engine in both of its modes for tests: a worker faked by a core
// on this thread, and the same-thread engine.
import { createPhotoEngine, type EngineWorker, type PhotoEngine } from "../engine/client";
import { PhotoEngineCore } from "../engine/core";
import type { EngineAnswer, EngineMessage } from "../engine/protocol";

/** The next turn of the timer queue, which the fake worker's messages also go through. */
const nextTimer = () => new Promise<void>((resolve) => setTimeout(resolve));

/**
 * A worker made of a core on this thread, speaking through structured
 * clones with transfers (so handed-over buffers detach, as in a browser),
 * each message a macrotask apart. The core yields on the same timer queue
 * as the messages come through, so a message sent while it works (a
 * cancel) is handled at its next yield, as in a worker, and not only once
 * a job of a few quick steps has run to its end.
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
  const core = new PhotoEngineCore(
    (answer, transfer) => {
      const copy = structuredClone(answer, { transfer });
      setTimeout(() => {
        if (!ended) worker.onmessage?.({ data: copy } as MessageEvent<EngineAnswer>);
      });
    },
    { ...options, yieldToEvents: nextTimer },
  );
  return worker;
}

/** Engine makers by mode: a faked worker, and the same thread. */
export const MODES = [
  ["worker", () => createPhotoEngine({ createWorker: () => fakeWorker() })],
  ["local", () => createPhotoEngine({ forceLocal: true })],
] as const satisfies readonly (readonly [string, () => PhotoEngine])[];
