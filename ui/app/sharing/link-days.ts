const DAY_MS = 86_400_000;

/** The UTC calendar date (YYYY-MM-DD) `days` days after `now`. */
export const utcDateAfter = (now: number, days: number): string =>
  new Date(now + days * DAY_MS).toISOString().slice(0, 10);

/**
 * The days a link lasts when it should stop working at the end (23:59:59
 * UTC) of `date`: rounded to whole days, kept within 1 and `max`.
 */
export function linkDaysUntil(date: string, now: number, max: number): number {
  const end = Date.parse(`${date}T23:59:59Z`);
  const days = Number.isFinite(end) ? Math.round((end - now) / DAY_MS) : max;
  return Math.min(max, Math.max(1, days));
}
