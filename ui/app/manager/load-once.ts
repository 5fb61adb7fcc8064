/**
 * A module loaded with `import()` the first time it is asked for, and kept:
 * `load` answers the load under way or done (one that failed is tried again
 * at the next ask), `loaded` the module once it is there, else null.
 */
export function loadOnce<T>(importModule: () => Promise<T>): { load: () => Promise<T>; loaded: () => T | null } {
  let loading: Promise<T> | null = null;
  let loaded: T | null = null;
  return {
    load: () =>
      (loading ??= importModule().then(
        (code) => (loaded = code),
        (error: unknown) => {
          loading = null;
          throw error;
        },
      )),
    loaded: () => loaded,
  };
}
