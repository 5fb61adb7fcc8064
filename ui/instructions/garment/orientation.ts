// Pieces drawn as worn. A band worked sideways is charted turned: its
// columns are the rows worked and its rows the stitches, perhaps folded.
// The writers read rows across a chart, so the band is written on a worked
// copy (the piece as drafted, first row at the bottom) and its rows are
// mapped back onto the chart; the garment wording unfolds them again.
import {
  asWornDirection,
  chartCellFor,
  garmentPieceRecordOf,
  GARMENT_PIECE_KEY,
  NoStitchMask,
  ownField,
  pieceCellFor,
  writeNoStitch,
  type ConstructionDirection,
  type Pattern,
} from "../../document";
import { InstructionError } from "../errors";
import type { ChartCell, InstructionResult, InstructionRow, PieceRecord } from "../model/types";
import { filledSettings } from "../model/writer";

const BAD_DIRECTION = "This piece has invalid construction direction data.";
const CHART_DISAGREES = "The chart settings disagree with its declared construction direction.";
const BAND_DISAGREES = "The band settings disagree with its declared construction direction.";

/** The direction of a chart drawn as worn, refused when its record's direction does not parse. */
function asWornDirectionOf(chart: Pattern): ConstructionDirection | undefined {
  if (ownField(garmentPieceRecordOf(chart.extensions), "chartOrientation") !== "asWorn") return undefined;
  const direction = asWornDirection(chart);
  if (!direction) throw new InstructionError("invalidOption", BAD_DIRECTION);
  return direction;
}

/**
 * Where the worked copy's cells lie on the chart: the copy is the piece as
 * drafted (`cols` stitches, `rows` rows, first row at the bottom). A band's
 * chart row is its stitch's and its chart column its row's, so one look-up
 * of each serves every cell.
 */
function chartPlaces(direction: ConstructionDirection, chart: Pattern) {
  const cols = chart.grid.rows;
  const rows = chart.grid.cols;
  const rowOfStitch = Int32Array.from({ length: cols }, (_, s) => chartCellFor(direction, cols, rows, 0, s).row);
  const colOfRow = Int32Array.from({ length: rows }, (_, r) => chartCellFor(direction, cols, rows, r, 0).col);
  return {
    cols,
    rows,
    rowOfStitch,
    colOfRow,
    toChart: (cell: ChartCell): ChartCell => ({ row: rowOfStitch[cell.col], col: colOfRow[rows - 1 - cell.row] }),
  };
}

/**
 * The copy a piece drawn as worn is written on, or undefined when it is
 * written as drawn. Refuses a direction that does not parse and settings
 * that contradict it: a piece other than a band numbers its rows from the
 * top exactly when its direction starts there, and is not worked side to
 * side; a band is worked side to side, rows numbered from the top, starting
 * at the corner its first row's first stitch lies at. The copy holds the
 * piece as drafted, cells as tall as they were wide, worked in rows from
 * the bottom right, its record a legacy one; `marksOf` gives the marks it
 * carries (turned with the cells, piece names with their anchors).
 */
export function toWorkedOrientation(
  chart: Pattern,
  marksOf: (chart: Pattern) => NoStitchMask | null | undefined,
): Pattern | undefined {
  const direction = asWornDirectionOf(chart);
  if (!direction) return undefined;
  const settings = chart.instructions;
  if (direction.kind !== "sidewaysBand") {
    const fromTop = settings.rowNumbering === "topDown";
    if (fromTop !== (direction.rowsFrom === "top") || settings.workDirection === "sideToSide")
      throw new InstructionError("invalidOption", CHART_DISAGREES);
    return undefined;
  }
  const corner = direction.stitchesFrom === "top" ? "bottomLeft" : "topLeft";
  if (settings.workDirection !== "sideToSide" || settings.rowNumbering !== "topDown" || settings.startCorner !== corner)
    throw new InstructionError("invalidOption", BAND_DISAGREES);

  const { cols, rows, rowOfStitch, colOfRow } = chartPlaces(direction, chart);
  const chartCols = chart.grid.cols;
  const rowStart = rowOfStitch.map((row) => row * chartCols);
  const at = (row: number, col: number) => rowStart[col] + colOfRow[rows - 1 - row];
  const cells = new Uint16Array(cols * rows);
  for (let row = 0; row < rows; row++) {
    const column = colOfRow[rows - 1 - row];
    for (let col = 0; col < cols; col++) cells[row * cols + col] = chart.cells[rowStart[col] + column];
  }

  const {
    chartOrientation: _asWorn,
    constructionDirection: _direction,
    ...legacy
  } = garmentPieceRecordOf(chart.extensions)!;
  const copy: Pattern = {
    ...chart,
    grid: { ...chart.grid, cols, rows, cellAspect: 1 / chart.grid.cellAspect },
    cells,
    instructions: { ...settings, workDirection: "rows", rowNumbering: "bottomUp", startCorner: "bottomRight" },
    // The record and the marks are all the writers read of a chart's extensions.
    extensions: { [GARMENT_PIECE_KEY]: legacy },
  };
  const marks = marksOf(chart);
  if (marks && marks.cols === chartCols && marks.rows === chart.grid.rows) {
    const turned = new NoStitchMask(cols, rows);
    for (let row = 0; row < rows; row++) {
      for (let col = 0; col < cols; col++) {
        const from = at(row, col);
        turned.mask[row * cols + col] = marks.mask[from];
        turned.under[row * cols + col] = marks.under[from];
      }
    }
    turned.names = marks.names.map(({ name, anchor }) => {
      const piece = pieceCellFor(direction, chartCols, chart.grid.rows, anchor.row, anchor.col);
      return { name, anchor: { row: rows - 1 - piece.row, col: piece.col } };
    });
    writeNoStitch(copy, turned);
  }
  return copy;
}

