// The print settings the dialog edits: read from the chart as it opens and
// after every change of the chart, shown with the package that the chart's
// written rows allow, and stored back only when the user changed them.
import { useMemo, useRef, useState } from "react";
import { deepEqual, printSettingsFor, savePrintSettings, type PrintSettings } from "../../print";
import type { ChartDocument } from "../../document";
import { presetOf, SECTION_PRESETS } from "./choices";

/**
 * The settings as the dialog shows them when the chart's written rows
 * cannot be had: a package that needs them becomes the graph package while
 * the pages carry making essentials; other sections just lose the rows.
 * Cross stitch always prints its chart.
 */
export function withRowsAvailable(
  settings: PrintSettings,
  craft: ChartDocument["pattern"]["craft"],
  rowsUnavailable: boolean,
): PrintSettings {
  const { sections } = settings;
  const chart = craft === "crossStitch" || sections.chart;
  if (!rowsUnavailable || !sections.instructions)
    return chart === sections.chart ? settings : { ...settings, sections: { ...sections, chart } };
  const essentials = settings.fillChartPages !== undefined || settings.includeMakingEssentials === true;
  if (essentials && presetOf(sections) !== "custom") return { ...settings, sections: { ...SECTION_PRESETS.graph } };
  return { ...settings, sections: { ...sections, chart, instructions: false } };
}

export interface DialogSettings {
  /** Null until the chart's rows say which packages can be had. */
  readonly settings: PrintSettings | null;
  /** A change the user made. */
  readonly change: (settings: PrintSettings) => void;
  /** Stores the settings in the chart as one undo step when the user changed them from what the dialog opened with. */
  readonly store: () => void;
}

/**
 * The settings of the dialog's chart. `revision` is the chart's: the stored
 * settings are read again after every change of the chart. Until the user
 * changes something, what the dialog shows is its baseline, so closing
 * stores nothing, even after the written rows ruled out a package.
 */
export function useDialogSettings(
  doc: ChartDocument,
  revision: number,
  locale: string,
  rowsUnavailable: boolean | null,
  historyLabel: string,
): DialogSettings {
  const opening = useMemo(
    () =>
      rowsUnavailable === null
        ? null
        : withRowsAvailable(printSettingsFor(doc, locale), doc.pattern.craft, rowsUnavailable),
    [doc, revision, locale, rowsUnavailable], // eslint-disable-line react-hooks/exhaustive-deps
  );
  const [chosen, setChosen] = useState<PrintSettings | null>(null);
  const baseline = useRef<PrintSettings | null>(null);
  const { craft } = doc.pattern;
  const settings = useMemo(
    () => (chosen === null || rowsUnavailable === null ? opening : withRowsAvailable(chosen, craft, rowsUnavailable)),
    [chosen, opening, craft, rowsUnavailable],
  );
  return {
    settings,
    change: (next) => {
      baseline.current ??= settings;
      setChosen(next);
    },
    store: () => {
      const from = baseline.current;
      if (!settings || !from || deepEqual(settings, from)) return;
      savePrintSettings(doc, settings, locale, historyLabel);
      baseline.current = settings;
    },
  };
}
