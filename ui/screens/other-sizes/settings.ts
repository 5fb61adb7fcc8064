// The remote `multiSize` settings and the blanket sizes the dialog offers.
import { ChartLimits } from "../../document";
import { blanketSizePresets } from "../../templates";
import type { Translate } from "../../shell/text";
import type { SizeChoice } from "./compute";

export interface MultiSizeSettings {
  readonly presetIds: readonly string[];
  /** The widest chart the dialog makes; never past the chart limit. */
  readonly maxCols: number;
  readonly maxRows: number;
  readonly detailWarnShare: number;
}

const DEFAULTS: MultiSizeSettings = {
  presetIds: ["baby", "throw", "twin", "queen"],
  maxCols: 1000,
  maxRows: 1000,
  detailWarnShare: 0.02,
};

/** A number within `low` … `high`, else none. */
function within(value: unknown, low: number, high: number): number | undefined {
  return typeof value === "number" && Number.isFinite(value) && value >= low && value <= high ? value : undefined;
}

/**
 * The group as the dialog uses it: each value outside its rule takes its
 * default. The remote limits may reach 5,000, but no chart may pass the
 * chart limit, so a larger one is read as that limit.
 */
export function readMultiSizeSettings(group: unknown): MultiSizeSettings {
  const raw = (typeof group === "object" && group !== null ? group : {}) as Record<string, unknown>;
  const ids = raw.presetIds;
  const side = (value: unknown, fallback: number, limit: number) =>
    Math.min(limit, Math.round(within(value, 50, 5000) ?? fallback));
  const percent = within(raw.detailWarnPercent, 0, 100);
  return {
    presetIds: Array.isArray(ids) && ids.every((id) => typeof id === "string") ? (ids as string[]) : DEFAULTS.presetIds,
    maxCols: side(raw.maxCols, DEFAULTS.maxCols, ChartLimits.maxCols),
    maxRows: side(raw.maxRows, DEFAULTS.maxRows, ChartLimits.maxRows),
    detailWarnShare: percent === undefined ? DEFAULTS.detailWarnShare : percent / 100,
  };
}

/** The blanket sizes of the chart templates, chosen and ordered by the preset ids. */
export function multiSizePresets(presetIds: readonly string[]): SizeChoice[] {
  return blanketSizePresets(presetIds).map(({ id, label, width, length, unit }) => ({
    id,
    label,
    size: { width, length, unit },
  }));
}

const NAMED = new Set(["lovey", "baby", "stroller", "crib", "lapghan", "throw", "twin", "full", "queen", "king"]);

/** The name a preset is shown by: the catalogue's for the known blankets, else its template label. */
export function presetName(choice: SizeChoice, t: Translate): string {
  return NAMED.has(choice.id) ? t(`sizes.name.${choice.id}`) : choice.label;
}
