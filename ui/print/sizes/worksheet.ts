// The sizing worksheet of one's own chart that matches no size sheet: the
// size table the user chose, which size the chart is and which colour is
// its plain background, kept in the chart as `marrowlace.chartSizing`; the
// tables it offers, the size nearest the chart and the likely background.
import {
  BACKGROUND_KEY_RECORD,
  backgroundKey,
  GARMENT_PIECE_KEY,
  LAYERS_KEY,
  layerCells,
  LETTERING_RECORDS_KEY,
  listLayers,
  NO_STITCH_KEY,
  NoStitchMask,
  noStitchOf,
  setExtensionsCommand,
  writeNoStitch,
  type DocumentCommand,
  type Pattern,
} from "../../document";
import { garmentEngines, type GarmentEngine } from "../../garments";
import { generateInstructions, type InstructionResult } from "../../instructions";
import { SIZE_SHEETS, type Template } from "../../templates";
import type { SizeIssue } from "./blocks";
import { GradingBudget } from "./grading";
import {
  cellSizeInches,
  finishedInches,
  plainStitches,
  validSide,
  withoutSkeins,
  type FinishedInches,
  type OwnDesignPlacement,
} from "./own-design";

export const CHART_SIZING_KEY = "marrowlace.chartSizing";

export interface WorksheetTableSize {
  readonly id: string;
  readonly label: string;
  /** Finished flat width and length, in inches. */
  readonly width: number;
  readonly length: number;
  /** Body measurements by name, in inches. */
  readonly body?: Readonly<Record<string, number>>;
}

export interface WorksheetTable {
  readonly id: string;
  readonly sizes: readonly WorksheetTableSize[];
}

export interface ChartSizingExtension {
  readonly version: 1;
  readonly table: WorksheetTable;
  /** The id of the table size the chart is. */
  readonly currentSize: string;
  /** The background key of each piece, by piece index as text. */
  readonly backgrounds: Readonly<Record<string, number>>;
  /** Each visible stitch layer is a separate piece. */
  readonly layerPieces?: boolean;
}

const MAX_SIZES = 32;
const MAX_ID = 80;
const MAX_LABEL = 120;
const MAX_NAME = 80;
const MAX_INCHES = 10_000;
const MAX_PIECE_KEY = 120;
const MAX_PALETTE_KEY = 65_535;
/** The tables whose labels come from size sheets, cut to the size's name. */
const SHEET_TABLES: ReadonlySet<string> = new Set(["blanket", "scarf", "pillow"]);
/** The most frequent key must hold this share of the worked cells to be taken for the background without a doubt. */
const CLEAR_SHARE = 0.6;
/** A second key this close to the first in count makes the background doubtful. */
const CLOSE_SECOND = 0.8;

type Fields = Readonly<Record<string, unknown>>;

const isObject = (value: unknown): value is Fields =>
  typeof value === "object" && value !== null && !Array.isArray(value);

/** The object's own enumerable fields, read without touching its prototype or any getter. */
function ownFields(value: Fields): Map<string, unknown> | undefined {
  const fields = new Map<string, unknown>();
  for (const name of Object.keys(value)) {
    const property = Object.getOwnPropertyDescriptor(value, name);
    if (!property || !("value" in property)) return undefined;
    fields.set(name, property.value);
  }
  return fields;
}

const text = (value: unknown, max: number, min = 1): value is string =>
  typeof value === "string" && value.length >= min && value.length <= max;

const inches = (value: unknown): value is number =>
  typeof value === "number" && Number.isFinite(value) && value > 0 && value <= MAX_INCHES;

/** A record of names to values, as a plain object without a prototype; nothing when a name or value is not allowed. */
function namedValues(
  value: unknown,
  validName: (name: string) => boolean,
  validValue: (value: unknown) => value is number,
): Record<string, number> | undefined {
  if (!isObject(value)) return undefined;
  const fields = ownFields(value);
  if (!fields) return undefined;
  const out = Object.create(null) as Record<string, number>;
  for (const [name, entry] of fields) {
    if (!validName(name) || !validValue(entry)) return undefined;
    out[name] = entry;
  }
  return out;
}

