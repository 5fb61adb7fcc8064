// Enabled rules and disabled reasons of the application commands, read from
// the documents manager at the moment they are asked.
import type { Craft } from "../../base/vocabulary";
import type { AppDocuments } from "./types";

export const REASON = {
  noChart: "shell.disabled.noChart",
  readOnly: "cp.disabled.readOnly",
  tracking: "cp.disabled.tracking",
  nothingToRevert: "shell.disabled.nothingToRevert",
  fixedCell: "gauge.disabled.craft",
  noClosedTab: "shell.disabled.noClosedTab",
  singleTab: "shell.disabled.singleTab",
  revealUnavailable: "shell.disabled.revealUnavailable",
  saveFirst: "shell.disabled.saveFirst",
} as const;

/** A rule: the reason key while the command may not run, null while it may. */
export type Rule = () => string | null;

/** Crafts whose cell is a fixed size: there is no gauge to measure. */
const FIXED_CELL: ReadonlySet<Craft> = new Set<Craft>([
  "crossStitch",
  "grannyPixel",
  "diamondPainting",
  "beadLoom",
  "beadPeyote",
  "beadBrick",
]);

export const craftHasGauge = (craft: Craft): boolean => !FIXED_CELL.has(craft);

/** Read-only reasons that also forbid writing the chart under another name. */
const NO_SAVE_AS = new Set(["newerVersion", "incompleteFile"]);

/** The rules over the open tabs, each answering a reason key or null. */
export function chartRules(documents: AppDocuments) {
  const loaded = () => {
    const chart = documents.activeChart;
    return chart?.doc ? chart : null;
  };
  /** A rule over the loaded active chart; without one, "Open a chart first". */
  const withChart =
    (check: (chart: NonNullable<ReturnType<typeof loaded>>) => string | null): Rule =>
    () => {
      const chart = loaded();
      return chart ? check(chart) : REASON.noChart;
    };
  return {
    hasChart: withChart(() => null),
    saveAs: withChart((chart) => (chart.readOnly && NO_SAVE_AS.has(chart.readOnly) ? REASON.readOnly : null)),
    editable: withChart((chart) => (chart.readOnly ? REASON.readOnly : null)),
    untracked: withChart((chart) => (chart.trackingLocked ? REASON.tracking : null)),
    gauge: withChart((chart) => {
      if (chart.trackingLocked) return REASON.tracking;
      return chart.doc && craftHasGauge(chart.doc.pattern.craft) ? null : REASON.fixedCell;
    }),
    showInFolder: (reveal: unknown): Rule =>
      withChart((chart) => {
        if (!chart.path) return REASON.saveFirst;
        return reveal ? null : REASON.revealUnavailable;
      }),
    revert: (() => {
      const chart = loaded();
      if (chart?.readOnly) return REASON.readOnly;
      if (chart?.trackingLocked) return REASON.tracking;
      return chart?.canRevert ? null : REASON.nothingToRevert;
    }) satisfies Rule,
    canReopen: (() => (documents.canReopen ? null : REASON.noClosedTab)) satisfies Rule,
    severalTabs: (() => (documents.getSnapshot().tabs.length > 1 ? null : REASON.singleTab)) satisfies Rule,
  };
}

/** The first reason of several rules, in order; null when all pass. */
export const firstReason = (...rules: readonly Rule[]): string | null => {
  for (const rule of rules) {
    const reason = rule();
    if (reason !== null) return reason;
  }
  return null;
};
