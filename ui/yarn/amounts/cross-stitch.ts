// Thread for cross stitch: full crosses, fractional stitches and backstitch,
// each colour with its own strand count.
import type { BackstitchLines, FractionalStitches, Pattern } from "../../document";
import { countCells } from "./cells";
import { type YardageEstimate, type YardageRow, totalsOf, yardageRow } from "./estimate";
import { chartWastePercent, isAboveZero } from "./numbers";

/** The reference the floss figures scale from: 8.7 yards of six-strand floss make 800 crosses on 14-count in 2 strands. */
export const FLOSS_REFERENCE = Object.freeze({ count: 14, strands: 2, yardsPerSkein: 8.7, crossesPerSkein: 800 });

/** Yards of floss for one full cross on fabric of `count` stitches per inch in `strands` strands. */
export function flossYardsPerCell(count: number, strands: number): number {
  if (!isAboveZero(count) || !isAboveZero(strands)) {
    throw new RangeError("flossYardsPerCell: fabric count and strands must both be > 0.");
  }
  const { count: refCount, strands: refStrands, yardsPerSkein, crossesPerSkein } = FLOSS_REFERENCE;
  return (yardsPerSkein / crossesPerSkein) * (refCount / count) * (strands / refStrands);
}

export interface CrossStitchYardage extends YardageEstimate {
  /** Colours whose strand count is not a positive whole number: they get no row. */
  readonly invalidStrandKeys: readonly number[];
}

export interface StitchRecords {
  readonly fractional: FractionalStitches;
  readonly backstitch: BackstitchLines;
}

/**
 * Thread per colour. A quarter stitch is a quarter of a cross and a half
 * two quarters; a backstitch line takes three times its length of thread,
 * in as many of the floss's six strands as the colour is stitched with.
 * Keys only the fractional or backstitch records use get their amount too,
 * in 2 strands unless the palette says otherwise. With a swatch figure
 * above 0 a cross costs that figure (in 2 strands), else the floss figure
 * of the fabric count.
 */
export function crossStitchYardage(
  pattern: Pick<Pattern, "cells" | "palette" | "fabric" | "gauge">,
  records: StitchRecords,
  swatchYardsPerCell?: number,
): CrossStitchYardage {
  const cells = countCells(pattern.cells);
  const slots = records.fractional.slotCounts();
  const lengths = new Float64Array(65536);
  for (const line of records.backstitch.lines()) {
    const dx = line.x1 - line.x0;
    const dy = line.y1 - line.y0;
    // Half-cell units: half the length is the length in cells.
    lengths[line.key] += Math.sqrt(dx * dx + dy * dy) / 2;
  }

  const fabricCount = pattern.fabric?.count;
  const count = isAboveZero(fabricCount) ? fabricCount : FLOSS_REFERENCE.count;
  const wastePercent = chartWastePercent(pattern.gauge);
  const swatch = isAboveZero(swatchYardsPerCell) ? swatchYardsPerCell : undefined;
  const yarnOf = new Map(pattern.palette.map((entry) => [entry.key as number, entry.yarn]));

  const perColor: YardageRow[] = [];
  const invalidStrandKeys: number[] = [];
  for (let key = 1; key < 65536; key++) {
    const quarters = slots.quarters[key] + 2 * slots.halves[key];
    if (cells[key] === 0 && quarters === 0 && lengths[key] === 0) continue;
    const yarn = yarnOf.get(key);
    const strands = yarn?.strands === undefined ? FLOSS_REFERENCE.strands : yarn.strands;
    if (!(Number.isInteger(strands) && strands > 0)) {
      invalidStrandKeys.push(key);
      continue;
    }
    const perCell = swatch === undefined ? flossYardsPerCell(count, strands) : (swatch * strands) / 2;
    const backstitch = (((lengths[key] / count) * 3) / 36) * (strands / 6);
    const yards = ((cells[key] + quarters / 4) * perCell + backstitch) * (1 + wastePercent / 100);
    const yardsPerSkein = isAboveZero(yarn?.yardsPerSkein) ? yarn.yardsPerSkein : undefined;
    perColor.push(yardageRow(key, cells[key], yards, yardsPerSkein, undefined));
  }
  return {
    perColor,
    ...totalsOf(perColor),
    yardsPerCell: swatch ?? flossYardsPerCell(count, FLOSS_REFERENCE.strands),
    wastePercent,
    invalidStrandKeys,
  };
}