function readSize(value: unknown): WorksheetTableSize | undefined {
  if (!isObject(value)) return undefined;
  const fields = ownFields(value);
  if (!fields) return undefined;
  const [id, label, width, length] = ["id", "label", "width", "length"].map((name) => fields.get(name));
  if (!text(id, MAX_ID) || !text(label, MAX_LABEL) || !inches(width) || !inches(length)) return undefined;
  const size = { id, label, width, length };
  if (!fields.has("body") || fields.get("body") === undefined) return size;
  const body = namedValues(fields.get("body"), (name) => name.length <= MAX_NAME, inches);
  return body && { ...size, body };
}

const wholeKey = (value: unknown): value is number =>
  typeof value === "number" && Number.isInteger(value) && value >= 1 && value <= MAX_PALETTE_KEY;

/**
 * A size sheet's labels cut to the size's name (the part before " — "),
 * each name that occurs more than once numbered " · 1", " · 2" … in order.
 */
export function sheetLabels(labels: readonly string[]): string[] {
  const names = labels.map((label) => label.split(" — ")[0]);
  const seen = new Map<string, number>();
  return names.map((name) => {
    if (names.filter((other) => other === name).length === 1) return name;
    const count = (seen.get(name) ?? 0) + 1;
    seen.set(name, count);
    return `${name} · ${count}`;
  });
}

/**
 * The worksheet a value holds, checked field by field and copied, or
 * nothing. Values from a chart file are copied only as their own fields,
 * into objects without a prototype.
 */
export function readChartSizing(value: unknown): ChartSizingExtension | undefined {
  if (!isObject(value)) return undefined;
  const fields = ownFields(value);
  if (!fields || fields.get("version") !== 1) return undefined;
  const table = fields.get("table");
  if (!isObject(table)) return undefined;
  const tableFields = ownFields(table);
  const tableId = tableFields?.get("id");
  const list = tableFields?.get("sizes");
  if (typeof tableId !== "string" || !Array.isArray(list) || list.length < 1 || list.length > MAX_SIZES)
    return undefined;
  const sizes: WorksheetTableSize[] = [];
  for (let i = 0; i < list.length; i++) {
    const size = Object.hasOwn(list, i) ? readSize(list[i]) : undefined;
    if (!size) return undefined;
    sizes.push(size);
  }
  if (new Set(sizes.map((s) => s.id)).size !== sizes.length) return undefined;
  if (new Set(sizes.map((s) => s.label.trim().toLowerCase())).size !== sizes.length) return undefined;
  const currentSize = fields.get("currentSize");
  if (typeof currentSize !== "string" || !sizes.some((s) => s.id === currentSize)) return undefined;
  const backgrounds = namedValues(fields.get("backgrounds"), (name) => name.length <= MAX_PIECE_KEY, wholeKey);
  if (!backgrounds) return undefined;
  const layerPieces = fields.get("layerPieces");
  if (layerPieces !== undefined && typeof layerPieces !== "boolean") return undefined;
  const labels = SHEET_TABLES.has(tableId) ? sheetLabels(sizes.map((s) => s.label)) : undefined;
  return {
    version: 1,
    table: { id: tableId, sizes: labels ? sizes.map((size, i) => ({ ...size, label: labels[i] })) : sizes },
    currentSize,
    backgrounds,
    ...(layerPieces !== undefined ? { layerPieces } : {}),
  };
}

/** A value that is not a sizing worksheet, given to be remembered. */
export class InvalidSizingWorksheet extends Error {
  constructor() {
    super("invalid sizing worksheet");
  }
}

/** The command that keeps the worksheet in the chart; one undo step, none when the chart already keeps the same. */
export function rememberChartSizingCommand(value: unknown, label: string): DocumentCommand {
  const sizing = readChartSizing(value);
  if (!sizing) throw new InvalidSizingWorksheet();
  // Plain objects again, so the stored record is ordinary JSON.
  const stored: unknown = JSON.parse(JSON.stringify(sizing));
  return setExtensionsCommand("chartSizing", label, () => ({ [CHART_SIZING_KEY]: stored }));
}

/** The size a chart is nearest to by its finished size; the first size without one ("" for no size). */
export function nearestTableSize(chart: Pattern, table: WorksheetTable): string {
  const own = finishedInches(chart);
  if (!own) return table.sizes[0]?.id ?? "";
  let best = "";
  let distance = Number.POSITIVE_INFINITY;
  for (const size of table.sizes) {
    const d = Math.abs(Math.log(size.width / own.width)) + Math.abs(Math.log(size.length / own.length));
    if (d < distance) [best, distance] = [size.id, d];
  }
  return best;
}

