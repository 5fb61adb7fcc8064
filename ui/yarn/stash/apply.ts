// A converted chart recoloured with the yarn its colours were matched to.
import type { Rgb } from "../../base/vocabulary";
import type { StashMatch } from "./match";
import type { MatchShade } from "./shades";

/** Which yarn a colour became: a library line's shade (line id and code), or an own stash entry ("stash" and its id). */
export interface YarnCatalogRef {
  readonly catalogId: string;
  readonly brand: string;
  readonly line?: string;
  readonly code: string;
  readonly name: string;
}

export interface MatchedChartColor {
  readonly rgb: Rgb;
  readonly count: number;
  readonly catalog?: YarnCatalogRef;
  readonly background?: true;
}

export interface MatchedChart<C extends MatchedChartColor = MatchedChartColor> {
  /** Key k is colour k − 1; 0 is an empty cell. */
  readonly cells: Uint16Array;
  readonly colors: readonly C[];
}

/** The catalogue id of the user's own yarn. */
export const STASH_CATALOG_ID = "stash";

export function shadeCatalogRef(shade: MatchShade): YarnCatalogRef {
  if (shade.lineId === undefined || shade.code === undefined) {
    return { catalogId: STASH_CATALOG_ID, brand: shade.brand ?? "", code: shade.id, name: shade.name };
  }
  const ref = { catalogId: shade.lineId, brand: shade.brand ?? "", code: shade.code, name: shade.name };
  return shade.line ? { ...ref, line: shade.line } : ref;
}

/**
 * The chart with every matched colour taking its shade's colour and
 * catalogue reference. Colours on one shade become one colour; colours
 * stay ordered by cell count (most first, ties by first appearance) with a
 * background fill last, and the cells are re-keyed to match. Unmatched
 * colours, and anything else the chart carries, stay as they are.
 */
export function applyStashMatch<T extends MatchedChart>(
  chart: T,
  match: Pick<StashMatch, "assignments">,
  shades: readonly MatchShade[],
): T {
  const byId = new Map(shades.map((shade) => [shade.id, shade]));
  const shadeOfKey = new Map<number, MatchShade>();
  for (const { key, shadeId } of match.assignments) {
    const shade = shadeId === null ? undefined : byId.get(shadeId);
    if (shade && chart.colors[key - 1] && !chart.colors[key - 1].background) shadeOfKey.set(key, shade);
  }

  interface Merged {
    color: MatchedChartColor;
    readonly first: number;
  }
  const merged: Merged[] = [];
  const ofShade = new Map<MatchShade, Merged>();
  const slotOfKey: Merged[] = [];
  chart.colors.forEach((color, index) => {
    const shade = shadeOfKey.get(index + 1);
    let slot = shade ? ofShade.get(shade) : undefined;
    if (slot) slot.color = { ...slot.color, count: slot.color.count + color.count };
    else {
      slot = {
        color: shade ? { rgb: shade.rgb, count: color.count, catalog: shadeCatalogRef(shade) } : color,
        first: index,
      };
      merged.push(slot);
      if (shade) ofShade.set(shade, slot);
    }
    slotOfKey[index] = slot;
  });
  const background = (slot: Merged) => (slot.color.background ? 1 : 0);
  merged.sort((x, y) => background(x) - background(y) || y.color.count - x.color.count || x.first - y.first);

  const newKey = new Map(merged.map((slot, at) => [slot, at + 1]));
  const keys = new Uint16Array(chart.colors.length + 1);
  slotOfKey.forEach((slot, index) => (keys[index + 1] = newKey.get(slot)!));
  const cells = chart.cells.map((key) => keys[key] ?? 0);
  return { ...chart, cells, colors: merged.map((slot) => slot.color) };
}
