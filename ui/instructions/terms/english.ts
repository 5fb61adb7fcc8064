// The number and list rules of English instructions.

/** n followed by "st", "nd", "rd" or "th". */
export function ordinalSuffix(n: number): string {
  const tens = Math.abs(n) % 100;
  const units = Math.abs(n) % 10;
  if (tens >= 11 && tens <= 13) return `${n}th`;
  return `${n}${units === 1 ? "st" : units === 2 ? "nd" : units === 3 ? "rd" : "th"}`;
}

/** Items joined by separator, the last one by conjunction ("a, b and c"). */
export function joinList(items: readonly string[], separator: string, conjunction: string): string {
  if (items.length <= 1) return items[0] ?? "";
  return items.slice(0, -1).join(separator) + conjunction + items[items.length - 1];
}

/** "a, b and c", without a serial comma. */
export function joinWithAnd(items: readonly string[]): string {
  return joinList(items, ", ", " and ");
}

export const ROW_LIST_LIMIT = 10;

/** The first ten items joined by separator, then a marker naming how many were left out. */
export function limitedList(
  items: readonly (string | number)[],
  separator: string,
  more: (hidden: number) => string,
): string {
  const shown = items.slice(0, ROW_LIST_LIMIT).join(separator);
  return items.length > ROW_LIST_LIMIT ? shown + more(items.length - ROW_LIST_LIMIT) : shown;
}

/** Row numbers as English lists them: ten at most, then " … (+n more)". */
export function listRows(items: readonly (string | number)[]): string {
  return limitedList(items, ", ", (hidden) => ` … (+${hidden} more)`);
}
