// A poncho's finished measurements, to 1/1000 in: the two panels' neck,
// shoulders, widths and drops, or the circle's neck, band, radius and rise.
import { round3 } from "../../maths";
import type { MeasurementLetter } from "../../sizes";
import type { PonchoGeometry } from "./geometry";
import type { CheckedPonchoInputs } from "./inputs";
import { PONCHO_TABLE } from "./table";

export const TWO_RECTANGLE_LETTERS: Readonly<Record<string, MeasurementLetter>> = Object.freeze({
  A: "neckWidth",
  B: "frontNeckDepth",
  C: "backNeckDepth",
  D: "shoulderWidth",
  E: "panelWidth",
  F: "backDrop",
  G: "frontDrop",
  H: "panelLength",
  J: "shoulderOverhang",
  K: "neckEdgeLength",
});

export const CIRCULAR_LETTERS: Readonly<Record<string, MeasurementLetter>> = Object.freeze({
  A: "neckCircumference",
  B: "neckDiameter",
  C: "neckbandHeight",
  D: "drop",
  E: "outerRadius",
  F: "diameter",
  G: "hemCircumference",
  H: "sideRise",
});

const rounded = (values: Record<string, number>) =>
  Object.fromEntries(Object.entries(values).map(([key, value]) => [key, round3(value)]));

/** The lettered finished measurements of a drafted poncho. */
export function ponchoFinished(inputs: CheckedPonchoInputs, g: PonchoGeometry): Record<string, number> {
  const { spi, rpi } = inputs;
  if (g.circle) {
    const c = g.circle;
    const hem = c.counts[c.counts.length - 1];
    const band = PONCHO_TABLE.bandGauge.stitchesPer4in / 4;
    return rounded({
      A: c.neck,
      B: c.neck / Math.PI,
      C: inputs.neckBand ? c.bandStitches / band : 0,
      D: c.rounds / rpi,
      E: c.outerRadius,
      F: 2 * c.outerRadius,
      G: hem / spi,
      H: c.sideRise,
    });
  }
  const { width, rows } = g.panels!;
  // A drafted poncho has its notch: validation refuses panels without one.
  const notch = g.panels!.notch!;
  return rounded({
    A: notch.gap / spi,
    B: notch.frontRows / rpi,
    C: notch.backRows / rpi,
    D: notch.shoulder / spi,
    E: width / spi,
    F: (rows - notch.backRows) / rpi,
    G: (rows - notch.frontRows) / rpi,
    H: rows / rpi,
    J: (width / spi - inputs.measurements.crossBack) / 2,
    K: notch.neckEdge,
  });
}
