import type { Gauge, Pattern, Units } from "../../document";

const PATTERN_MAKER_KEY = "marrowlace.patternMaker";

/** The gauge as the piece is worked: a garment piece charted as worn in a sideways band swaps stitches and rows. */
export function effectiveGauge(pattern: Pattern): Gauge | null {
  const gauge = pattern.gauge;
  if (!gauge) return null;
  const record = pattern.extensions[PATTERN_MAKER_KEY] as
    | { chartOrientation?: unknown; constructionDirection?: { kind?: unknown } }
    | undefined;
  const sideways = record?.chartOrientation === "asWorn" && record.constructionDirection?.kind === "sidewaysBand";
  return sideways ? { ...gauge, stitchesPer4in: gauge.rowsPer4in, rowsPer4in: gauge.stitchesPer4in } : gauge;
}

export interface FinishedSize {
  readonly width: number;
  readonly height: number;
  readonly unit: "in" | "cm";
}

/**
 * The chart's finished size, rounded to whole inches or centimetres: cross
 * stitch by its fabric count, every other craft by its gauge. Null when the
 * chart has neither (or a count or gauge of zero).
 */
export function finishedSize(pattern: Pattern, units: Units): FinishedSize | null {
  const { cols, rows } = pattern.grid;
  let inches: readonly [number, number] | null = null;
  if (pattern.craft === "crossStitch") {
    const count = pattern.fabric?.count;
    if (count && count > 0) inches = [cols / count, rows / count];
  } else {
    const g = effectiveGauge(pattern);
    if (g && g.stitchesPer4in > 0 && g.rowsPer4in > 0) {
      inches = [(cols * g.cellStitches * 4) / g.stitchesPer4in, (rows * g.cellRows * 4) / g.rowsPer4in];
    }
  }
  if (!inches) return null;
  const factor = units === "metric" ? 2.54 : 1;
  return {
    width: Math.round(inches[0] * factor),
    height: Math.round(inches[1] * factor),
    unit: units === "metric" ? "cm" : "in",
  };
}
