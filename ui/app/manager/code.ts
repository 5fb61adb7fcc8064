import type * as ChartCode from "./chart-code";
import { loadOnce } from "../../base/load-once";

const chartCode = loadOnce(() => import("./chart-code"));

/**
 * Loads the chart documents' code (`chart-code.ts`), once: every path that
 * makes a chart tab's documents waits for it first, and the start screen
 * asks for it once it is drawn. A load that failed is tried again by the
 * next chart.
 */
export const loadChartCode: () => Promise<typeof ChartCode> = chartCode.load;

/**
 * The loaded chart documents' code, for the steps that cannot wait: those
 * that run on a tab which already has documents, which it got only after
 * `loadChartCode`.
 */
export function loadedChartCode(): typeof ChartCode {
  const code = chartCode.current;
  if (!code) throw new Error("The chart documents' code is used before it was loaded");
  return code;
}