/**
 * The key most likely the chart's plain background: the editor's stored
 * one, else the key of most worked cells, else the chart's background key;
 * doubtful when the keys' counts leave it open.
 */
export function detectBackground(chart: Pattern): { readonly key: number; readonly ambiguous: boolean } {
  const marks = noStitchOf({ ...chart, cells: chart.cells.slice(), extensions: { ...chart.extensions } })?.mask;
  const counts = new Map<number, number>();
  let worked = 0;
  chart.cells.forEach((key, i) => {
    if (key === 0 || (marks?.[i] ?? 0) !== 0) return;
    counts.set(key, (counts.get(key) ?? 0) + 1);
    worked++;
  });
  const ranked = [...counts].sort((a, b) => b[1] - a[1]);
  const stored = chart.extensions[BACKGROUND_KEY_RECORD];
  const key =
    typeof stored === "number" && chart.palette.some((e) => e.key === stored)
      ? stored
      : (ranked[0]?.[0] ?? backgroundKey(chart));
  const ambiguous =
    ranked.length > 1 && (ranked[0][1] < CLEAR_SHARE * worked || ranked[1][1] > CLOSE_SECOND * ranked[0][1]);
  return { key, ambiguous };
}

/** A garment's sizes as a body table: half the bust (or chest) across and the finished length down. */
function bodyTable(engine: GarmentEngine): WorksheetTable | undefined {
  const worksheet = engine.bodyWorksheet;
  if (!worksheet) return undefined;
  const sizes = engine.sizes.flatMap((size): WorksheetTableSize[] => {
    const body = engine.prefill(size);
    let length: number | undefined;
    try {
      length = engine.finishedMeasurements({ size, measurements: body })[worksheet.lengthField];
    } catch {
      return [];
    }
    const across = worksheet.widthBodyFields.map((field) => body[field]).find(inches);
    const width = across === undefined ? undefined : across * worksheet.widthScale;
    return inches(width) && inches(length) ? [{ id: size, label: size, width, length, body }] : [];
  });
  return sizes.length > 0 ? { id: worksheet.id, sizes } : undefined;
}

/**
 * The size tables a chart can be printed in: the garments' body tables in
 * their worksheets' order, then blanket, scarf and pillow sizes (the user's
 * size sheet of that category, else the built-in one) at the chart's gauge.
 * None when the chart has no finished size.
 */
export function worksheetTables(
  chart: Pattern,
  definitions: readonly Template[],
  engines: readonly GarmentEngine[] = garmentEngines,
): WorksheetTable[] {
  if (!finishedInches(chart)) return [];
  const tables: WorksheetTable[] = [];
  const ordered = [...engines].sort(
    (a, b) =>
      (a.bodyWorksheet?.order ?? Number.POSITIVE_INFINITY) - (b.bodyWorksheet?.order ?? Number.POSITIVE_INFINITY),
  );
  for (const engine of ordered) {
    if (tables.some((table) => table.id === engine.bodyWorksheet?.id)) continue;
    const table = bodyTable(engine);
    if (table) tables.push(table);
  }
  for (const category of SHEET_TABLES) {
    const isSheet = (definition: Template) => definition.kind === "size" && definition.category === category;
    const sheet = definitions.find(isSheet) ?? SIZE_SHEETS.find(isSheet);
    if (!sheet) continue;
    const labels = sheetLabels(sheet.sizes.map((size) => size.label));
    const sizes = sheet.sizes.flatMap((size, i): WorksheetTableSize[] => {
      const finished = finishedInches(chart, size.cols ?? Number.NaN, size.rows ?? Number.NaN);
      return finished && inches(finished.width) && inches(finished.length)
        ? [{ id: size.id, label: labels[i], ...finished }]
        : [];
    });
    tables.push({ id: category, sizes });
  }
  return tables;
}

/** A copy to read layer and no-stitch records from: the first read of a stored record changes the chart. */
const readable = (chart: Pattern): Pattern => ({
  ...chart,
  cells: chart.cells.slice(),
  extensions: { ...chart.extensions },
});

/** Charges splitting a chart into its layers: its cells once per layer. Throws `GradingBudgetError` when too many. */
export function layerPieceBudget(chart: Pattern, layerPieces: boolean | undefined): void {
  const layers = layerPieces ? listLayers(readable(chart)).length : 1;
  new GradingBudget().charge(chart.grid.cols * chart.grid.rows * Math.max(1, layers));
}

