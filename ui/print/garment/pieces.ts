// Saved garment piece charts as both checks read them: the record's fields
// by own members and checked by type, the quantity, the working settings
// and one pass over the cells against the redrafted twin; and the redraft
// made like the saved garment, its removed pieces dropped and its
// quantities taken.
import { garmentPieceRecordOf, noStitchOf, ownField, type Pattern } from "../../document";
import { findGarmentEngine, type AssemblyRecipe, type GarmentChartSet, type GarmentEngine } from "../../garments";

/** A saved piece chart; a piece that could not be read is given as null. */
export type SavedPiece = Pattern | null | undefined;

export type PieceRecord = Readonly<Record<string, unknown>>;

export const MAX_PIECE_QUANTITY = 10000;

export const recordOf = (chart: Pattern): PieceRecord | undefined => garmentPieceRecordOf(chart.extensions);

export const field = (record: PieceRecord, key: string): unknown => ownField(record, key);

export const wholeIn = (value: unknown, low: number, high: number): value is number =>
  Number.isInteger(value) && (value as number) >= low && (value as number) <= high;

/** A saved chart with its record and piece id, read once. */
export interface SavedChart {
  readonly chart: Pattern;
  readonly record: PieceRecord;
  readonly pieceId: string;
}

/** The record fields of a piece's shaping that both checks hold to the redraft; each check adds its own. */
export const SHAPING_FIELDS = [
  "constructionDirection",
  "worked",
  "instructionConstruction",
  "foundationStitches",
  "ribJoinAdvances",
  "ribAttachment",
  "roundEyelets",
  "cardiganBand",
  "backLoopFromRow",
  "slitRows",
  "dividers",
  "bustShaping",
  "landmarks",
  "sleeveSide",
  "sleeveFaces",
] as const;

/**
 * The garment and size a record names, with the engine that drafts it; none for an unknown garment, one
 * coming soon or a size it does not have.
 */
export function garmentOf(
  record: PieceRecord,
): { readonly engine: GarmentEngine; readonly garmentId: string; readonly size: string } | undefined {
  const garmentId = field(record, "garmentId");
  const size = field(record, "size");
  const engine = typeof garmentId === "string" ? findGarmentEngine(garmentId) : undefined;
  return engine && engine.status !== "comingSoon" && typeof size === "string" && engine.sizes.includes(size)
    ? { engine, garmentId: engine.id, size }
    : undefined;
}

/** The piece's quantity: the record's `qty`, 1 without a record or a `qty`. */
export function pieceQuantity(chart: Pattern): number {
  const record = recordOf(chart);
  const qty = record === undefined ? undefined : field(record, "qty");
  if (qty === undefined) return 1;
  if (!wholeIn(qty, 0, MAX_PIECE_QUANTITY)) throw new RangeError("invalid garment piece quantity");
  return qty;
}

/** Every redrafted chart by its piece id: each piece, then its bust companion. */
export function draftedCharts(made: GarmentChartSet): Map<string, Pattern> {
  const charts = new Map<string, Pattern>();
  for (const { piece, pattern, bust } of made.patterns.pieces) {
    charts.set(piece.id, pattern);
    if (bust) charts.set(bust.piece.id, bust.pattern);
  }
  return charts;
}

/** The bust companions of the redraft, each with its main piece. */
export const bustPairs = (made: GarmentChartSet): (readonly [main: string, bust: string])[] =>
  made.patterns.pieces.flatMap(({ piece, bust }) => (bust ? [[piece.id, bust.piece.id] as const] : []));

/** The same craft and grid, worked the same way, with the same stitches and rows in a cell. */
export function sameWorking(saved: Pattern, drafted: Pattern): boolean {
  const a = saved.instructions;
  const b = drafted.instructions;
  return (
    saved.craft === drafted.craft &&
    saved.grid.cols === drafted.grid.cols &&
    saved.grid.rows === drafted.grid.rows &&
    (a.workDirection ?? "rows") === (b.workDirection ?? "rows") &&
    a.rowNumbering === b.rowNumbering &&
    a.rowOrder === b.rowOrder &&
    a.startCorner === b.startCorner &&
    a.leftHanded === b.leftHanded &&
    (a.rowStitch ?? "sc") === (b.rowStitch ?? "sc") &&
    (saved.gauge?.cellStitches ?? 1) === (drafted.gauge?.cellStitches ?? 1) &&
    (saved.gauge?.cellRows ?? 1) === (drafted.gauge?.cellRows ?? 1)
  );
}

/** A lookup of the palette's keys, 0 never among them. */
export function paletteKeys(chart: Pattern): Uint8Array | undefined {
  if (!Array.isArray(chart.palette)) return undefined;
  const keys = new Uint8Array(65536);
  for (const entry of chart.palette) {
    const key = ownField(entry, "key");
    if (wholeIn(key, 1, 65535)) keys[key] = 1;
  }
  return keys;
}

/**
 * One pass over the cells: the same count, no-stitch marks on the same cells and, with `keys`, every stitched
 * cell holding one of them. Colours are not compared, so artwork drawn on a piece passes.
 */
export function sameCells(saved: Pattern, drafted: Pattern, keys?: Uint8Array): boolean {
  const cells = saved.cells;
  if (cells.length !== drafted.cells.length) return false;
  const ours = noStitchOf(saved)?.mask;
  const theirs = noStitchOf(drafted)?.mask;
  for (let i = 0; i < cells.length; i++) {
    const marked = ours !== undefined && ours[i] !== 0;
    if (marked !== (theirs !== undefined && theirs[i] !== 0)) return false;
    if (keys && !marked && keys[cells[i]] !== 1) return false;
  }
  return true;
}

/** The assembly without the removed pieces: their entries and the steps that name them. */
export function withoutPieces(assembly: AssemblyRecipe, removed: ReadonlySet<string>): AssemblyRecipe {
  const names = (ids: readonly string[] | undefined) => ids?.some((id) => removed.has(id)) ?? false;
  const steps = assembly.steps.filter((step) => !names(step.pieceIds));
  const sewn = [...new Set(steps.flatMap((step) => step.sewnPieceIds ?? []))];
  return {
    ...assembly,
    pieces: assembly.pieces.filter(
      (row) => !(row.pieceId !== undefined && removed.has(row.pieceId)) && !names(row.requiresPieceIds),
    ),
    steps,
    sewnPieceIds: sewn,
  };
}

/** A copy with another quantity that keeps the members a spread would lose (a legacy piece's direction). */
export function withQty<T extends { readonly qty: number }>(value: T, qty: number): T {
  const members: PropertyDescriptorMap = Object.getOwnPropertyDescriptors(value);
  members.qty = { value: qty, enumerable: true, writable: true, configurable: true };
  return Object.create(Object.getPrototypeOf(value), members) as T;
}
