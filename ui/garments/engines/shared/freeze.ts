// Size tables and geometries are frozen through and through; a part frozen
// already, like a family's yarn or another garment's body rows, belongs to
// someone else and is left as it is.

/** Freezes a value and everything in it that is not frozen yet. */
export function deepFreeze<T>(value: T): T {
  if (typeof value === "object" && value !== null && !Object.isFrozen(value)) {
    Object.values(value).forEach(deepFreeze);
    Object.freeze(value);
  }
  return value;
}

/**
 * `compute` of drafting inputs, each answer frozen and kept for the `size` most recently used keys:
 * validation asks for the same geometry on every change of the measurement form.
 */
export function keptFrozen<A extends unknown[], G>(
  keyOf: (...args: A) => string,
  compute: (...args: A) => G,
  size = 16,
) {
  const cache = new Map<string, G>();
  return (...args: A): G => {
    const key = keyOf(...args);
    const kept = cache.get(key);
    if (kept) {
      cache.delete(key);
      cache.set(key, kept);
      return kept;
    }
    const value = deepFreeze(compute(...args));
    if (cache.size >= size) cache.delete(cache.keys().next().value as string);
    cache.set(key, value);
    return value;
  };
}