/**
 * The pieces of a design: the chart itself, or with `layerPieces` each
 * visible stitch layer with cells as a chart of its own, titled with the
 * layer's name and cut to the layer's worked cells; the cells around them
 * are empty and marked no-stitch.
 */
export function splitLayerPieces(chart: Pattern, layerPieces: boolean | undefined): Pattern[] {
  if (!layerPieces || !Object.hasOwn(chart.extensions, LAYERS_KEY)) return [chart];
  layerPieceBudget(chart, layerPieces);
  const source = readable(chart);
  const marks = noStitchOf(readable(chart))?.mask;
  const { cols } = chart.grid;
  const pieces = listLayers(source)
    .filter((layer) => layer.kind === "stitch" && layer.visible && layer.hasContent)
    .flatMap((layer) => {
      const cells = layerCells(source, layer.id);
      if (!cells) return [];
      const worked = (i: number) => cells[i] !== 0 && (marks?.[i] ?? 0) === 0;
      let [left, top, right, bottom] = [cols, chart.grid.rows, -1, -1];
      for (let i = 0; i < cells.length; i++) {
        if (!worked(i)) continue;
        const [row, col] = [Math.floor(i / cols), i % cols];
        [left, right, top, bottom] = [
          Math.min(left, col),
          Math.max(right, col),
          Math.min(top, row),
          Math.max(bottom, row),
        ];
      }
      return right < 0 ? [] : [layerPiece(chart, layer.name, cells, worked, { left, top, right, bottom })];
    });
  return pieces.length > 0 ? pieces : [chart];
}

/** One layer's cells cut to a box, as a chart of its own without the records of the whole design. */
function layerPiece(
  chart: Pattern,
  name: string,
  cells: Uint16Array,
  worked: (i: number) => boolean,
  box: { left: number; top: number; right: number; bottom: number },
): Pattern {
  const [width, height] = [box.right - box.left + 1, box.bottom - box.top + 1];
  const out = new Uint16Array(width * height);
  const mask = new NoStitchMask(width, height);
  for (let row = 0; row < height; row++)
    for (let col = 0; col < width; col++) {
      const from = (box.top + row) * chart.grid.cols + box.left + col;
      if (worked(from)) out[row * width + col] = cells[from];
      else mask.mask[row * width + col] = 1;
    }
  const extensions = Object.fromEntries(
    Object.entries(chart.extensions).filter(
      ([key]) => ![LAYERS_KEY, LETTERING_RECORDS_KEY, GARMENT_PIECE_KEY, NO_STITCH_KEY].includes(key),
    ),
  );
  const copy = structuredClone({ ...chart, cells: new Uint16Array(0), extensions });
  const piece: Pattern = {
    ...copy,
    meta: { ...copy.meta, title: name },
    grid: { ...copy.grid, cols: width, rows: height },
    cells: out,
  };
  writeNoStitch(piece, mask);
  return piece;
}

/** Records of the whole design, its lettering and its progress, which a piece at another size cannot keep. */
const PIECE_ONLY_RECORDS = [LAYERS_KEY, LETTERING_RECORDS_KEY, "marrowlace.progress", GARMENT_PIECE_KEY];

/** Whether every row repeats the first storage row, cell for cell, with no empty cell. */
function rowsRepeat(chart: Pattern): boolean {
  const { cols, rows } = chart.grid;
  return rows > 1 && chart.cells.every((key, i) => key !== 0 && key === chart.cells[i % cols]);
}

/** The box of worked cells whose key is not the background's, or none. */
function artworkOf(chart: Pattern, marks: Uint8Array | undefined, background: number) {
  const { cols, rows } = chart.grid;
  let [left, top, right, bottom] = [cols, rows, -1, -1];
  chart.cells.forEach((key, i) => {
    if (key === 0 || key === background || (marks?.[i] ?? 0) !== 0) return;
    const [row, col] = [Math.floor(i / cols), i % cols];
    [left, right, top, bottom] = [Math.min(left, col), Math.max(right, col), Math.min(top, row), Math.max(bottom, row)];
  });
  return right < 0 ? undefined : { col: left, row: top, width: right - left + 1, height: bottom - top + 1 };
}

