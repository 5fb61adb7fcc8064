// The conversions between the chart's work progress and the share service's
// progress of a followed chart.
import type { ProgressBody, ShareProgress, ShareSnapshot } from "../../sharing";
import { MAX_PROGRESS_TOTAL, retotal, sortedUnique, type ProgressRecord, type ProgressUnit } from "../progress";

/** The service takes at most this many marks in one push. */
export const MAX_PUSHED_MARKS = 20_000;

/** The row indexes the service holds as done (a mark with a positive time), in the order of its marks. */
export const doneRowsOf = (progress: ShareProgress): number[] =>
  progress.marks.filter(([, at]) => at > 0).map(([index]) => index);

/**
 * The service's progress as a local record. Its done rows are kept sorted
 * and inside the total, as every local record keeps them.
 */
export function progressFromShare(progress: ShareProgress): ProgressRecord {
  let updatedAt = progress.currentAt;
  for (const [, at] of progress.marks) updatedAt = Math.max(updatedAt, Math.abs(at));
  const { unit, total, current } = progress;
  return {
    unit,
    total,
    current: current !== null && current < total ? current : null,
    done: sortedUnique(doneRowsOf(progress)).filter((index) => index < total),
    updatedAt,
  };
}

/**
 * What changed locally since the base, as a push body: rows done and undone
 * at the time of the last local change, and the current row when it moved.
 * Without a base everything local counts as new.
 */
export function progressChangesSince(base: ProgressRecord | null, local: ProgressRecord): ProgressBody {
  const at = Math.max(1, Math.floor(local.updatedAt));
  const before = new Set(base?.done ?? []);
  const now = new Set(local.done);
  const marks: [number, number][] = [
    ...local.done.filter((index) => !before.has(index)).map((index): [number, number] => [index, at]),
    ...[...before].filter((index) => !now.has(index)).map((index): [number, number] => [index, -at]),
  ];
  marks.sort((a, b) => a[0] - b[0]);
  const body: { marks: [number, number][]; current?: ProgressBody["current"] } = {
    marks: marks.slice(0, MAX_PUSHED_MARKS),
  };
  if (!base || base.current !== local.current) body.current = { index: local.current, at };
  return body;
}

/** The service's progress as the local record of a chart of `total` rows counted in `unit`. */
export function progressWithin(progress: ShareProgress, total: number, unit: ProgressUnit): ProgressRecord {
  const record = progressFromShare(progress);
  if (record.total === total && record.unit === unit) return record;
  return retotal(record, total, record.updatedAt);
}

/** Whether two records hold the same total, current row and done rows. */
export const sameProgress = (a: ProgressRecord, b: ProgressRecord): boolean =>
  a.total === b.total &&
  a.current === b.current &&
  a.done.length === b.done.length &&
  a.done.every((index, i) => index === b.done[i]);

export const isEmptyProgressBody = (body: ProgressBody): boolean =>
  body.marks.length === 0 && body.current === undefined;

/** The rows the chart is worked in: the snapshot's written rows, else the grid's rows. */
export const shareRowTotal = (snapshot: ShareSnapshot): number =>
  Math.min(MAX_PROGRESS_TOTAL, snapshot.rows.length > 0 ? snapshot.rows.length : snapshot.grid.rows);
