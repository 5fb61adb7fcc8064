// What the chart measures when worked: the finished size, one cell's size
// and the gauge, in the chart's units, as the chart settings word them.
import { asWornGauge, type Pattern } from "../../document";
import { physicalCellSize } from "../../render";
import type { Translate } from "../helpers";

const CM_PER_IN = 2.54;

type Measured = Pick<Pattern, "craft" | "gauge" | "fabric" | "units" | "extensions">;

/** One cell's size as the chart is worked: a garment band drawn as worn measures by its gauge turned with it. */
const cellOf = (chart: Measured) => physicalCellSize({ ...chart, gauge: asWornGauge(chart) });

function inUnits(chart: Measured, inches: number): number {
  return chart.units === "metric" ? inches * CM_PER_IN : inches;
}

const unitOf = (chart: Measured): string => (chart.units === "metric" ? "cm" : "in");

/** "about {width} × {height} {unit}" for `cols` × `rows` cells, in whole units; null when neither gauge nor fabric gives a cell size. */
export function finishedSizeText(t: Translate, chart: Measured, cols: number, rows: number): string | null {
  const cell = cellOf(chart);
  if (!cell) return null;
  const whole = (n: number) => Math.round(n).toLocaleString();
  return t("chart.finishedSize", {
    width: whole(inUnits(chart, cols * cell.widthIn)),
    height: whole(inUnits(chart, rows * cell.heightIn)),
    unit: unitOf(chart),
  });
}

/** One cell's size, "{width} × {height} {unit}" with two decimals; null when unknown. */
export function cellSizeText(t: Translate, chart: Measured): string | null {
  const cell = cellOf(chart);
  if (!cell) return null;
  const two = (n: number) => n.toLocaleString(undefined, { minimumFractionDigits: 2, maximumFractionDigits: 2 });
  return t("chart.cellSize", {
    width: two(inUnits(chart, cell.widthIn)),
    height: two(inUnits(chart, cell.heightIn)),
    unit: unitOf(chart),
  });
}

/** The gauge, "{sts} sts × {rows} rows per 4 in" (per 10 cm on metric charts), in whole numbers; null without one. */
export function gaugeText(t: Translate, chart: Measured): string | null {
  const g = chart.gauge;
  if (!g) return null;
  const metric = chart.units === "metric";
  const scale = metric ? 10 / 10.16 : 1;
  return t("chart.gauge", {
    sts: Math.round(g.stitchesPer4in * scale),
    rows: Math.round(g.rowsPer4in * scale),
    per: metric ? "10 cm" : "4 in",
  });
}