/**
 * A piece at another stitch and row count: its outline scaled by the
 * nearest cell, the background filling it and the artwork copied whole,
 * keeping its offset from the centre line and its distance from the top
 * or the last row; a band whose rows all repeat the first keeps its colour
 * columns in every length. With `keepCurrent` the piece stays as it is.
 * Nothing when the piece cannot be resized so, or the artwork would leave
 * the grid or meet a cell outside the outline.
 */
export function resizePieceToSize(
  chart: Pattern,
  cols: number,
  rows: number,
  background: number,
  keepCurrent = false,
): { readonly pattern: Pattern; readonly placement?: OwnDesignPlacement } | undefined {
  const old = chart.grid;
  const keys = new Set(chart.palette.map((entry) => entry.key as number));
  if (chart.cells.length !== old.cols * old.rows || chart.cells.some((key) => key !== 0 && !keys.has(key)))
    return undefined;
  if (!validSide(cols) || !validSide(rows) || !keys.has(background) || !plainStitches(chart)) return undefined;
  const source = readable(chart);
  const marks = noStitchOf(source)?.mask;
  const outside = (i: number) => source.cells[i] === 0 || (marks?.[i] ?? 0) !== 0;
  const repeating = cols === old.cols && !marks && rowsRepeat(chart);
  const box = repeating ? undefined : artworkOf(source, marks, background);
  let placement: OwnDesignPlacement | undefined;
  if (box) {
    const anchor = box.row <= old.rows - box.row - box.height ? "top" : "hem";
    const targetX = keepCurrent ? box.col : Math.floor((cols - box.width) / 2 + box.col - (old.cols - box.width) / 2);
    const targetY = keepCurrent || anchor === "top" ? box.row : rows - (old.rows - box.row);
    placement = { sourceX: box.col, sourceY: box.row, targetX, targetY, width: box.width, height: box.height, anchor };
    if (targetX < 0 || targetY < 0 || targetX + box.width > cols || targetY + box.height > rows) return undefined;
  }
  if (keepCurrent) return { pattern: structuredClone(chart), ...(placement ? { placement } : {}) };

  const cells = new Uint16Array(cols * rows).fill(background);
  const mask = new NoStitchMask(cols, rows);
  for (let r = 0; r < rows; r++) {
    const from = Math.min(old.rows - 1, Math.floor(((r + 0.5) * old.rows) / rows)) * old.cols;
    for (let c = 0; c < cols; c++)
      if (outside(from + Math.min(old.cols - 1, Math.floor(((c + 0.5) * old.cols) / cols)))) {
        mask.mask[r * cols + c] = 1;
        cells[r * cols + c] = 0;
      }
  }
  if (placement)
    for (let r = 0; r < placement.height; r++)
      for (let c = 0; c < placement.width; c++) {
        const from = (placement.sourceY + r) * old.cols + placement.sourceX + c;
        const to = (placement.targetY + r) * cols + placement.targetX + c;
        if (outside(from) || mask.mask[to] !== 0) return undefined;
        cells[to] = source.cells[from];
      }
  if (repeating) for (let i = 0; i < cells.length; i++) cells[i] = chart.cells[i % cols];
  const extensions = Object.fromEntries(
    Object.entries(chart.extensions).filter(([key]) => key !== NO_STITCH_KEY && !PIECE_ONLY_RECORDS.includes(key)),
  );
  const copy = structuredClone({ ...chart, cells: new Uint16Array(0), extensions });
  const pattern: Pattern = {
    ...copy,
    grid: { ...copy.grid, cols, rows },
    cells,
    palette: copy.palette.map(withoutSkeins),
  };
  writeNoStitch(pattern, mask);
  return { pattern, ...(placement ? { placement } : {}) };
}

/** One piece of a design in one size of the worksheet's table. */
export interface WorksheetPiece {
  readonly size: string;
  readonly label: string;
  readonly current: boolean;
  readonly pattern: Pattern;
  readonly placement?: OwnDesignPlacement;
  readonly instructions: InstructionResult;
  readonly finishedInches?: FinishedInches;
}

export interface WorksheetSize {
  readonly size: string;
  readonly label: string;
  /** One per piece, in the pieces' order. */
  readonly pieces: readonly WorksheetPiece[];
}

/**
 * A piece's stitch and row count in a table size: the first piece takes
 * the size's width and length, every other piece its own grown in the same
 * proportion, each at its own gauge; the current size keeps the piece's
 * grid. Nothing for a piece that cannot be sized.
 */
