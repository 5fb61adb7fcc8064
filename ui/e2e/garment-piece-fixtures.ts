// Writes three garment piece charts for the garment pieces' end-to-end test:
//   npx tsx e2e/garment-piece-fixtures.ts <folder>
// "Legacy" is a piece saved before pieces knew how they are drawn (a
// bottom-up front, its first row at the bottom); "Band" is a band of 9
// stitches and 96 rows worked sideways at 14 stitches and 20 rows per 4 in,
// drawn as worn: 96 columns of 9 rows, its cells as wide as a row is tall;
// "Folded" is a folded band drawn as worn in the folded direction. Both bands
// carry the instruction settings of a band worked side to side (rows
// numbered from the top, stitch 1 at the bottom, so starting top left). Each
// chart is painted in the boot fixtures' four diagonal bands, so the tests
// find it on screen as they find those.
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import {
  chartGridSize,
  constructionForWorked,
  createPattern,
  GARMENT_PIECE_KEY,
  serializeChart,
  type Gauge,
} from "../document";
import { bandKey, bandPalette } from "./support/band-palette";

const GAUGE: Gauge = { stitchesPer4in: 14, rowsPer4in: 20, cellStitches: 1, cellRows: 1 };

interface Piece {
  readonly name: string;
  readonly worked: "bottomUp" | "sideways" | "folded";
  readonly asWorn: boolean;
  /** The piece's stitches across and rows. */
  readonly stitches: number;
  readonly rows: number;
}

const PIECES: readonly Piece[] = [
  { name: "Legacy", worked: "bottomUp", asWorn: false, stitches: 30, rows: 24 },
  { name: "Band", worked: "sideways", asWorn: true, stitches: 9, rows: 96 },
  { name: "Folded", worked: "folded", asWorn: true, stitches: 12, rows: 40 },
];

async function pieceBytes(piece: Piece): Promise<Uint8Array> {
  const direction = piece.asWorn ? constructionForWorked(piece.worked) : undefined;
  const { cols, rows } = chartGridSize(direction, piece.stitches, piece.rows);
  const palette = bandPalette();
  const pattern = createPattern({
    craft: "graphghan",
    cols,
    rows,
    gauge: GAUGE,
    palette,
    id: `e2e-${piece.name}`,
    title: piece.name,
    now: new Date(0),
  });
  for (let row = 0; row < rows; row++) {
    for (let col = 0; col < cols; col++) pattern.cells[row * cols + col] = bandKey(row, col);
  }
  // A band's chart has the piece's rows as its columns: its cells are the gauge's turned round.
  const band = direction?.kind === "sidewaysBand";
  const grid = band ? { ...pattern.grid, cellAspect: 1 / pattern.grid.cellAspect } : pattern.grid;
  const instructions = {
    ...pattern.instructions,
    colorNaming: "names" as const,
    rowStitch: "sc" as const,
    ...(band
      ? {
          workDirection: "sideToSide" as const,
          startCorner: direction.stitchesFrom === "top" ? ("bottomLeft" as const) : ("topLeft" as const),
          rowNumbering: "topDown" as const,
        }
      : {}),
  };
  const record = {
    version: 1,
    ...(direction ? { chartOrientation: "asWorn", constructionDirection: direction } : {}),
    garmentId: "kids-cardigan",
    size: "6",
    pieceId: piece.worked === "bottomUp" ? "front_left" : "front_band",
    qty: 1,
    worked: piece.worked,
    sectionByColumn: Array(piece.stitches).fill("body"),
    keyOfSection: { body: 1 },
    notches: [],
    zones: {},
    pieceName: piece.name,
    input: { size: "6" },
  };
  const chart = { ...pattern, grid, instructions, extensions: { [GARMENT_PIECE_KEY]: record } };
  return (await serializeChart({ pattern: chart })).bytes;
}

const [folder] = process.argv.slice(2);
for (const piece of PIECES) writeFileSync(join(folder, `${piece.name}.marrowlace`), await pieceBytes(piece));
