import type { InstructionSettings } from "../../document";
import { InstructionVerificationError } from "../errors";
import type { ColorRun, SideId } from "./types";

/**
 * Joins equal neighbours among the first `length` keys (read in working
 * order) into runs of `cellStitches` stitches per cell.
 */
export function buildRuns(keys: ArrayLike<number>, length: number, cellStitches: number): ColorRun[] {
  const runs: ColorRun[] = [];
  let start = 0;
  for (let i = 1; i <= length; i++) {
    if (i === length || keys[i] !== keys[start]) {
      runs.push({ key: keys[start], count: (i - start) * cellStitches });
      start = i;
    }
  }
  return runs;
}

/**
 * Proves that the runs reproduce the chart row exactly (its first `length`
 * keys, in working order) and add up to the expected total; returns that
 * total. Throws `InstructionVerificationError` at the first disagreement.
 */
export function verifyRuns(
  rowNumber: number,
  runs: readonly ColorRun[],
  keys: ArrayLike<number>,
  length: number,
  cellStitches: number,
  expectedTotal: number,
): number {
  const fail = (
    failure: "malformedRun" | "totalMismatch" | "contentMismatch",
    detail: string,
    values?: { expected?: number; actual?: number },
  ) => new InstructionVerificationError(failure, rowNumber, detail, values);
  let cell = 0;
  let sum = 0;
  for (let r = 0; r < runs.length; r++) {
    const { key, count } = runs[r];
    if (!Number.isInteger(count) || count <= 0 || count % cellStitches !== 0) {
      throw fail("malformedRun", `run ${r + 1} has count ${count}`, { expected: cellStitches, actual: count });
    }
    if (r > 0 && runs[r - 1].key === key)
      throw fail("malformedRun", `runs ${r} and ${r + 1} repeat the same color`, { actual: key });
    const cells = count / cellStitches;
    if (cell + cells > length)
      throw fail("totalMismatch", "runs extend past the end of the row", { expected: length, actual: cell + cells });
    for (let end = cell + cells; cell < end; cell++) {
      if (keys[cell] !== key) {
        throw fail("contentMismatch", `cell ${cell + 1} of the row is ${keys[cell]} but the instructions say ${key}`, {
          expected: keys[cell],
          actual: key,
        });
      }
    }
    sum += count;
  }
  if (cell < length)
    throw fail("totalMismatch", "runs stop before the end of the row", { expected: length, actual: cell });
  if (sum !== expectedTotal)
    throw fail("totalMismatch", `sum of runs ${sum} ≠ expected ${expectedTotal}`, {
      expected: expectedTotal,
      actual: sum,
    });
  return sum;
}

/** Which way a row reads: fixed by the row order, or alternating with odd rows right to left (mirrored when left-handed). */
export function rowDirection(
  rowNumber: number,
  rowOrder: InstructionSettings["rowOrder"],
  leftHanded: boolean,
): "leftToRight" | "rightToLeft" {
  if (rowOrder === "leftToRight" || rowOrder === "rightToLeft") return rowOrder;
  const oddFirst = leftHanded ? "leftToRight" : "rightToLeft";
  const evenNext = leftHanded ? "rightToLeft" : "leftToRight";
  return rowNumber % 2 === 1 ? oddFirst : evenNext;
}

/** Even rows of back-and-forth work face the wrong side. */
export function rowSide(rowNumber: number, rowOrder: InstructionSettings["rowOrder"]): SideId {
  return rowOrder === "alternating" && rowNumber % 2 === 0 ? "WS" : "RS";
}
