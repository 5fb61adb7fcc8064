/** A value made once, at the first `load`, and shared by every later one. */
export interface LoadOnce<T> {
  /** Makes the value at the first call, and answers the same promise after; a make that failed is tried again by the next call. */
  load(): Promise<T>;
  /** The value once a load has made it, else null. */
  readonly current: T | null;
}

/**
 * What loads on first use (a chunk of code, and what is made of it): made by
 * `make` at the first `load`. A failed make is not kept, so a load that
 * failed (a chunk that could not be read) is tried again when next asked for.
 */
export function loadOnce<T>(make: () => Promise<T>): LoadOnce<T> {
  let loading: Promise<T> | null = null;
  let current: T | null = null;
  return {
    load: () =>
      (loading ??= make().then(
        (value) => (current = value),
        (error: unknown) => {
          loading = null;
          throw error;
        },
      )),
    get current() {
      return current;
    },
  };
}
