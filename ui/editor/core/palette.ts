import { backgroundKey, type PaletteEntry, type Pattern } from "../../document";

/** The palette by `order`, ties by position. */
export function orderedPalette(pattern: Pattern): PaletteEntry[] {
  return pattern.palette
    .map((entry, index) => ({ entry, index }))
    .sort((a, b) => a.entry.order - b.entry.order || a.index - b.index)
    .map((x) => x.entry);
}

/** The first entry in palette order that is not the background, else the first entry, else 0. */
export function defaultCurrentKey(pattern: Pattern): number {
  const ordered = orderedPalette(pattern);
  const bg = backgroundKey(pattern);
  return (ordered.find((e) => e.key !== bg) ?? ordered[0])?.key ?? 0;
}
