import { asWornGauge, finishedInches, type Pattern, type Units } from "../../document";

export interface FinishedSize {
  readonly width: number;
  readonly height: number;
  readonly unit: "in" | "cm";
}

/**
 * The chart's finished size, rounded to whole inches or centimetres: cross
 * stitch by its fabric count, every other craft by its gauge (a garment
 * band drawn as worn by the gauge turned with it). Null when the chart has
 * neither (or a count or gauge of zero).
 */
export function finishedSize(pattern: Pattern, units: Units): FinishedSize | null {
  const { cols, rows } = pattern.grid;
  let inches: readonly [number, number] | null = null;
  if (pattern.craft === "crossStitch") {
    const count = pattern.fabric?.count;
    if (count && count > 0) inches = [cols / count, rows / count];
  } else {
    const g = asWornGauge(pattern);
    if (g && g.stitchesPer4in > 0 && g.rowsPer4in > 0) {
      const { widthIn, heightIn } = finishedInches(cols, rows, g);
      inches = [widthIn, heightIn];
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
