// Giving a key row a yarn: the shades a search finds in the yarn library and
// what picking one sets on the row.
import type { Rgb } from "../../base/vocabulary";
import type { YarnLibrary, YarnLine, YarnShade } from "../../document/yarn-library";
import type { PickedYarn } from "./model";

/** A search shows at most this many shades. */
export const SHADE_RESULTS = 30;

/** The colour of a picked shade the library has no colour for. */
export const NO_SHADE_COLOR: Rgb = { r: 200, g: 200, b: 200 };

export interface ShadeHit {
  readonly line: YarnLine;
  readonly shade: YarnShade;
}

/** Shades whose name or code holds the trimmed query, in any case, in library order; the first 30. */
export function findShades(library: YarnLibrary, query: string): ShadeHit[] {
  const wanted = query.trim().toLowerCase();
  const hits: ShadeHit[] = [];
  for (const line of library.lines)
    for (const shade of line.shades) {
      if (!shade.name.toLowerCase().includes(wanted) && !shade.code.toLowerCase().includes(wanted)) continue;
      hits.push({ line, shade });
      if (hits.length === SHADE_RESULTS) return hits;
    }
  return hits;
}

/** A picked shade as the row's yarn, named "name code · line". */
export const pickedYarn = ({ line, shade }: ShadeHit): PickedYarn => ({
  lineId: line.id,
  shadeId: shade.code,
  name: `${shade.name} ${shade.code} · ${line.fullName}`,
  rgb: shade.rgb ?? NO_SHADE_COLOR,
});