function pieceGrid(
  piece: Pattern,
  index: number,
  first: FinishedInches,
  size: WorksheetTableSize,
  current: boolean,
): { cols: number; rows: number } | undefined {
  const own = finishedInches(piece);
  const cell = cellSizeInches(piece);
  if (!own || !cell || !plainStitches(piece)) return undefined;
  if (current) return { cols: piece.grid.cols, rows: piece.grid.rows };
  const width = index === 0 ? size.width : (own.width * size.width) / first.width;
  const length = index === 0 ? size.length : (own.length * size.length) / first.length;
  return { cols: Math.round(width / cell.width), rows: Math.round(length / cell.length) };
}

const requestedSizes = (sizing: ChartSizingExtension, ids: readonly string[]) =>
  sizing.table.sizes.filter((size) => ids.includes(size.id));

/**
 * Charges the pieces and every requested size of them that can be made to
 * one grading budget, each size's cells with the piece's cells as the work
 * of laying it out. Throws `GradingBudgetError` once over.
 */
export function checkWorksheetBudget(pieces: readonly Pattern[], worksheet: unknown, ids: readonly string[]): void {
  const sizing = readChartSizing(worksheet);
  const first = pieces[0] && finishedInches(pieces[0]);
  if (!sizing || !first) return;
  const wanted = requestedSizes(sizing, ids);
  if (wanted.length === 0) return;
  const budget = new GradingBudget();
  const cellsOf = (piece: Pattern) => piece.grid.cols * piece.grid.rows;
  for (const piece of pieces) budget.charge(cellsOf(piece));
  for (const size of wanted)
    pieces.forEach((piece, i) => {
      const grid = pieceGrid(piece, i, first, size, size.id === sizing.currentSize);
      if (grid && validSide(grid.cols) && validSide(grid.rows)) budget.charge(grid.cols * grid.rows, cellsOf(piece));
    });
}

/** Written rows that exist and every one of which checks out. */
function writtenRows(chart: Pattern): InstructionResult | undefined {
  try {
    const result = generateInstructions(chart);
    return result.rows.length > 0 && result.rows.every((row) => row.verified) ? result : undefined;
  } catch {
    return undefined;
  }
}

/**
 * Every requested size of the worksheet's table, in the table's order,
 * with each piece resized to it and its written rows checked; a size one
 * of whose pieces fails is in `excluded` (the piece's index as `pieceId`).
 * Throws `GradingBudgetError` when the sizes together are too large.
 */
export function buildWorksheetSizes(
  pieces: readonly Pattern[],
  worksheet: unknown,
  ids: readonly string[],
): { readonly sizes: WorksheetSize[]; readonly excluded: SizeIssue[] } {
  const sizing = readChartSizing(worksheet);
  const sizes: WorksheetSize[] = [];
  const excluded: SizeIssue[] = [];
  if (!sizing || pieces.length === 0) return { sizes, excluded };
  checkWorksheetBudget(pieces, sizing, ids);
  const first = finishedInches(pieces[0]);
  for (const size of requestedSizes(sizing, ids)) {
    const current = size.id === sizing.currentSize;
    const made: WorksheetPiece[] = [];
    for (const [i, piece] of pieces.entries()) {
      const leave = (code: string, message: string) =>
        excluded.push({ code, message, pieceId: String(i), size: size.label });
      const grid = first && pieceGrid(piece, i, first, size, current);
      if (!grid) {
        leave("unsupportedChart", "piece cannot be sized");
        break;
      }
      const background = sizing.backgrounds[String(i)] ?? detectBackground(piece).key;
      const resized = resizePieceToSize(piece, grid.cols, grid.rows, background, current);
      if (!resized) {
        leave("artworkTooLarge", `piece ${grid.cols} × ${grid.rows}`);
        break;
      }
      const instructions = writtenRows(resized.pattern);
      if (!instructions) {
        leave("verificationFailed", "written rows not verified");
        break;
      }
      const inches = finishedInches(resized.pattern);
      made.push({
        size: size.id,
        label: size.label,
        current,
        pattern: resized.pattern,
        ...(resized.placement ? { placement: resized.placement } : {}),
        instructions,
        ...(inches ? { finishedInches: inches } : {}),
      });
    }
    if (made.length === pieces.length) sizes.push({ size: size.id, label: size.label, pieces: made });
  }
  return { sizes, excluded };
}
