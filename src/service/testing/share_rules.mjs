// The stand-in service's checks of share request bodies: the rules the
// maker's service applies, each refusal named by the first rule it breaks
// (null when the body passes). The interface's tests judge the snapshots
// they build by these same checks.

const CONTROL = /[\u0000-\u0008\u000b\u000c\u000e-\u001f\u007f]/;
const SHARE_ID = /^[A-Za-z0-9_-]{1,64}$/;
const SNAPSHOT_KEYS = ["v", "title", "designer", "note", "craft", "unit", "grid", "palette", "cells", "header", "rows"];

const isObject = (value) => value !== null && typeof value === "object" && !Array.isArray(value);
const isInt = (value, min, max) => Number.isInteger(value) && value >= min && value <= max;
const isText = (value, min, max) => typeof value === "string" && value.length >= min && value.length <= max;
const plain = (value) => !CONTROL.test(value);
const cell = (value) => Array.isArray(value) && value.length === 2 && value.every((n) => isInt(n, 0, 1999));

function textProblem(value, min, max, what, nullable = false) {
  if (nullable && value === null) return null;
  if (!isText(value, min, max)) return `${what} must be ${min} to ${max} characters`;
  return plain(value) ? null : `${what}: no control characters`;
}

function rowProblem(row, i) {
  if (!isObject(row)) return `rows[${i}] must be an object`;
  if (!isInt(row.n, 1, 100_000)) return `rows[${i}].n is out of range`;
  const text = textProblem(row.text, 0, 4000, `rows[${i}].text`);
  if (text) return text;
  if (!isInt(row.total, 0, 100_000)) return `rows[${i}].total is out of range`;
  if (row.note !== undefined) {
    const note = textProblem(row.note, 0, 400, `rows[${i}].note`);
    if (note) return note;
  }
  if (row.chartRow !== undefined && !isInt(row.chartRow, 0, 1999)) return `rows[${i}].chartRow is out of range`;
  if (!cell(row.first) || !cell(row.last)) return `rows[${i}].first and last must be cells`;
  return null;
}

/** Why the service refuses a snapshot, or null when it takes it. */
export function snapshotProblem(s) {
  if (!isObject(s)) return "snapshot must be an object";
  const extra = Object.keys(s).find((key) => !SNAPSHOT_KEYS.includes(key));
  if (extra !== undefined) return `snapshot has an unknown key ${extra}`;
  if (s.v !== 1) return "v must be 1";
  const texts =
    textProblem(s.title, 1, 120, "title") ??
    textProblem(s.designer, 0, 80, "designer", true) ??
    textProblem(s.note, 0, 2000, "note", true);
  if (texts) return texts;
  // Letters and digits: the corner-to-corner craft is "c2c".
  if (!isText(s.craft, 1, 32) || !/^[A-Za-z][A-Za-z0-9]*$/.test(s.craft)) return "craft is not a craft";
  if (s.unit !== "rows" && s.unit !== "diagonals") return "unit must be rows or diagonals";
  const g = s.grid;
  if (!isObject(g) || !isInt(g.cols, 1, 2000) || !isInt(g.rows, 1, 2000)) return "grid must be 1 to 2000 on a side";
  if (typeof g.cellAspect !== "number" || !(g.cellAspect >= 0.1 && g.cellAspect <= 10)) return "cellAspect is out of range";
  if (!["none", "columns", "rows"].includes(g.offset)) return "offset is not an offset";
  if (!Array.isArray(s.palette) || s.palette.length > 1024) return "palette must be a list of at most 1024";
  for (const [i, c] of s.palette.entries()) {
    if (!isObject(c) || !isInt(c.key, 1, 65_535)) return `palette[${i}].key is out of range`;
    const words = textProblem(c.name, 0, 80, `palette[${i}].name`) ?? textProblem(c.abbrev, 0, 12, `palette[${i}].abbrev`);
    if (words) return words;
    if (typeof c.hex !== "string" || !/^#[0-9a-f]{6}$/.test(c.hex)) return `palette[${i}].hex is not a colour`;
  }
  if (!isText(s.cells, 0, 2_000_000) || !/^[A-Za-z0-9_-]*$/.test(s.cells)) return "cells must be base64url";
  if (!Array.isArray(s.header) || s.header.length > 40) return "header must be a list of at most 40";
  for (const [i, line] of s.header.entries()) {
    const problem = textProblem(line, 0, 400, `header[${i}]`);
    if (problem) return problem;
  }
  if (!Array.isArray(s.rows) || s.rows.length > 20_000) return "rows must be a list of at most 20000";
  for (const [i, row] of s.rows.entries()) {
    const problem = rowProblem(row, i);
    if (problem) return problem;
  }
  return null;
}

/** Why the service refuses a share body, or null. */
export function putProblem(body) {
  if (!isObject(body)) return "body must be an object";
  if (typeof body.clientPatternId !== "string" || !SHARE_ID.test(body.clientPatternId)) return "clientPatternId is not an id";
  if (body.purpose !== "test" && body.purpose !== "follow") return "purpose must be test or follow";
  return snapshotProblem(body.snapshot);
}

/** Why the service refuses a new link's body, or null. */
export function linkProblem(body) {
  if (!isObject(body)) return "body must be an object";
  if (body.label !== undefined && !isText(body.label?.trim?.(), 1, 60)) return "label must be 1 to 60 characters";
  if (body.days !== undefined && !isInt(body.days, 1, 365)) return "days must be 1 to 365";
  return null;
}

/** Why the service refuses a note change, or null. */
export function noteChangeProblem(body) {
  if (!isObject(body)) return "body must be an object";
  if (body.status === undefined && body.reply === undefined) return "nothing to change";
  if (body.status !== undefined && body.status !== "open" && body.status !== "resolved") return "status must be open or resolved";
  if (body.reply !== undefined && !isText(body.reply?.trim?.(), 1, 1000)) return "reply must be 1 to 1000 characters";
  return null;
}
