import type { Craft } from "../../base/vocabulary";
import type { CellBlock, PaletteEntry } from "../../document";
import { paletteFromConversion, type Translate } from "../../photo/import";
import type { ArtResult } from "../../photo";

/**
 * A converted drawing as a block: its colours become palette entries keyed
 * from 1 (shade names or generated names, letters A, B, C …, symbols by
 * cell count); a colour that reused a chart entry takes that entry's
 * settings under the block's key. Empty cells are left out by the mask.
 */
export function clipArtBlock(
  result: ArtResult,
  chartPalette: readonly PaletteEntry[],
  craft: Craft,
  t: Translate,
): CellBlock {
  // A reused chart colour carries only its line and code; its entry is taken from the chart below.
  const colors = result.colors.map(({ catalog, ...color }) =>
    catalog && "brand" in catalog ? { ...color, catalog } : color,
  );
  const made = paletteFromConversion(colors, t, craft === "crossStitch" ? "thread" : "yarn");
  const palette = made.map((entry, i) => {
    const reused = result.colors[i].reusedPaletteKey;
    const chartEntry = reused === undefined ? undefined : chartPalette.find((e) => e.key === reused);
    return chartEntry ? { ...chartEntry, key: entry.key, order: entry.order } : entry;
  });
  const empty = result.cells.some((k) => k === 0);
  return {
    cols: result.cols,
    rows: result.rows,
    cells: result.cells,
    palette,
    ...(empty ? { mask: Uint8Array.from(result.cells, (k) => (k === 0 ? 0 : 1)) } : {}),
  };
}
