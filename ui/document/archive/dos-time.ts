/** A ZIP entry's DOS time and date fields. */
export interface DosTime {
  readonly time: number;
  readonly date: number;
}

const EPOCH: DosTime = { time: 0, date: (0 << 9) | (1 << 5) | 1 };

/**
 * The DOS time of every entry of a written archive, from the chart's
 * `meta.updatedAt` in UTC, so that the same chart always gives the same
 * bytes. Times DOS cannot hold (before 1980, after 2099, unparsable) give
 * 1980-01-01 00:00:00.
 */
export function clampZipTime(updatedAt: unknown): DosTime {
  if (typeof updatedAt !== "string") return EPOCH;
  const instant = new Date(updatedAt);
  const year = instant.getUTCFullYear();
  if (!Number.isFinite(instant.getTime()) || year < 1980 || year > 2099) return EPOCH;
  return {
    time: (instant.getUTCHours() << 11) | (instant.getUTCMinutes() << 5) | (instant.getUTCSeconds() >> 1),
    date: ((year - 1980) << 9) | ((instant.getUTCMonth() + 1) << 5) | instant.getUTCDate(),
  };
}
