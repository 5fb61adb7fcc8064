// Tests only: a video job the test settles by hand.
import { vi } from "vitest";
import { EncodeCancelled } from "../../video";
import type { VideoJob } from "../../video/jobs";

/** A job the test settles by hand; cancelling it rejects it as the worker's job does. */
export function handJob() {
  let resolve!: (bytes: Uint8Array) => void;
  let reject!: (error: unknown) => void;
  const promise = new Promise<Uint8Array>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  const cancel = vi.fn(() => reject(new EncodeCancelled()));
  const job: VideoJob = { promise, cancel };
  return { job, resolve, reject, cancel };
}

/**
 * What a dialog is opened with in a test: the files service whose picker
 * answers `pick` (null: cancelled), the toasts and the log, all recorded.
 */
export function standInHost(pick: string | null) {
  return {
    files: {
      inMemory: false,
      pickExportLocation: vi.fn(async () => pick),
      writeExport: vi.fn(async () => undefined),
    },
    reveal: null,
    showToast: vi.fn(),
    log: { info: vi.fn(), warn: vi.fn() },
  };
}
