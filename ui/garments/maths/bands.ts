// Bands worked sideways: how they join the garment edge, and their stripes.
import { distributeEvenly, round3 } from "./rounding";

/** How a sideways band meets the edge it is joined to: one join every second row, advancing along the edge. */
export interface BandJoin {
  readonly edgeStitches: number;
  readonly ribRows: number;
  readonly rowPairs: number;
  /** How many joins advance 1, 2, or 3 and more edge stitches. */
  readonly advance1: number;
  readonly advance2: number;
  readonly advance3plus: number;
  /** Edge stitches per row pair, to 3 decimals. */
  readonly ratio: number;
}

export function bandJoin(edgeStitches: number, ribRows: number): BandJoin {
  const rowPairs = Math.floor(ribRows / 2);
  const advances = distributeEvenly(edgeStitches, rowPairs);
  return {
    edgeStitches,
    ribRows,
    rowPairs,
    advance1: advances.filter((a) => a === 1).length,
    advance2: advances.filter((a) => a === 2).length,
    advance3plus: advances.filter((a) => a >= 3).length,
    ratio: round3(edgeStitches / Math.max(rowPairs, 1)),
  };
}

/**
 * The colour section of each stitch across a band's height: the stripe order's letter for that stitch,
 * `padWith` past the order's end, "MC" throughout for a plain band; then "MC" is the band's own section,
 * "A" the first stripe and anything else the second.
 */
export function stripeSections(
  count: number,
  mainSection: string,
  order: readonly string[],
  padWith: string,
  plain: boolean,
): string[] {
  return Array.from({ length: count }, (_, i) => {
    const letter = plain ? "MC" : i < order.length ? order[i] : padWith;
    return letter === "MC" ? mainSection : letter === "A" ? "stripeA" : "stripeB";
  });
}
