// The number checks every operation here shares. Not part of the surface.
import type { Gauge } from "../../document";
import { DEFAULT_WASTE_PERCENT } from "./units";

/** Finite and above 0: NaN and the infinities are not. */
export const isAboveZero = (value: unknown): value is number =>
  typeof value === "number" && Number.isFinite(value) && value > 0;

/** Finite and 0 or more. */
export const isCountable = (value: unknown): value is number =>
  typeof value === "number" && Number.isFinite(value) && value >= 0;

/** A chart's extra for tails: its gauge's when that is a usable percentage, else the default. */
export function chartWastePercent(gauge: Gauge | undefined): number {
  const waste = gauge?.wastePercent;
  return isCountable(waste) ? waste : DEFAULT_WASTE_PERCENT;
}

/** The value of an own property only: nothing an object inherits, nothing behind a getter. */
export function ownValue(record: unknown, name: string): unknown {
  if (typeof record !== "object" || record === null) return undefined;
  const descriptor = Object.getOwnPropertyDescriptor(record, name);
  return descriptor && "value" in descriptor ? descriptor.value : undefined;
}
