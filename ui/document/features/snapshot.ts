import type { Pattern } from "../pattern/types";
import {
  BACKSTITCH_KEY,
  FRACTIONAL_KEY,
  LAYERS_KEY,
  LETTERING_KEY,
  LETTERING_RECORDS_KEY,
  NO_STITCH_KEY,
} from "./keys";

/** The records whose content is laid out on the grid, so a grid restructure must move them. */
export const CHART_SHAPED_KEYS = [
  FRACTIONAL_KEY,
  BACKSTITCH_KEY,
  LETTERING_KEY,
  LAYERS_KEY,
  LETTERING_RECORDS_KEY,
  NO_STITCH_KEY,
] as const;

/** The values (live view or stored form; undefined = absent) of the chart-shaped records. */
export type FeatureSnapshot = Readonly<Record<(typeof CHART_SHAPED_KEYS)[number], unknown>>;

/** The current values themselves, not copies, so restoring puts back the very same values. */
export function featureSnapshot(pattern: Pattern): FeatureSnapshot {
  const { extensions } = pattern;
  const out: Record<string, unknown> = {};
  for (const key of CHART_SHAPED_KEYS)
    out[key] = Object.prototype.hasOwnProperty.call(extensions, key) ? extensions[key] : undefined;
  return out as FeatureSnapshot;
}

/** Puts exactly the snapshot's values back, deleting the keys that were absent. */
export function restoreFeatures(pattern: Pattern, snapshot: FeatureSnapshot): void {
  const { extensions } = pattern;
  for (const key of CHART_SHAPED_KEYS) {
    const value = snapshot[key];
    if (value === undefined) delete extensions[key];
    else extensions[key] = value;
  }
}

export function isFeatureSnapshotEmpty(snapshot: FeatureSnapshot): boolean {
  return CHART_SHAPED_KEYS.every((key) => snapshot[key] === undefined);
}
