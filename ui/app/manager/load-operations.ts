import type * as Operations from "./operations";

let operationsLoading: Promise<typeof Operations> | null = null;
let operations: typeof Operations | null = null;
/** Steps asked for before the operations' code was there that have not begun yet. */
let waiting = 0;

/** Loads the manager's operations (`operations.ts`), once; the start screen asks for them once it is drawn. */
export function loadOperations(): Promise<typeof Operations> {
  return (operationsLoading ??= import("./operations").then(
    (code) => (operations = code),
    (error: unknown) => {
      // A load that failed is tried again by the next operation.
      operationsLoading = null;
      throw error;
    },
  ));
}

/**
 * Runs an operation: at once when its code is loaded, else once it is.
 * Operations asked for while it loads begin in the order they were asked
 * for, and before any asked for later.
 */
export function withOperations<T>(run: (code: typeof Operations) => Promise<T>): Promise<T> {
  if (operations && waiting === 0) return run(operations);
  waiting++;
  return loadOperations().then(
    (code) => {
      waiting--;
      return run(code);
    },
    (error: unknown) => {
      waiting--;
      throw error;
    },
  );
}

/**
 * The loaded operations, for the steps that cannot wait; null before they
 * loaded. Only their code makes a chart tab, so until then there is none,
 * and a step on chart tabs has nothing to do.
 */
export const loadedOperations = (): typeof Operations | null => operations;
