/** Small readers shared by the normalisers: each answers a valid value or the fallback. */

export type Loose = Record<string, unknown>;

export const isRecord = (value: unknown): value is Loose =>
  typeof value === "object" && value !== null && !Array.isArray(value);

/** The value as a record, or an empty one when it is not a non-list object. */
export const recordOf = (value: unknown): Loose => (isRecord(value) ? value : {});

export const oneOf = <T extends string>(value: unknown, allowed: readonly T[], fallback: T): T =>
  typeof value === "string" && (allowed as readonly string[]).includes(value) ? (value as T) : fallback;

export const flag = (value: unknown, fallback: boolean): boolean => (typeof value === "boolean" ? value : fallback);

export const text = (value: unknown, limit: number): string => (typeof value === "string" ? value.slice(0, limit) : "");

/** Rounded and clamped; a non-finite number gives the minimum, a non-number the fallback. */
export function percent(value: unknown, min: number, max: number, fallback: number): number {
  if (typeof value !== "number") return fallback;
  if (!Number.isFinite(value)) return min;
  return Math.min(max, Math.max(min, Math.round(value)));
}

/** Own data properties only, so a stored "__proto__" key stays a plain key. */
export const mapOf = <T>(entries: Iterable<readonly [string, T]>): Record<string, T> =>
  Object.fromEntries(entries) as Record<string, T>;
