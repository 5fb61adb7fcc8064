// The readers' settings as the remote groups send them: each number read on
// its own, so one bad value falls back to its default and leaves the others.

/** Each number's default and the range it must lie in. */
export type SettingRanges<K extends string> = {
  readonly [N in K]: readonly [fallback: number, min: number, max: number];
};

/** The numbers of a settings record by own keys: a value missing, not finite or out of range is its default. */
export function rangedSettings<K extends string>(raw: unknown, ranges: SettingRanges<K>): Record<K, number> {
  const given: Readonly<Record<string, unknown>> =
    raw !== null && typeof raw === "object" ? (raw as Record<string, unknown>) : {};
  const out = {} as Record<K, number>;
  for (const name of Object.keys(ranges) as K[]) {
    const [fallback, min, max] = ranges[name];
    const value = Object.hasOwn(given, name) ? given[name] : undefined;
    out[name] = typeof value === "number" && Number.isFinite(value) && value >= min && value <= max ? value : fallback;
  }
  return out;
}
