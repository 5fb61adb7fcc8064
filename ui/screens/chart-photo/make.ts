// Making the chart: a checked read becomes a new chart tab whose first
// history step brings the chart in, so Undo leaves the blank chart.
import { createPattern, featureSnapshot, importChartCommand } from "../../document";
import type { AppCore } from "../../shell/core";
import { chartOf, type WorkingCopy } from "./model";

/** The feature record a chart made here carries. */
export const BROUGHT_IN_KEY = "marrowlace.broughtIn";

export type MakeCore = Pick<AppCore, "t" | "settings" | "documents" | "log">;

/** The chart's title: the file name without its extension, or the fallback when that leaves nothing. */
export function chartTitle(fileName: string, fallback: string): string {
  const dot = fileName.lastIndexOf(".");
  return (dot > 0 ? fileName.slice(0, dot) : fileName).trim() || fallback;
}

/**
 * Opens the chart in the start tab's place with its "brought in" notice.
 * Answers whether a tab was made; a refusal leaves the screen as it was.
 */
export async function makeBroughtInChart(
  core: MakeCore,
  tabId: string,
  copy: WorkingCopy,
  now = new Date(),
): Promise<boolean> {
  const { cols, rows } = copy.result.grid;
  const { palette, cells } = chartOf(copy);
  const title = chartTitle(copy.source.name, core.t("chartPhoto.untitled"));
  const blank = createPattern({
    craft: copy.craft,
    cols,
    rows,
    title,
    units: core.settings.get().editor.units,
    now,
  });
  const pattern = {
    ...blank,
    extensions: {
      ...blank.extensions,
      [BROUGHT_IN_KEY]: { version: 1, from: copy.source.kind, at: now.toISOString() },
    },
  };
  const initialCommand = importChartCommand(
    { cols, rows, cells, palette, fabric: pattern.fabric, layers: featureSnapshot(pattern) },
    core.t("history.chartPhoto"),
  );
  core.settings.update((s) => (s.lastCraft === copy.craft ? s : { ...s, lastCraft: copy.craft }));
  const made = await core.documents.createChart({ pattern, baseName: title, initialCommand }, tabId);
  if (made === null) return false;
  core.documents.setNotice(made, {
    kind: "broughtIn",
    from: copy.source.kind,
    fileName: copy.source.name,
    cols,
    rows,
    colors: palette.length,
    checked: copy.checked.size,
    craft: copy.craft,
  });
  core.log.info("chartPhoto.chart", { from: copy.source.kind, cols, rows, colors: palette.length });
  return true;
}
