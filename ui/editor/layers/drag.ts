/**
 * Where a dragged row of the layers list lands. Rows are listed top first;
 * the drop slot is the first row whose vertical middle lies below the
 * pointer (the end of the list when none does).
 */
export function dropSlot(rowMiddles: readonly number[], y: number): number {
  const at = rowMiddles.findIndex((middle) => middle > y);
  return at < 0 ? rowMiddles.length : at;
}

/**
 * The stack position (counted from the bottom) for a row dragged from its
 * place in the list (top first) to a slot: one less when the slot lies
 * below its own row, since the row leaves its place first.
 */
export function dropIndex(from: number, slot: number, count: number): number {
  const to = slot > from ? slot - 1 : slot;
  return count - 1 - Math.max(0, Math.min(count - 1, to));
}
