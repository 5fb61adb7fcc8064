// The errors of print preparation: one already in the user's words, and
// the cancel of a preparation.

/** An error whose message is already in the user's words. */
export class PrintPrepareError extends Error {
  override readonly name = "PrintPrepareError";
}

export const PREPARE_UNEXPECTED =
  "Pages could not be prepared. Please try again, or choose fewer sizes or smaller charts.";
export const PREPARE_CANCELLED = "Print preparation was cancelled.";
export const WORKER_STOPPED = "The print preparation worker stopped unexpectedly.";
export const WORKER_UNREADABLE = "The print preparation worker returned unreadable page data.";
export const WORKSHEET_SIZES_UNAVAILABLE =
  "Printing a chart in the sizes of its size worksheet is not available in this version.";

/** The cancel of a preparation: named "AbortError", as the web view names an aborted task. */
export function printCancelled(): Error {
  const error = new Error(PREPARE_CANCELLED);
  error.name = "AbortError";
  return error;
}

/** Throws the cancel of a preparation once the signal has fired. */
export function throwIfPrintCancelled(signal: AbortSignal | undefined): void {
  if (signal?.aborted) throw printCancelled();
}
