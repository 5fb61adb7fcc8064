// Small palettes and grids made in code for the instruction tests and benchmark.
import type { Craft } from "../../base/vocabulary";
import {
  chartCellFor,
  chartGridSize,
  createPattern,
  GARMENT_PIECE_KEY,
  NoStitchMask,
  writeNoStitch,
  type CellGrid,
  type ConstructionDirection,
  type Gauge,
  type InstructionSettings,
  type PaletteEntry,
  type PaletteKey,
  type Pattern,
} from "../../document";

export function entry(key: number, extra: Partial<PaletteEntry> = {}): PaletteEntry {
  return {
    key: key as PaletteKey,
    name: `Colour ${key}`,
    abbrev: "",
    rgb: { r: key % 256, g: 40, b: 90 },
    symbolId: "",
    order: key,
    ...extra,
  };
}

export function paletteOf(count: number): PaletteEntry[] {
  return Array.from({ length: count }, (_, i) => entry(i + 1));
}

/** A grid from rows of digits, top row first: "12 30". */
export function gridOf(text: string): CellGrid {
  const rows = text.trim().split(/\s+/);
  return { cols: rows[0].length, rows: rows.length, cells: Uint16Array.from(rows.join(""), Number) };
}

/** A chart of the craft from rows of digits (top row first), with marks where `marks` has a 1. */
export function chartOf(
  craft: Craft,
  cells: string,
  options: { marks?: string; settings?: Partial<InstructionSettings>; gauge?: Gauge } = {},
): Pattern {
  const rows = cells.trim().split(/\s+/);
  const pattern = createPattern({
    craft,
    cols: rows[0].length,
    rows: rows.length,
    id: "t",
    now: new Date(0),
    palette: [entry(1), entry(2)],
    gauge: options.gauge,
  });
  pattern.cells.set(Uint16Array.from(rows.join(""), Number));
  Object.assign(pattern, { instructions: { ...pattern.instructions, ...options.settings } });
  if (options.marks) {
    const mask = Uint8Array.from(options.marks.replace(/\s+/g, ""), Number);
    mask.forEach((m, i) => m && (pattern.cells[i] = 0));
    writeNoStitch(pattern, new NoStitchMask(rows[0].length, rows.length, mask));
  }
  return pattern;
}

/** A stitch's key in a band, 0 for a cell marked No stitch. */
export type BandKey = (row: number, stitch: number) => number;

/**
 * A garment band of `stitches` across and `rows` worked rows, drawn as worn
 * in `direction` with the settings of a band worked side to side, or (no
 * direction) drawn legacy: the piece as drafted, first row at the bottom,
 * worked in rows.
 * Cells whose key is 0 are marked No stitch.
 */
export function garmentBand(
  stitches: number,
  rows: number,
  keyAt: BandKey,
  direction?: ConstructionDirection,
  record: Record<string, unknown> = {},
): Pattern {
  const size = chartGridSize(direction, stitches, rows);
  const pattern = createPattern({
    craft: "graphghan",
    cols: size.cols,
    rows: size.rows,
    id: "band",
    now: new Date(0),
    palette: paletteOf(4),
    gauge: { stitchesPer4in: 14, rowsPer4in: 20, cellStitches: 1, cellRows: 1 },
  });
  const mask = new Uint8Array(size.cols * size.rows);
  for (let row = 0; row < rows; row++) {
    for (let stitch = 0; stitch < stitches; stitch++) {
      const cell = chartCellFor(direction, stitches, rows, row, stitch);
      const key = keyAt(row, stitch);
      pattern.cells[cell.row * size.cols + cell.col] = key;
      if (key === 0) mask[cell.row * size.cols + cell.col] = 1;
    }
  }
  const band = direction?.kind === "sidewaysBand";
  Object.assign(pattern, {
    grid: band ? { ...pattern.grid, cellAspect: 1 / pattern.grid.cellAspect } : pattern.grid,
    instructions: {
      ...pattern.instructions,
      colorNaming: "names",
      rowStitch: "sc",
      ...(band
        ? {
            workDirection: "sideToSide",
            startCorner: direction.stitchesFrom === "top" ? "bottomLeft" : "topLeft",
            rowNumbering: "topDown",
          }
        : { workDirection: "rows" }),
    },
  });
  pattern.extensions[GARMENT_PIECE_KEY] = {
    version: 1,
    ...(direction ? { chartOrientation: "asWorn", constructionDirection: direction } : {}),
    garmentId: "kids-cardigan",
    size: "6",
    pieceId: "front_band",
    qty: 1,
    worked: "sideways",
    sectionByColumn: Array(stitches).fill("body"),
    keyOfSection: { body: 1 },
    pieceName: "Band",
    ...record,
  };
  if (mask.some(Boolean)) writeNoStitch(pattern, new NoStitchMask(size.cols, size.rows, mask));
  return pattern;
}
