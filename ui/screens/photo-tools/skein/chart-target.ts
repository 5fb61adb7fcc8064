// The palette colour a skein is matched to, and setting it: one undoable
// palette update of the active chart.
import type { ChartTab } from "../../../app/manager";
import type { Rgb } from "../../../base/vocabulary";
import { updatePaletteEntry, withLabel, type PaletteEntry, type PaletteKey, type YarnInfo } from "../../../document";

/** The active chart as far as the skein dialog reads it. */
export type SkeinChart = Pick<ChartTab, "doc" | "readOnly" | "trackingLocked">;

export interface ChartTarget {
  /** A chart is open. */
  readonly hasChart: boolean;
  /** It is open, not read-only and not locked for progress tracking. */
  readonly canChange: boolean;
  /** The palette entry the dialog was opened for, when the chart has it. */
  readonly entry: PaletteEntry | null;
}

export function chartTarget(chart: SkeinChart | undefined, paletteKey: number | null): ChartTarget {
  const doc = chart?.doc ?? null;
  const entry = doc && paletteKey !== null ? (doc.pattern.palette.find((e) => e.key === paletteKey) ?? null) : null;
  return {
    hasChart: doc !== null,
    canChange: doc !== null && !chart!.readOnly && !chart!.trackingLocked,
    entry,
  };
}

/**
 * The yarn record kept when a colour is matched to a skein: without its
 * library line, since the colour is no longer that library shade; no record
 * when nothing else is left of it.
 */
export function yarnAfterMatch(yarn: YarnInfo | undefined): YarnInfo | undefined {
  if (yarn?.lineId === undefined) return yarn;
  const { lineId: _line, ...rest } = yarn;
  return Object.keys(rest).length > 0 ? rest : undefined;
}

/** Sets the entry to the skein's colour as one undo step under `label`; whether the chart changed. */
export function setEntryColor(chart: SkeinChart, entry: PaletteEntry, rgb: Rgb, label: string): boolean {
  const doc = chart.doc;
  if (!doc) return false;
  const patch = entry.yarn?.lineId === undefined ? { rgb } : { rgb, yarn: yarnAfterMatch(entry.yarn) };
  return doc.execute(withLabel(updatePaletteEntry(entry.key as PaletteKey, patch), label));
}
