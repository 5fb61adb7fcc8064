// Tests only: a preparation worker that records what it is sent, for the
// test to answer in its place.
import { vi } from "vitest";
import type { PrepareWorker } from "../client";
import type { PrepareReply } from "../protocol";

export function scriptedWorker() {
  const worker = {
    onmessage: null,
    onmessageerror: null,
    onerror: null,
    postMessage: vi.fn(),
    terminate: vi.fn(),
  } as unknown as PrepareWorker & { postMessage: ReturnType<typeof vi.fn>; terminate: ReturnType<typeof vi.fn> };
  const reply = (data: PrepareReply<unknown>) => worker.onmessage?.({ data } as MessageEvent<PrepareReply<unknown>>);
  return { worker, reply };
}