/**
 * A row's members but its chart row (a band's rows lie along chart
 * columns), copied one by one: spreading a thousand rows into new objects
 * takes several times as long.
 */
function withoutChartRow(row: InstructionRow): { -readonly [K in keyof InstructionRow]: InstructionRow[K] } {
  const copy: Record<string, unknown> = {};
  for (const key in row) if (key !== "chartRow") copy[key] = row[key as keyof InstructionRow];
  return copy as unknown as InstructionRow;
}

/** How far a chart row's middle is from the fold line between rows `fold` - 1 and `fold`. */
const fromFold = (row: number, fold: number) => Math.abs(row + 0.5 - fold);

/**
 * A result written on the worked copy of `chart` (a band drawn as worn),
 * on the chart: every row keeps where it lay in the copy, and gets its
 * chart cells, its column and which way it runs up or down the chart (a
 * band folded across its rows also the cells it passes and whether it runs
 * towards the fold); pieces get their anchors on the chart and a span for
 * every cell; the header the chart's sizes and settings, the band's
 * direction in its garment block, and the side-to-side block.
 */
export function toChartOrientation(result: InstructionResult, chart: Pattern): InstructionResult {
  const direction = asWornDirectionOf(chart);
  if (direction?.kind !== "sidewaysBand") return result;
  const { toChart } = chartPlaces(direction, chart);
  const fold = direction.fold?.axis === "rows" ? direction.fold : undefined;
  const foldLine = fold ? Math.round(chart.grid.rows * fold.at) : 0;

  const rows = result.rows.map((row): InstructionRow => {
    const { first, last, direction: worked, startEdge, chartRow } = row;
    const mapped = withoutChartRow(row);
    // Right to left, a worked row runs from its high stitches to stitch 1: down the chart when stitch 1 is at the bottom.
    const downwards = (worked === "rightToLeft") === (direction.stitchesFrom === "bottom");
    mapped.first = toChart(first);
    mapped.last = toChart(last);
    mapped.direction = downwards ? "topToBottom" : "bottomToTop";
    mapped.startEdge = downwards ? "top" : "bottom";
    mapped.chartCol = mapped.first.col;
    if (fold) {
      const step = last.col >= first.col ? 1 : -1;
      const cells: ChartCell[] = [];
      for (let col = first.col; col !== last.col + step; col += step) cells.push(toChart({ row: first.row, col }));
      const towards = cells.length > 1 && fromFold(cells[1].row, foldLine) < fromFold(cells[0].row, foldLine);
      mapped.cells = cells;
      mapped.foldDirection = towards ? "towardsFold" : "awayFromFold";
    }
    mapped.workCoordinates =
      chartRow === undefined
        ? { first, last, direction: worked, startEdge }
        : { first, last, direction: worked, startEdge, chartRow };
    return mapped;
  });
  const { header } = result;
  const pieces = header.pieces?.map(
    (piece): PieceRecord => ({
      ...piece,
      anchor: toChart(piece.anchor),
      spans: piece.spans.flatMap(({ chartRow, lo, hi }) =>
        Array.from({ length: hi - lo + 1 }, (_, i) => {
          const cell = toChart({ row: chartRow, col: lo + i });
          return { chartRow: cell.row, lo: cell.col, hi: cell.col };
        }),
      ),
    }),
  );
  return {
    ...result,
    header: {
      ...header,
      chartCols: chart.grid.cols,
      chartRows: chart.grid.rows,
      settings: filledSettings(chart.instructions),
      sideToSide: { startEdge: "left", from: direction.stitchesFrom === "top" ? "bottom" : "top" },
      ...(header.garment ? { garment: { ...header.garment, constructionDirection: direction } } : {}),
      ...(pieces ? { pieces } : {}),
    },
    rows,
    workCoordinates: {
      chartCols: header.chartCols,
      chartRows: header.chartRows,
      settings: header.settings,
      ...(header.pieces ? { pieces: header.pieces } : {}),
    },
  };
}

/** A result in worked coordinates: a band drawn as worn as its worked copy was written; any other result as it is. */
export function unfoldWorkedRows(result: InstructionResult): InstructionResult {
  const worked = result.workCoordinates;
  if (!worked) return result;
  const { workCoordinates: _worked, ...rest } = result;
  const { sideToSide: _sideways, pieces: _pieces, ...header } = result.header;
  return {
    ...rest,
    header: {
      ...header,
      chartCols: worked.chartCols,
      chartRows: worked.chartRows,
      settings: worked.settings,
      ...(worked.pieces ? { pieces: worked.pieces } : {}),
    },
    rows: result.rows.map(({ workCoordinates: at, cells: _cells, foldDirection: _fold, chartCol: _col, ...row }) =>
      at ? { ...row, ...at } : row,
    ),
  };
}
