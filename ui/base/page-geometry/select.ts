/**
 * The element of rank `k` (0-based) of the ascending order of `values`
 * [from, to), found by selection (Hoare's partition, middle pivot); the
 * range is reordered in place.
 */
export function selectInPlace(values: Float32Array | Float64Array, k: number, from = 0, to = values.length): number {
  let lo = from;
  let hi = to - 1;
  const target = from + k;
  while (lo < hi) {
    const pivot = values[(lo + hi) >> 1];
    let i = lo;
    let j = hi;
    while (i <= j) {
      while (values[i] < pivot) i++;
      while (values[j] > pivot) j--;
      if (i <= j) {
        const t = values[i];
        values[i] = values[j];
        values[j] = t;
        i++;
        j--;
      }
    }
    if (target <= j) hi = j;
    else if (target >= i) lo = i;
    else break;
  }
  return values[target];
}
