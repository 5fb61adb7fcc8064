import type { CellGrid, InstructionSettings, Pattern } from "../../document";
import { generateC2C } from "../c2c/generate";
import { generateKnit } from "../crafts/knit";
import { generateRows, TURNING_CHAIN, type RowStitch } from "../crochet/rows";
import { generateSideToSide } from "../crochet/side-to-side";
import { rowSide } from "../model/runs";
import type { ChartCell, InstructionHeader, InstructionResult, InstructionRow, PieceRecord } from "../model/types";
import { writeShapedPieces, type NoStitchInput } from "../shaped/write";
import type { InstructionWording } from "../wording/build";
import { enWording } from "../wording/en-wording";
import { garmentInfoOf } from "../garment/info";
import { readGarmentPieceRecord } from "../garment/record";
import { c2cHasHole, shapingInput } from "./entry";

/** The chart as one colour: 1 on every stitched cell, 0 under the marks. */
function oneColour(grid: CellGrid, marks: NoStitchInput): CellGrid {
  return { ...grid, cells: Uint16Array.from(marks.mask, (m) => (m ? 0 : 1)) };
}

/** Join and merge leads name the chart's colour at their row's first cell. */
function colourLeads(rows: readonly InstructionRow[], grid: CellGrid): InstructionRow[] {
  return rows.map((row) => {
    const lead = row.lead;
    if (lead?.kind !== "join" && lead?.kind !== "merge") return row;
    return { ...row, lead: { ...lead, key: grid.cells[row.first.row * grid.cols + row.first.col] } };
  });
}

/**
 * The piece rows of a marked chart worked side to side: the marks are
 * transposed (each chart column a row, counted from the start side), the
 * pieces written on that, and their rows and pieces mapped back to chart
 * columns read up or down.
 */
function sidewaysPieces(
  grid: CellGrid,
  marks: NoStitchInput,
  settings: InstructionSettings,
  options: { wording: InstructionWording; cellStitches: number; cellRows: number; stitch: RowStitch },
): { rows: InstructionRow[]; pieces: PieceRecord[] } {
  const { cols, rows } = grid;
  const mask = new Uint8Array(cols * rows);
  for (let col = 0; col < cols; col++)
    for (let row = 0; row < rows; row++) mask[col * rows + row] = marks.mask[row * cols + col];
  const corner = settings.startCorner ?? "bottomRight";
  const fromBottomEdge = corner.startsWith("bottom");
  const order = settings.rowOrder ?? "alternating";
  const swap = ({ row, col }: ChartCell): ChartCell => ({ row: col, col: row });
  const names = (marks.names ?? []).map((name) => ({ ...name, anchor: swap(name.anchor) }));
  const shaped = writeShapedPieces({
    grid: { cols: rows, rows: cols, cells: Uint16Array.from(mask, (m) => (m ? 0 : 1)) },
    noStitch: { mask, names },
    fromBottom: corner.endsWith("Right"),
    cellStitches: options.cellStitches,
    cellRows: options.cellRows,
    // Down the chart (left to right in the transposed rows) exactly when that is not the way the start edge reads first.
    shape: (n) => ({
      direction: fromBottomEdge === (order === "alternating" && n % 2 === 0) ? "leftToRight" : "rightToLeft",
      side: rowSide(n, order),
    }),
    turningChain: TURNING_CHAIN[options.stitch],
    wording: options.wording,
  });
  const mapped = shaped.rows.map(({ chartRow, ...row }): InstructionRow => {
    const up = row.direction === "rightToLeft";
    return {
      ...row,
      first: swap(row.first),
      last: swap(row.last),
      direction: up ? "bottomToTop" : "topToBottom",
      startEdge: up ? "bottom" : "top",
      chartCol: chartRow,
    };
  });
  const pieces = shaped.pieces.map((piece) => ({
    ...piece,
    anchor: swap(piece.anchor),
    spans: piece.spans.flatMap(({ chartRow, lo, hi }) =>
      Array.from({ length: hi - lo + 1 }, (_, i) => ({ chartRow: lo + i, lo: chartRow, hi: chartRow })),
    ),
  }));
  return { rows: mapped, pieces };
}

