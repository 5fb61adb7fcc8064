import { createNearestColorFinder, paletteKey, parseHex, type CellBlock, type PaletteEntry } from "../../document";
import { allocateSymbols, letterLabel, pickDistinctSymbols } from "../../render";
import { PACK_EMPTY_CELL, type PackColour } from "./reader";

export interface PackArtInput {
  readonly palette: readonly PackColour[];
  readonly cells: Uint8Array;
}

/**
 * A pack's art as a block for the chart: each colour the art uses, in
 * index order, reuses the nearest chart colour within `reuseDeltaE`
 * (CIEDE2000; pack colours reusing the same entry share one key), or
 * becomes a new entry with its name, the next letter and a symbol.
 * `reused` counts the chart colours reused.
 */
export function packArtToBlock(
  art: PackArtInput,
  cols: number,
  rows: number,
  chartPalette: readonly PaletteEntry[],
  options: { readonly reuseDeltaE?: number } = {},
): { block: CellBlock; reused: number } {
  if (art.cells.length !== cols * rows) throw new RangeError("Pack art does not match its size.");
  const reuseDeltaE = options.reuseDeltaE ?? 6;
  const finder = chartPalette.length
    ? createNearestColorFinder(chartPalette.map((e) => ({ key: e.key as number, rgb: e.rgb })))
    : null;
  const used = [...new Set(art.cells)].filter((k) => k !== PACK_EMPTY_CELL).sort((a, b) => a - b);
  const keyOf = new Map<number, number>();
  const keyOfChart = new Map<number, number>();
  const entries: PaletteEntry[] = [];
  const add = (entry: Omit<PaletteEntry, "key" | "order">): number => {
    const key = entries.length + 1;
    entries.push({ ...entry, key: paletteKey(key), order: key - 1 });
    return key;
  };
  for (const index of used) {
    const colour = art.palette[index];
    const rgb = parseHex(colour.hex);
    const near = finder?.nearest(rgb);
    if (near && near.deltaE <= reuseDeltaE) {
      const shared = keyOfChart.get(near.key);
      const key = shared ?? add({ ...chartPalette.find((e) => e.key === near.key)! });
      keyOfChart.set(near.key, key);
      keyOf.set(index, key);
    } else {
      keyOf.set(index, add({ name: colour.name, abbrev: letterLabel(entries.length), rgb, symbolId: "" }));
    }
  }
  const cells = Uint16Array.from(art.cells, (k) => (k === PACK_EMPTY_CELL ? 0 : keyOf.get(k)!));
  const counts = new Map<number, number>();
  for (const k of cells) if (k !== 0) counts.set(k, (counts.get(k) ?? 0) + 1);
  const needing = entries.filter((e) => e.symbolId === "");
  const taken = new Set(entries.map((e) => e.symbolId).filter(Boolean));
  const symbols = allocateSymbols(
    needing.map((e) => ({ key: e.key, rgb: e.rgb, order: e.order, count: counts.get(e.key) ?? 0 })),
    pickDistinctSymbols(needing.length + taken.size).filter((s) => !taken.has(s.id)),
  );
  const palette = entries.map((e) => (e.symbolId === "" ? { ...e, symbolId: symbols.get(e.key) ?? "" } : e));
  const empty = art.cells.includes(PACK_EMPTY_CELL);
  return {
    block: {
      cols,
      rows,
      cells,
      palette,
      ...(empty ? { mask: Uint8Array.from(art.cells, (k) => (k === PACK_EMPTY_CELL ? 0 : 1)) } : {}),
    },
    reused: keyOfChart.size,
  };
}
