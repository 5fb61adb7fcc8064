import type * as ChartCode from "./chart-code";

let loading: Promise<typeof ChartCode> | null = null;
let loaded: typeof ChartCode | null = null;

/**
 * Loads the chart documents' code (`chart-code.ts`), once: every path that
 * makes a chart tab's documents waits for it first, and the start screen
 * asks for it once it is drawn.
 */
export function loadChartCode(): Promise<typeof ChartCode> {
  return (loading ??= import("./chart-code").then(
    (code) => (loaded = code),
    (error: unknown) => {
      // A load that failed is tried again by the next chart.
      loading = null;
      throw error;
    },
  ));
}

/**
 * The loaded chart documents' code, for the steps that cannot wait: those
 * that run on a tab which already has documents, which it got only after
 * `loadChartCode`.
 */
export function loadedChartCode(): typeof ChartCode {
  if (!loaded) throw new Error("The chart documents' code is used before it was loaded");
  return loaded;
}
