import type { Craft } from "../../../base/vocabulary";
import type { Pattern } from "../../pattern/types";
import { decodeRle1, encodeRle1 } from "../rle1";
import { LiveViews } from "../live-view";

export const NO_STITCH_KEY = "marrowlace.noStitch";

const MAX_PIECES = 500;
const MAX_PIECE_NAME = 60;

export interface PieceName {
  readonly name: string;
  readonly anchor: { readonly row: number; readonly col: number };
}

/**
 * Decoded no-stitch marks. The chart's plain cells hold 0 on every marked
 * cell; the colour that was there lives on as the key "under" the mark.
 */
export class NoStitchMask {
  /** 1 = marked. */
  readonly mask: Uint8Array;
  /** Key under each mark; 0 on unmarked cells. */
  readonly under: Uint16Array;
  names: readonly PieceName[] = [];
  private markedCache: Uint32Array | undefined;

  constructor(
    readonly cols: number,
    readonly rows: number,
    mask?: Uint8Array,
    under?: Uint16Array,
  ) {
    this.mask = mask ?? new Uint8Array(cols * rows);
    this.under = under ?? new Uint16Array(cols * rows);
  }

  /** Ascending indices of the marked cells (cached until marks change). */
  marked(): Uint32Array {
    if (!this.markedCache) {
      const out: number[] = [];
      for (let i = 0; i < this.mask.length; i++) if (this.mask[i] !== 0) out.push(i);
      this.markedCache = Uint32Array.from(out);
    }
    return this.markedCache;
  }

  get count(): number {
    return this.marked().length;
  }

  /** Call after writing `mask`. */
  marksChanged(): void {
    this.markedCache = undefined;
  }
}

const views = new LiveViews<NoStitchMask>();

function createView(mask: NoStitchMask): object {
  const fields: Record<string, () => unknown> = {
    version: () => 1,
    cols: () => mask.cols,
    rows: () => mask.rows,
    mask: () => encodeRle1(mask.mask),
    under: () => encodeRle1(mask.under),
  };
  if (mask.names.length > 0) fields.pieces = () => mask.names.map((p) => ({ name: p.name, anchor: { ...p.anchor } }));
  return views.create(mask, fields);
}

export function cleanPieceName(name: string): string {
  return name.trim().slice(0, MAX_PIECE_NAME);
}

function decodePieces(value: unknown, cols: number, rows: number): PieceName[] {
  if (!Array.isArray(value)) return [];
  const out: PieceName[] = [];
  for (const item of value.slice(0, MAX_PIECES)) {
    if (!item || typeof item !== "object") continue;
    const { name, anchor } = item as { name?: unknown; anchor?: { row?: unknown; col?: unknown } };
    if (typeof name !== "string" || !anchor || typeof anchor !== "object") continue;
    const { row, col } = anchor;
    if (!Number.isInteger(row) || !Number.isInteger(col)) continue;
    if ((row as number) < 0 || (row as number) >= rows || (col as number) < 0 || (col as number) >= cols) continue;
    const clean = cleanPieceName(name);
    if (clean) out.push({ name: clean, anchor: { row: row as number, col: col as number } });
  }
  return out;
}

/** The stored form decoded against the grid, or undefined when unreadable. */
function decodeNoStitch(value: unknown, cols: number, rows: number): NoStitchMask | undefined {
  if (!value || typeof value !== "object") return undefined;
  const record = value as Record<string, unknown>;
  if (typeof record.version !== "number" || record.version > 1) return undefined;
  if (record.cols !== cols || record.rows !== rows) return undefined;
  const marks = decodeRle1(record.mask, cols * rows, 1);
  if (!marks) return undefined;
  const under = decodeRle1(record.under, cols * rows) ?? new Uint16Array(cols * rows);
  const mask = new NoStitchMask(cols, rows, Uint8Array.from(marks), under);
  for (let i = 0; i < under.length; i++) if (mask.mask[i] === 0) under[i] = 0;
  mask.names = decodePieces(record.pieces, cols, rows);
  return mask;
}

/**
 * The decoded marks of a chart, or undefined (no record, an unreadable one,
 * which stays stored unchanged, or a live mask of another grid size). The
 * first read of a stored record moves colours found on marked cells under
 * their marks and installs the live view.
 */
export function readNoStitch(pattern: Pattern): NoStitchMask | undefined {
  const value = pattern.extensions[NO_STITCH_KEY];
  if (value === undefined) return undefined;
  const { cols, rows } = pattern.grid;
  const live = views.decoded(value);
  if (live) return live.cols === cols && live.rows === rows ? live : undefined;
  const mask = decodeNoStitch(value, cols, rows);
  if (!mask) return undefined;
  const { cells } = pattern;
  for (const i of mask.marked()) {
    if (cells[i] !== 0) {
      mask.under[i] = cells[i];
      cells[i] = 0;
    }
  }
  pattern.extensions[NO_STITCH_KEY] = createView(mask);
  return mask;
}

/** The marks when there is at least one. */
export function noStitchOf(pattern: Pattern): NoStitchMask | undefined {
  const mask = readNoStitch(pattern);
  return mask && mask.count > 0 ? mask : undefined;
}

/** Installs the mask as the live record; a mask without marks removes the record. */
export function writeNoStitch(pattern: Pattern, mask: NoStitchMask): void {
  if (mask.count === 0) {
    delete pattern.extensions[NO_STITCH_KEY];
    return;
  }
  const current = pattern.extensions[NO_STITCH_KEY];
  // A view's field set is fixed when it is made, so a change in whether there
  // are piece names needs a new view.
  const installed = views.decoded(current) === mask && "pieces" in (current as object) === mask.names.length > 0;
  if (!installed) pattern.extensions[NO_STITCH_KEY] = createView(mask);
}

/** Marks are offered for every craft but cross stitch and diamond painting. */
export function noStitchAvailable(craft: Craft): boolean {
  return craft !== "crossStitch" && craft !== "diamondPainting";
}

/** A 32-bit copy of the cells in which every marked cell holds 65536 + its key under. */
export function cellsWithMarks(pattern: Pattern): Uint32Array | undefined {
  const mask = noStitchOf(pattern);
  if (!mask) return undefined;
  const out = Uint32Array.from(pattern.cells);
  for (const i of mask.marked()) out[i] = 65536 + mask.under[i];
  return out;
}

/** Empty cells that are not marked. */
export function blankUnmarkedCount(pattern: Pattern): number {
  const mask = noStitchOf(pattern);
  let count = 0;
  const { cells } = pattern;
  for (let i = 0; i < cells.length; i++) if (cells[i] === 0 && !(mask && mask.mask[i] !== 0)) count++;
  return count;
}

/** The cells with every marked empty cell showing its key under. */
export function flattenedCells(pattern: Pattern): Uint16Array {
  const out = pattern.cells.slice();
  const mask = noStitchOf(pattern);
  if (mask) for (const i of mask.marked()) if (out[i] === 0) out[i] = mask.under[i];
  return out;
}
