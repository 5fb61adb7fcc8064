// Bust short rows on the fronts of the women's jacket: for cups C and D, a
// wedge of short rows worked inside one full row of the left front, from
// the widest level in to a plateau round the bust apex and back out, and
// its mirror on the right front. Validation tries it too, so a wedge that
// cannot fit is an error before anything is drafted.
import type { BustDetourPass, BustShaping } from "../../../document";
import { roundHalfUp, type Point, type RowProfile } from "../../maths";
import { leftmost } from "../varsity-jacket-mens";
import type { BlockProblem } from "./geometry";
import { WOMENS_JACKET_TABLE } from "./table";

/** The bust short rows as the fronts carry them: the record's fields, with the apex and the wedge's height. */
export interface JacketBustShaping extends BustShaping {
  readonly apexStitch: number;
  readonly apexRow: number;
  readonly extraHeightIn: number;
  /** The front's full rows, the short rows not counted. */
  readonly fullRows: number;
}

export type BustOutcome = { readonly shaping?: JacketBustShaping } | { readonly problem: BlockProblem };

const WEDGE: BlockProblem = {
  code: "bustWedgeInvalid",
  message: "The bust short rows cannot fit inside this front. Check bust-point spacing, body length and gauge.",
  fields: ["apexSpacing", "backWaistLength", "gauge"],
};

const UNACCOUNTED: BlockProblem = {
  code: "bustWedgeInvalid",
  message: "The bust passes must account for every stitch of the full row.",
  fields: ["gauge"],
};

type Level = readonly [number, number];

/** How far the rows round the apex are searched for the narrowest. */
const USABLE_SPAN = 4;

/** The short rows of a cup: 2 for each cup above the base, none for the base and below. */
export function cupShortRows(cup: string): number {
  const { cups, baseCup, shortRowsPerCup } = WOMENS_JACKET_TABLE.bust;
  return Math.max(0, shortRowsPerCup * (cups[cup] - cups[baseCup]));
}

/** The narrowest row within 4 rows of the apex row, from its first stitch to its last. */
function usableWidth(rows: RowProfile["rows"], apexRow: number): Level | undefined {
  let narrowest: Level | undefined;
  for (let n = Math.max(1, apexRow - USABLE_SPAN); n <= Math.min(rows.length, apexRow + USABLE_SPAN); n++) {
    const row = rows[n - 1];
    if (row.length === 0) continue;
    const span: Level = [row[0][0], row[row.length - 1][1]];
    if (!narrowest || span[1] - span[0] < narrowest[1] - narrowest[0]) narrowest = span;
  }
  return narrowest;
}

/**
 * The passes, in the order they are worked: each level from the widest in, a bridging pass from the next
 * level's start to this level's end between them, then a closing pass from the widest start to the
 * narrowest end and the widest level once more. That order is the one of work begun left to right; work
 * begun right to left takes it with the levels mirrored, so that every turn still meets the pass before.
 */
export function bustPasses(levels: readonly Level[], rightToLeft = false): Level[] {
  const mirror = ([a, b]: Level): Level => [-b, -a];
  const worked = rightToLeft ? levels.map(mirror) : levels;
  const passes: Level[] = [];
  worked.forEach((level, i) => {
    passes.push(level);
    const next = worked[i + 1];
    if (next) passes.push([next[0], level[1]]);
  });
  const [widest] = worked;
  passes.push([widest[0], worked[worked.length - 1][1]], widest);
  return rightToLeft ? passes.map(mirror) : passes;
}

/**
 * The left front's bust short rows for `cup` on its row profile, the apex at `bustPoint` (inches from the
 * centre-front band seam and the first row): nothing for cups A and B, the problem when the wedge does not
 * fit. Stitches are counted in the front's chart columns.
 */
export function jacketBustShaping(
  cup: string,
  profile: RowProfile,
  [x, y]: Point,
  spi: number,
  rpi: number,
): BustOutcome {
  const shortRows = cupShortRows(cup);
  if (shortRows === 0) return {};
  const { plateau, step, margin } = WOMENS_JACKET_TABLE.bust;
  const { rows } = profile;
  const apexStitch = roundHalfUp(x * spi);
  const apexRow = roundHalfUp(y * rpi);
  const usable = usableWidth(rows, apexRow);
  if (!usable) return { problem: WEDGE };
  const [lo, hi] = [usable[0] + margin, usable[1] - margin];

  const e = Math.max(2, roundHalfUp(plateau * spi));
  const levels: Level[] = [[apexStitch - e, apexStitch + e]];
  for (let i = 1; i < shortRows / 2; i++) {
    const [a, b] = levels[levels.length - 1];
    levels.push([Math.max(a - step, lo), Math.min(b + step, hi)]);
  }
  levels.reverse();

  // The passes are worked inside full row r, after full row r − 1.
  const r = apexRow - shortRows / 2 + 1;
  const fits =
    r >= 2 &&
    r <= rows.length &&
    rows[r - 1].length === 1 &&
    rows[r - 2].length === 1 &&
    levels.every(([a, b]) => a < b && a >= lo && b <= hi);
  if (!fits) return { problem: WEDGE };

  const [[rowStart, rowEnd]] = rows[r - 1];
  const [widestStart, widestEnd] = levels[0];
  const leftToRight = r % 2 === 0;
  const leadStitches = leftToRight ? widestStart - rowStart : rowEnd - widestEnd;
  const tailStitches = leftToRight ? rowEnd - widestEnd : widestStart - rowStart;
  const frontWidthStitches = rowEnd - rowStart;
  if (
    leadStitches < 0 ||
    tailStitches < 0 ||
    leadStitches + (widestEnd - widestStart) + tailStitches !== frontWidthStitches
  ) {
    return { problem: UNACCOUNTED };
  }

  const shift = leftmost(profile);
  const column = ([a, b]: Level): [number, number] => [a - shift, b - shift];
  const passes = bustPasses(levels, !leftToRight);
  const detour = passes.map(
    (pass, i): BustDetourPass => ({
      interval: column(pass),
      direction: (i % 2 === 0) === leftToRight ? "leftToRight" : "rightToLeft",
    }),
  );
  const passStitches = passes.reduce((sum, [a, b]) => sum + b - a, 0);
  return {
    shaping: {
      cup,
      shortRows,
      rowsAfter: r - 1,
      apexStitch: apexStitch - shift,
      apexRow,
      levels: levels.map(column),
      frontWidthStitches,
      extraHeightIn: shortRows / rpi,
      fullRows: rows.length,
      detour,
      leadStitches,
      tailStitches,
      extraStitches: passStitches - (widestEnd - widestStart),
    },
  };
}

/** The right front's short rows: the left's seen from the other side, on a front `cols` stitches wide. */
export function mirroredBust(bust: JacketBustShaping, cols: number): JacketBustShaping {
  const mirror = ([a, b]: readonly [number, number]): [number, number] => [cols - b, cols - a];
  return {
    ...bust,
    apexStitch: cols - 1 - bust.apexStitch,
    levels: bust.levels.map(mirror),
    detour: bust.detour.map((pass) => ({
      interval: mirror(pass.interval),
      direction: pass.direction === "leftToRight" ? "rightToLeft" : "leftToRight",
    })),
  };
}
