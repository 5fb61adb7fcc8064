import type { PaletteEntry, Pattern } from "../../document";

export const BACKGROUND_KEY_RECORD = "marrowlace.editor.backgroundKey";

/** The palette by `order`, ties by position. */
export function orderedPalette(pattern: Pattern): PaletteEntry[] {
  return pattern.palette
    .map((entry, index) => ({ entry, index }))
    .sort((a, b) => a.entry.order - b.entry.order || a.index - b.index)
    .map((x) => x.entry);
}

/**
 * The chart's background key: 0 for cross stitch; otherwise the stored
 * background key when it names an entry, else the lowest palette key, else 0.
 */
export function backgroundKey(pattern: Pattern): number {
  if (pattern.craft === "crossStitch") return 0;
  const stored = pattern.extensions[BACKGROUND_KEY_RECORD];
  if (typeof stored === "number" && pattern.palette.some((e) => e.key === stored)) return stored;
  return pattern.palette.reduce((low, e) => (low === 0 || e.key < low ? e.key : low), 0);
}

/** The first entry in palette order that is not the background, else the first entry, else 0. */
export function defaultCurrentKey(pattern: Pattern): number {
  const ordered = orderedPalette(pattern);
  const bg = backgroundKey(pattern);
  return (ordered.find((e) => e.key !== bg) ?? ordered[0])?.key ?? 0;
}
