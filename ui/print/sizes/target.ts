// A finished size turned into the stitch count of a chart of that size.
import { ChartLimits, isCraft, stitchGauge, type Pattern } from "../../document";
import { CM_PER_INCH, gridForSize } from "../../yarn";

/** The fabric count of a cross-stitch chart that names none. */
const DEFAULT_FABRIC_COUNT = 14;

export interface FinishedSizeWanted {
  readonly width: number;
  readonly length: number;
  readonly unit: "in" | "cm";
}

export interface TargetGrid {
  readonly cols: number;
  readonly rows: number;
  /** What the count came from: the fabric's count, the chart's gauge, or the craft's typical gauge. */
  readonly basis: "fabric" | "gauge" | "typical";
  /** A side came out above the chart limit and was cut to it. */
  readonly clamped: boolean;
}

/** The craft's typical gauge (graphghan and tapestry by the stitch their rows are worked in); none for a craft this program does not know. */
function typicalGauge(chart: Pattern) {
  if (!isCraft(chart.craft)) return undefined;
  return stitchGauge(chart.craft, chart.instructions.rowStitch === "hdc" ? "hdc" : "sc");
}

/**
 * The columns and rows that make a finished `width` × `length`: cross stitch
 * by its fabric count (14 when it names none), every other craft by the
 * chart's gauge, else its craft's typical gauge. Each side is at least 1 and
 * at most the chart limit, `clamped` telling that it was cut. A size that
 * is not above 0, and a chart with neither gauge, are refused with a range
 * error.
 */
export function targetGridForSize(chart: Pattern, size: FinishedSizeWanted): TargetGrid {
  if (!(size.width > 0 && size.length > 0 && Number.isFinite(size.width) && Number.isFinite(size.length)))
    throw new RangeError("A finished size must be a number above 0");
  if (chart.craft === "crossStitch") {
    const inches = (side: number) => (size.unit === "cm" ? side / CM_PER_INCH : side);
    const count = chart.fabric && chart.fabric.count > 0 ? chart.fabric.count : DEFAULT_FABRIC_COUNT;
    const cols = Math.max(1, Math.round(inches(size.width) * count));
    const rows = Math.max(1, Math.round(inches(size.length) * count));
    return {
      cols: Math.min(cols, ChartLimits.maxCols),
      rows: Math.min(rows, ChartLimits.maxRows),
      basis: "fabric",
      clamped: cols > ChartLimits.maxCols || rows > ChartLimits.maxRows,
    };
  }
  const gauge = chart.gauge ?? typicalGauge(chart);
  if (!gauge) throw new RangeError(`No gauge for craft ${chart.craft}`);
  const { cols, rows, clamped } = gridForSize(size, gauge);
  return { cols, rows, basis: chart.gauge ? "gauge" : "typical", clamped };
}
