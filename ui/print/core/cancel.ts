/** A PDF export or preparation stopped by its caller between pages; nothing was written. */
export class JobCancelled extends Error {
  override readonly name = "JobCancelled";

  constructor() {
    super("cancelled");
  }
}

/** Throws `JobCancelled` once the signal has fired. */
export function throwIfCancelled(signal: AbortSignal | undefined): void {
  if (signal?.aborted) throw new JobCancelled();
}

/** Waits one turn of the event loop, so the interface can draw and take a cancel. */
export const yieldToInterface = (): Promise<void> => new Promise((resolve) => setTimeout(resolve, 0));
