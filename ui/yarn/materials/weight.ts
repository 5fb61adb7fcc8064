// A chart's yarn weight: the weight most of its cells are worked in, else the
// weight its gauge was made for.
import type { Craft } from "../../base/vocabulary";
import { defaultGaugeByCraft, isBeadOrDrillCraft, isKnitCraft, type Gauge, type Pattern } from "../../document";
import { YARN_WEIGHTS } from "../../photo/project";
import { countCells } from "../amounts/cells";

/** How near a gauge must be to a weight's gauge to be made for it. */
const GAUGE_MATCH = 1e-6;

/**
 * The gauge a new chart of the craft in a yarn weight starts with: the
 * craft's own, with stitches and rows scaled by the weight's factor
 * (knitting's for the knitted crafts, crochet's for the rest).
 */
export function weightGauge(craft: Craft, weight: number): Gauge | undefined {
  const base = defaultGaugeByCraft(craft);
  const row = YARN_WEIGHTS.find((w) => w.weight === weight);
  if (!base || !row || isBeadOrDrillCraft(craft)) return base;
  const factor = isKnitCraft(craft) ? row.knitFactor : row.crochetFactor;
  return { ...base, stitchesPer4in: base.stitchesPer4in * factor, rowsPer4in: base.rowsPer4in * factor };
}

const near = (a: number, b: number) => Math.abs(a - b) <= GAUGE_MATCH;

/**
 * The weight carrying the most cells over the palette (the first such
 * weight by palette order on a tie); without any, the weight whose new-chart
 * gauge the chart's gauge is. None for cross stitch and the bead and drill
 * crafts.
 */
export function chartWeight(pattern: Pattern, cells: Uint32Array = countCells(pattern.cells)): string | undefined {
  const craft = pattern.craft;
  if (craft === "crossStitch" || isBeadOrDrillCraft(craft)) return undefined;
  const byWeight = new Map<string, number>();
  for (const entry of pattern.palette) {
    const weight = entry.yarn?.weight?.trim();
    if (entry.key === 0 || !weight) continue;
    byWeight.set(weight, (byWeight.get(weight) ?? 0) + cells[entry.key]);
  }
  let best: string | undefined;
  for (const [weight, count] of byWeight) if (best === undefined || count > byWeight.get(best)!) best = weight;
  if (best !== undefined) return best;
  const gauge = pattern.gauge;
  if (!gauge) return undefined;
  const match = YARN_WEIGHTS.find(({ weight }) => {
    const made = weightGauge(craft, weight);
    return made && near(made.stitchesPer4in, gauge.stitchesPer4in) && near(made.rowsPer4in, gauge.rowsPer4in);
  });
  return match === undefined ? undefined : String(match.weight);
}
