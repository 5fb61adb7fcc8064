import { loadOnce } from "../../base/load-once";
import type * as Operations from "./operations";

const operations = loadOnce(() => import("./operations"));
/** Operations asked for before their code was there that have not begun yet. */
let waiting = 0;

/**
 * Loads the manager's operations (`operations.ts`), once; the start screen
 * asks for them once it is drawn. A load that failed is tried again by the
 * next operation.
 */
export const loadOperations: () => Promise<typeof Operations> = operations.load;

/**
 * Runs an operation: at once when its code is loaded, else once it is.
 * Operations asked for while it loads begin in the order they were asked
 * for, and before any asked for later.
 */
export function withOperations<T>(run: (code: typeof Operations) => Promise<T>): Promise<T> {
  const loaded = operations.current;
  if (loaded && waiting === 0) return run(loaded);
  waiting++;
  return operations.load().then(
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
export const loadedOperations = (): typeof Operations | null => operations.current;
