/** What measuring found: the readable minimum in rows (null: readable at no size) and whether the font has a pixel grid. */
export interface FontMeasureFacts {
  readonly minRows: number | null;
  readonly pixel: boolean;
}

export type MeasureFont = (bytes: Uint8Array) => Promise<FontMeasureFacts>;

/**
 * The readable minimum from the readability of the sizes 5 to 24 rows in
 * order: the first size from which three sizes in a row are readable, the
 * run allowed to be shorter where the range ends; null when there is none.
 */
export function readableMinimum(readable: readonly boolean[], firstSize = 5): number | null {
  for (let i = 0; i < readable.length; i++) {
    const run = readable.slice(i, i + 3);
    if (run.length > 0 && run.every(Boolean)) return firstSize + i;
  }
  return null;
}
