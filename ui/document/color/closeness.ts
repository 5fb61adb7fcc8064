/** Closeness bands of yarn matching, as deltaE2000 values. */
export interface YarnCloseness {
  readonly veryClose: number;
  readonly close: number;
}

export type ClosenessLabel = "veryClose" | "close" | "notClose";

export const DEFAULT_CLOSENESS: YarnCloseness = { veryClose: 6, close: 12 };

export function closenessLabel(deltaE: number, closeness: YarnCloseness = DEFAULT_CLOSENESS): ClosenessLabel {
  if (deltaE <= closeness.veryClose) return "veryClose";
  if (deltaE <= closeness.close) return "close";
  return "notClose";
}

function bandValue(value: unknown, fallback: number): number {
  return typeof value === "number" && Number.isFinite(value) && value >= 0 && value <= 100 ? value : fallback;
}

/** Repairs loose settings: values outside 0..100 take the default; close ≥ veryClose. */
export function normalizeCloseness(
  settings: { readonly veryClose?: unknown; readonly close?: unknown } = {},
): YarnCloseness {
  const veryClose = bandValue(settings.veryClose, DEFAULT_CLOSENESS.veryClose);
  const close = bandValue(settings.close, DEFAULT_CLOSENESS.close);
  return { veryClose, close: Math.max(close, veryClose) };
}
