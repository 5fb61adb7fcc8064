// How the chart row and the chart panel sum the chart up.
import type { EditorCore } from "../core/core";
import { finishedSizeText } from "../chart/measures";
import { cellsNoun } from "../helpers";

export interface ChartSummary {
  /** The craft's short name. */
  readonly craft: string;
  /** "{cols} × {rows} {cellsPlural}". */
  readonly size: string;
  /** "about … × … in", when the gauge or fabric gives a cell size. */
  readonly finished: string | null;
  /** The chart row's accessible name. */
  readonly label: string;
}

export function chartSummary(core: EditorCore): ChartSummary {
  const t = core.t;
  const p = core.pattern;
  const { cols, rows } = p.grid;
  const craft = t(`craft.${p.craft}.short`);
  const size = t("chart.size", { cols, rows, cellsPlural: cellsNoun(t, p.craft) });
  const finished = finishedSizeText(t, p, cols, rows);
  const tail = finished ? ` · ${finished}` : "";
  return { craft, size, finished, label: t("chart.row.label", { summary: `${craft} · ${size}${tail}` }) };
}
