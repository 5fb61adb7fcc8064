import { CoreError } from "../../document";

/** What one index of a record counts. */
export type ProgressUnit = "rows" | "diagonals" | "pages";

export const PROGRESS_UNITS: readonly ProgressUnit[] = ["rows", "diagonals", "pages"];

export const MAX_PROGRESS_TOTAL = 20_000;

/**
 * The marks of one subject. A value: every operation below answers a new
 * record, or the very same record when nothing changes.
 */
export interface ProgressRecord {
  readonly unit: ProgressUnit;
  /** Indices run from 0 to total − 1. */
  readonly total: number;
  readonly current: number | null;
  /** Sorted, distinct, each inside the total. */
  readonly done: readonly number[];
  /** Milliseconds since 1970. */
  readonly updatedAt: number;
}

const isIndex = (value: unknown): value is number => typeof value === "number" && Number.isInteger(value);

export const isValidTotal = (total: unknown): total is number =>
  isIndex(total) && total >= 0 && total <= MAX_PROGRESS_TOTAL;

function checkTotal(total: number): void {
  if (!isValidTotal(total)) {
    throw new CoreError(
      "INVALID_ARGUMENT",
      `progress total must be an integer 0…${MAX_PROGRESS_TOTAL} (got ${String(total)}).`,
    );
  }
}

export function newProgress(unit: ProgressUnit, total: number, now = Date.now()): ProgressRecord {
  checkTotal(total);
  return { unit, total, current: null, done: [], updatedAt: now };
}

export function clampIndex(index: unknown, total: number): number | null {
  if (!isIndex(index) || total <= 0) return null;
  return Math.min(Math.max(index, 0), total - 1);
}

export const doneFraction = (record: ProgressRecord): number =>
  record.total <= 0 ? 0 : Math.min(1, record.done.length / record.total);

export const donePercent = (record: ProgressRecord): number => Math.round(doneFraction(record) * 100);

export const isDone = (record: ProgressRecord, index: number): boolean => sortedHas(record.done, index);

export const isComplete = (record: ProgressRecord): boolean => record.total > 0 && record.done.length >= record.total;

/** Where the user is: the current index, else the first not done, else the last. */
export function position(record: ProgressRecord): number | null {
  if (record.total <= 0) return null;
  const current = clampIndex(record.current, record.total);
  if (current !== null) return current;
  let index = 0;
  for (const done of record.done) {
    if (done !== index) break;
    index += 1;
  }
  return index < record.total ? index : record.total - 1;
}

export function goTo(record: ProgressRecord, index: number, now = Date.now()): ProgressRecord {
  const current = clampIndex(index, record.total);
  if (current === null || current === record.current) return record;
  return { ...record, current, updatedAt: now };
}

export function setDone(record: ProgressRecord, index: number, done: boolean, now = Date.now()): ProgressRecord {
  const at = clampIndex(index, record.total);
  if (at === null || sortedHas(record.done, at) === done) return record;
  const list = done ? [...record.done, at].sort(byNumber) : record.done.filter((i) => i !== at);
  return { ...record, done: list, updatedAt: now };
}

/** Marks the position done and moves one further; the last index stays put. */
export function next(record: ProgressRecord, now = Date.now()): ProgressRecord {
  const at = position(record);
  if (at === null) return record;
  return goTo(setDone(record, at, true, now), Math.min(at + 1, record.total - 1), now);
}

/** Steps back over a position not yet done, then unmarks where it landed. */
export function back(record: ProgressRecord, now = Date.now()): ProgressRecord {
  const at = position(record);
  if (at === null) return record;
  const target = at > 0 && !isDone(record, at) ? at - 1 : at;
  return setDone(goTo(record, target, now), target, false, now);
}

export function reset(record: ProgressRecord, now = Date.now()): ProgressRecord {
  if (record.current === null && record.done.length === 0) return record;
  return { ...record, current: null, done: [], updatedAt: now };
}

/** The record for a new total: marks past the end drop, the position clamps. */
export function retotal(record: ProgressRecord, total: number, now = Date.now()): ProgressRecord {
  checkTotal(total);
  if (total === record.total) return record;
  const current = record.current === null ? null : clampIndex(record.current, total);
  return { ...record, total, current, done: record.done.filter((i) => i < total), updatedAt: now };
}

/** Moves every mark through `map` (null drops it), for a chart whose rows were rearranged. */
export function remap(
  record: ProgressRecord,
  map: (index: number) => number | null,
  total: number,
  now = Date.now(),
): ProgressRecord {
  checkTotal(total);
  const done = sortedUnique(record.done.map(map).filter((i): i is number => isIndex(i) && i >= 0 && i < total));
  const mapped = record.current === null ? null : map(record.current);
  const current = mapped === null ? null : clampIndex(mapped, total);
  if (total === record.total && current === record.current && sameList(done, record.done)) return record;
  return { ...record, total, current, done, updatedAt: now };
}

const byNumber = (a: number, b: number) => a - b;

const sortedUnique = (list: readonly number[]): number[] => [...new Set(list)].sort(byNumber);

const sameList = (a: readonly number[], b: readonly number[]) => a.length === b.length && a.every((v, i) => v === b[i]);

function sortedHas(list: readonly number[], value: number): boolean {
  let lo = 0;
  let hi = list.length - 1;
  while (lo <= hi) {
    const mid = (lo + hi) >> 1;
    const at = list[mid] as number;
    if (at === value) return true;
    if (at < value) lo = mid + 1;
    else hi = mid - 1;
  }
  return false;
}

export { sortedUnique };
