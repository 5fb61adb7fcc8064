// Times the chart of a big drafted piece: a 1,000 × 1,000 shaped body (an
// armhole each side and a neck split at the top) drawn as worn, and a folded
// band of 12 stitches and 1,000 rows (a 1,000 × 12 chart, its back face
// turned). The yardstick writes the same cells and the same no-stitch cells
// from the same intervals in a plain typed-array loop; both outputs are
// compared before anything is timed. Run through bench/garments/charts.
import { noStitchOf, type ConstructionDirection } from "../../document";
import { summary, timeMs, vsYardstick } from "../../bench-support/summary";
import { buildDraftPiece, type DraftPiece } from "../framework";
import { handMadeDraft } from "../testing/drafts";
import { garmentPieceToPattern, resolveSectionColors, type GarmentColors } from "../charts";
import type { Interval } from "../maths";

const RUNS = Number(process.env.BENCH_RUNS ?? 15);
const gauge = { stitchesPer4in: 14, rowsPer4in: 16 };

/** A body 1,000 stitches wide: straight to row 600, an armhole curving in each side, a neck split from row 900. */
function shapedRows(): Interval[][] {
  const rows: Interval[][] = [];
  for (let r = 0; r < 1000; r++) {
    const t = Math.max(0, (r - 600) / 400);
    const inset = Math.round(150 * (1 - (1 - t) * (1 - t)));
    if (r < 900) rows.push([[inset, 1000 - inset]]);
    else {
      const half = Math.round(120 * Math.sqrt((r - 899) / 100));
      rows.push([
        [inset, 500 - half],
        [500 + half, 1000 - inset],
      ]);
    }
  }
  return rows;
}

function pieceOf(id: string, worked: DraftPiece["worked"], rows: Interval[][]): DraftPiece {
  return buildDraftPiece({
    id,
    qty: 1,
    section: "body",
    construction: worked === "folded" ? "band" : "shaped",
    worked,
    gauge,
    raw: { base: rows[0].reduce((sum, [a, b]) => sum + b - a, 0), rows },
    parts: worked === "folded" ? [] : [{ id: "leftShoulder", row: 1000, col: 150 }],
  });
}

const body = pieceOf("back", "bottomUp", shapedRows());
const band = pieceOf(
  "snap_band",
  "folded",
  Array.from({ length: 1000 }, (): Interval[] => [[0, 12]]),
);
const draft = handMadeDraft("varsity-jacket-mens", [body, band], { noteCodes: ["note.chTurn"] });
const colors = resolveSectionColors(draft.sections, {});

/** The same cells and no-stitch cells, written straight from the intervals. */
function plainLoop(piece: DraftPiece, colours: GarmentColors): { cells: Uint16Array; unwritten: Uint8Array } {
  const direction = piece.constructionDirection as ConstructionDirection;
  const turned = direction.kind === "sidewaysBand";
  const [cols, rows] = turned ? [piece.rows, piece.cols] : [piece.cols, piece.rows];
  const cells = new Uint16Array(cols * rows);
  const unwritten = new Uint8Array(cols * rows).fill(1);
  const key = colours.keyOfSection[piece.section];
  const fold = direction.fold;
  const k = fold ? Math.round(piece.rows * fold.at) : 0;
  const [lo, hi] = fold?.visible === "first" ? [0, k] : [k, piece.rows];
  for (let r = 0; r < piece.rows; r++) {
    for (const [start, end] of piece.intervals[r]) {
      for (let s = start; s < end; s++) {
        let index: number;
        if (turned) {
          const row = direction.stitchesFrom === "top" ? s : piece.cols - 1 - s;
          const col = fold?.turn && fold.axis === "columns" && r >= lo && r < hi ? lo + hi - 1 - r : r;
          index = row * cols + col;
        } else {
          index = (rows - 1 - r) * cols + s;
        }
        cells[index] = key;
        unwritten[index] = 0;
      }
    }
  }
  return { cells, unwritten };
}

function same(a: ArrayLike<number>, b: ArrayLike<number>): boolean {
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
  return true;
}

for (const [name, piece] of [
  ["1,000 × 1,000 shaped body, as worn", body],
  ["1,000 × 12 folded band, as worn", band],
] as const) {
  const chart = garmentPieceToPattern(draft, piece, colors, { asWorn: true });
  const plain = plainLoop(piece, colors);
  const mask = noStitchOf(chart)?.mask ?? new Uint8Array(plain.cells.length);
  if (!same(chart.cells, plain.cells) || !same(mask, plain.unwritten)) {
    throw new Error(`${name}: the chart and the plain loop differ`);
  }
  const ours: number[] = [];
  const yardstick: number[] = [];
  for (let i = 0; i < RUNS; i++) {
    ours.push(await timeMs(() => garmentPieceToPattern(draft, piece, colors, { asWorn: true })));
    yardstick.push(await timeMs(() => plainLoop(piece, colors)));
  }
  const median = summary(`garmentPieceToPattern, ${name}`, "ms", ours);
  const plainMedian = summary(`plain typed-array loop, ${name}`, "ms", yardstick);
  vsYardstick(`garmentPieceToPattern, ${name}`, median, plainMedian);
}
