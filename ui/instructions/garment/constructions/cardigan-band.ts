// A cardigan's front and neck band: six rows picked up around the fronts
// and the back neck, a pair of stitches taken in and given back at the
// shoulder markers on alternate rows, and the buttonholes worked into the
// first section (the left front) on row 3.
import type { CardiganBand } from "../../../document";
import { InstructionVerificationError } from "../../errors";
import type { InstructionResult } from "../../model/types";
import type { GarmentContext } from "../context";
import type { GarmentRowKey } from "../row-wording";

const ROWS = 6;
const ROW_KEYS: readonly GarmentRowKey[] = [
  "band.row1",
  "band.row2",
  "band.row3",
  "band.row4",
  "band.row5",
  "band.row6",
];

const mismatch = (n: number) =>
  new InstructionVerificationError(
    "shapingMismatch",
    n,
    `cardigan band row ${n} does not match the picked-up band plan`,
  );

const pickedUp = (band: CardiganBand) => band.pickupSections.reduce((sum, n) => sum + n, 0);

/** Whether the buttonholes are 2 to 6 stitches, apart by a hole at least, and all inside the first section. */
function holesFit(band: CardiganBand): boolean {
  const { holeStarts: starts, holeStitches: size } = band;
  if (!Number.isInteger(size) || size < 2 || size > 6) return false;
  return starts.every(
    (start, i) =>
      Number.isInteger(start) &&
      start >= 0 &&
      (i === 0 || start >= starts[i - 1] + size) &&
      start + size <= band.pickupSections[0],
  );
}

/**
 * Refuses a band whose rows are not the plan's six: the picked-up total,
 * then 2 fewer and 2 more in turn, as the counts say, each from the chart's
 * first column across without a gap, with the holes inside the first section.
 */
export function checkCardiganBand(result: InstructionResult): void {
  const band = result.header.garment?.cardiganBand;
  if (!band) return;
  const total = pickedUp(band);
  const { rows } = result;
  for (let i = 0; i < ROWS; i++) {
    const row = rows[i];
    const expected = i % 2 === 0 ? total : total - 2;
    if (!row || row.total !== expected || band.counts[i] !== expected || row.gaps?.length) throw mismatch(i + 1);
    if (Math.min(row.first.col, row.last.col) !== 0 || Math.abs(row.last.col - row.first.col) + 1 !== expected)
      throw mismatch(i + 1);
  }
  if (rows.length > ROWS) throw mismatch(ROWS + 1);
  if (!holesFit(band)) throw mismatch(3);
}

/** Row 3's buttonholes: the stitches before the first, then each hole and the stitches after it in the first section. */
function holeRun(ctx: GarmentContext, band: CardiganBand): string {
  const { holeStarts: starts, holeStitches: size } = band;
  const parts = starts[0] > 0 ? [ctx.say("band.first", { n: starts[0] })] : [];
  starts.forEach((start, i) => {
    const n = (starts[i + 1] ?? band.pickupSections[0]) - start - size;
    parts.push(size === 2 ? ctx.say("band.holeRun", { n }) : ctx.say("band.hoodHoleRun", { n, size }));
  });
  return parts.join("; ");
}

/** The sentence of band row `index` + 1, from the pickup sections and the buttonholes. */
export function bandRowClauses(ctx: GarmentContext, index: number): string {
  const band = ctx.garment.cardiganBand!;
  const [left, vLeft, neckLeft, neckRight, vRight, right] = band.pickupSections;
  const key = index === 2 && band.holeStitches > 2 ? "band.hoodRow3" : ROW_KEYS[index];
  return ctx.say(key, {
    total: pickedUp(band),
    left,
    vLeft,
    neck: neckLeft + neckRight,
    vRight,
    right,
    holes: band.holeStarts.length,
    hole: band.holeStitches,
    run: index === 2 ? holeRun(ctx, band) : "",
  });
}
