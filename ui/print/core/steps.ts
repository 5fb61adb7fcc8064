// Work cut into steps: a generator that yields wherever it may pause and
// returns its result. Run straight through it is the plain computation; run
// in slices it hands the thread back between them, so a long layout on the
// interface thread never holds it for long. Both ways run the same code, so
// they give the same result.
import { throwIfCancelled, yieldToInterface } from "./cancel";

/** A computation that yields where it may pause and returns its result. */
export type Steps<T> = Generator<void, T, void>;

/** Runs the steps to their end without pausing. */
export function runSteps<T>(steps: Steps<T>): T {
  for (;;) {
    const next = steps.next();
    if (next.done) return next.value;
  }
}

export interface SliceOptions {
  /** Fired: the run stops at its next pause with `JobCancelled`. */
  readonly signal?: AbortSignal;
  /** How long one slice may run before it hands the thread back, in milliseconds. */
  readonly sliceMs?: number;
  readonly now?: () => number;
  /** Hands the thread back; one turn of the event loop by default. */
  readonly pause?: () => Promise<void>;
}

/** A slice well under the 50 ms that counts as a long task, leaving room for one step that overruns it. */
export const SLICE_MS = 10;

/**
 * Runs the steps in slices of about `sliceMs`, pausing between slices; a
 * fired signal stops the run at the next pause with `JobCancelled`.
 */
export async function runStepsInSlices<T>(steps: Steps<T>, options: SliceOptions = {}): Promise<T> {
  const { signal, sliceMs = SLICE_MS, now = () => performance.now(), pause = yieldToInterface } = options;
  throwIfCancelled(signal);
  let began = now();
  for (;;) {
    const next = steps.next();
    if (next.done) return next.value;
    if (now() - began < sliceMs) continue;
    await pause();
    throwIfCancelled(signal);
    began = now();
  }
}