/**
 * The header of a chart's written rows without reading its colours row by
 * row, and for a shaped chart its piece rows (one colour), for the graph
 * notes printed beside a chart; a graphghan or tapestry garment piece
 * carries its garment block. Null for crafts other than graphghan,
 * tapestry, corner-to-corner and knitting.
 */
export function instructionOutline(
  chart: Pattern,
  wording: InstructionWording = enWording(),
): InstructionResult | null {
  const craft = chart.craft;
  const grid: CellGrid = { cols: chart.grid.cols, rows: chart.grid.rows, cells: chart.cells };
  if (grid.cols * grid.rows === 0) return null;
  const settings = chart.instructions;
  const record = readGarmentPieceRecord(chart.extensions);
  const { input: marks, marked } = shapingInput(chart, undefined, record);
  const options = {
    wording,
    title: chart.meta.title ?? "",
    cellStitches: chart.gauge?.cellStitches ?? 1,
    cellRows: chart.gauge?.cellRows ?? 1,
  };
  const outline = (header: InstructionHeader, rows: readonly InstructionRow[] = []): InstructionResult => ({
    header,
    rows: colourLeads(rows, grid),
    warnings: [],
  });

  if (craft === "c2c") {
    const { header } = generateC2C(grid, chart.palette, settings, options);
    const missing =
      marks && marked
        ? c2cHasHole(marks.mask, grid.cols, grid.rows, settings.startCorner)
          ? "hole"
          : "shape"
        : undefined;
    return outline({ ...header, c2c: { ...header.c2c!, ...(missing ? { shapingMethodMissing: missing } : {}) } });
  }
  if (craft === "knitStranded" || craft === "knitIntarsia") {
    const { header } = generateKnit(grid, chart.palette, settings, { ...options, craft });
    if (!marks) return outline(header);
    if (header.knit!.construction === "inTheRound") {
      if (!marked) return outline(header);
      const fromBottom = settings.rowNumbering !== "topDown";
      let castOn = 0;
      for (let s = 0; s < grid.rows && castOn === 0; s++) {
        const row = fromBottom ? grid.rows - 1 - s : s;
        for (let col = 0; col < grid.cols; col++)
          if (!marks.mask[row * grid.cols + col]) castOn += options.cellStitches;
      }
      return outline({ ...header, knit: { ...header.knit!, castOn, shapingMethodMissing: true } });
    }
    const shaped = generateKnit(oneColour(grid, marks), chart.palette, settings, {
      ...options,
      craft,
      noStitch: marks,
    });
    const pieces = shaped.header.pieces ?? [];
    return outline({ ...header, knit: { ...header.knit!, castOn: pieces[0]?.firstTotal ?? 0 }, pieces }, shaped.rows);
  }
  if (craft !== "graphghan" && craft !== "tapestry") return null;
  const garment = record ? { garment: garmentInfoOf(chart, record) } : {};
  if (settings.workDirection === "sideToSide") {
    const { header } = generateSideToSide(grid, chart.palette, settings, { ...options, craft });
    if (!marks || !marked) return outline({ ...header, ...garment });
    const sideways = sidewaysPieces(grid, marks, settings, { ...options, stitch: header.stitch as RowStitch });
    return outline({ ...header, ...garment, pieces: sideways.pieces }, sideways.rows);
  }
  const { header } = generateRows(grid, chart.palette, settings, { ...options, craft, ...garment });
  if (!marks) return outline(header);
  const shaped = generateRows(oneColour(grid, marks), chart.palette, settings, { ...options, craft, noStitch: marks });
  const { foundation: _dropped, ...rest } = header;
  return outline({ ...rest, pieces: shaped.header.pieces ?? [] }, shaped.rows);
}
