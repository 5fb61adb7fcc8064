// The stand-in service's progress of a followed chart: the marks the
// designer's program pushes and those the phone's page makes, merged one
// mark a row with the later time winning, as the maker's service keeps them.

const MAX_MARKS = 20_000;
const MAX_TIME = 8.64e15;

const isObject = (value) => value !== null && typeof value === "object" && !Array.isArray(value);
const isInt = (value, min, max) => Number.isInteger(value) && value >= min && value <= max;
const isTime = (value) => Number.isInteger(value) && value !== 0 && Math.abs(value) <= MAX_TIME;

/** The empty progress of a newly shared pattern of `total` rows. */
export const emptyProgress = (unit, total) => ({ unit, total, marks: [], current: null, currentAt: 0, rev: 0 });

/** The rows a snapshot is worked in: its written rows, else its grid's rows. */
export const progressTotal = (snapshot) => (snapshot.rows.length > 0 ? snapshot.rows.length : snapshot.grid.rows);

/** Why the service refuses a progress body, or null when it takes it. */
export function progressProblem(body) {
  if (!isObject(body)) return "the body must be an object";
  if (body.rev !== undefined && !isInt(body.rev, 0, Number.MAX_SAFE_INTEGER)) return "rev is out of range";
  if (!Array.isArray(body.marks) || body.marks.length > MAX_MARKS) return `marks must be a list of at most ${MAX_MARKS}`;
  const bad = body.marks.findIndex((m) => !Array.isArray(m) || m.length !== 2 || !isInt(m[0], 0, 19_999) || !isTime(m[1]));
  if (bad >= 0) return `marks[${bad}] must be [row 0..19999, time]`;
  if (body.current !== undefined) {
    const { current } = body;
    if (!isObject(current) || !(current.index === null || isInt(current.index, 0, 19_999))) return "current.index is out of range";
    if (!isInt(current.at, 1, MAX_TIME)) return "current.at is out of range";
  }
  return null;
}

/** The progress with a checked body's marks and current row merged in. */
export function mergeProgress(progress, body) {
  const byRow = new Map(progress.marks.map((mark) => [mark[0], mark]));
  for (const [index, at] of body.marks) {
    const kept = byRow.get(index);
    if (!kept || Math.abs(at) >= Math.abs(kept[1])) byRow.set(index, [index, at]);
  }
  const moved = body.current !== undefined && body.current.at >= progress.currentAt;
  return {
    ...progress,
    marks: [...byRow.values()].sort((a, b) => a[0] - b[0]),
    current: moved ? body.current.index : progress.current,
    currentAt: moved ? body.current.at : progress.currentAt,
    rev: progress.rev + 1,
  };
}

/**
 * A new version of a followed chart: the total follows it, and rows it
 * changed are no longer done. Answers the new progress and the changed rows
 * that were done, which the designer is told about.
 */
export function progressAfterUpdate(progress, snapshot, changedRows, now) {
  const done = new Set(progress.marks.filter(([, at]) => at > 0).map(([index]) => index));
  const cleared = changedRows.filter((index) => done.has(index));
  const total = progressTotal(snapshot);
  const merged = cleared.length > 0 ? mergeProgress(progress, { marks: cleared.map((index) => [index, -now]) }) : progress;
  return { progress: { ...merged, unit: snapshot.unit, total }, cleared };
}
