import type { CellRect } from "../../base/vocabulary";
import { LETTERING_RECORDS_KEY } from "../features/keys";
import { readPlaceholder } from "../features/layers/content-readers";
import type { FontRef, LetteringPlaceholder, LetteringSettings } from "../features/layers/types";
import type { Pattern } from "../pattern/types";
import type { LetteringOrientation } from "./orientation";

export const MAX_LETTERING_RECORDS = 500;
const MAX_WORDS = 500;
const MAX_SETTINGS_JSON = 16384;
const BOX_REACH = 100000;

export type LetteringAlign = "left" | "center" | "right";

/**
 * One placed piece of lettering: its words, font, settings, box and
 * orientation, and every cell it wrote with the key written and the key
 * that was there before (`under`). `cells` ascend strictly; `wrote` and
 * `under` run parallel to them.
 */
export interface LetteringRecord {
  readonly id: string;
  readonly words: string;
  readonly font: FontRef;
  readonly settings: LetteringSettings;
  readonly align: LetteringAlign;
  readonly box: CellRect;
  readonly orientation: LetteringOrientation;
  readonly cells: Uint32Array;
  readonly wrote: Uint16Array;
  readonly under: Uint16Array;
  /** Absent = "L1". */
  readonly layerId?: string;
  readonly placeholder?: LetteringPlaceholder;
}

const isObject = (v: unknown): v is Record<string, unknown> => !!v && typeof v === "object" && !Array.isArray(v);
const isText = (v: unknown, min: number, max: number): v is string =>
  typeof v === "string" && v.length >= min && v.length <= max;
const isWhole = (v: unknown, min: number, max: number): v is number =>
  typeof v === "number" && Number.isInteger(v) && v >= min && v <= max;

function readFont(value: unknown): FontRef | undefined {
  if (!isObject(value) || !isText(value.id, 1, 200)) return undefined;
  if (value.source !== "marrowlace" && value.source !== "google" && value.source !== "yours") return undefined;
  if (value.version !== undefined && !isText(value.version, 0, 64)) return undefined;
  return { ...value } as FontRef;
}

function readSettings(value: unknown): LetteringSettings | undefined {
  if (!isObject(value)) return {};
  return JSON.stringify(value).length > MAX_SETTINGS_JSON ? undefined : structuredClone(value);
}

function readBox(value: unknown): CellRect | undefined {
  if (!Array.isArray(value) || value.length !== 4) return undefined;
  const [col, row, cols, rows] = value;
  if (!isWhole(col, -BOX_REACH, BOX_REACH) || !isWhole(row, -BOX_REACH, BOX_REACH)) return undefined;
  if (!isWhole(cols, 1, BOX_REACH) || !isWhole(rows, 1, BOX_REACH)) return undefined;
  return { col, row, cols, rows };
}

function readCells(value: unknown, count: number): Pick<LetteringRecord, "cells" | "wrote" | "under"> | undefined {
  if (!Array.isArray(value) || value.length % 3 !== 0) return undefined;
  const n = value.length / 3;
  const cells = new Uint32Array(n);
  const wrote = new Uint16Array(n);
  const under = new Uint16Array(n);
  for (let k = 0; k < n; k++) {
    const [index, key, old] = value.slice(3 * k, 3 * k + 3);
    if (!isWhole(index, 0, count - 1) || (k > 0 && index <= cells[k - 1])) return undefined;
    if (!isWhole(key, 1, 65535) || !isWhole(old, 0, 65535)) return undefined;
    cells[k] = index;
    wrote[k] = key;
    under[k] = old;
  }
  return { cells, wrote, under };
}

function readRecord(value: unknown, count: number): LetteringRecord | undefined {
  if (!isObject(value) || !isText(value.id, 1, 64) || !isText(value.words, 0, MAX_WORDS)) return undefined;
  const font = readFont(value.font);
  const settings = readSettings(value.settings);
  const box = readBox(value.box);
  const cells = readCells(value.cells, count);
  const align = value.align;
  if (!font || !settings || !box || !cells || (align !== "left" && align !== "center" && align !== "right"))
    return undefined;
  const turn = value.orientation;
  if (!Array.isArray(turn) || turn.length !== 2 || (turn[0] !== 0 && turn[0] !== 1) || !isWhole(turn[1], 0, 3))
    return undefined;
  if (value.layerId !== undefined && !isText(value.layerId, 1, 64)) return undefined;
  let placeholder: LetteringPlaceholder | undefined;
  if (value.placeholder !== undefined) {
    placeholder = readPlaceholder(value.placeholder);
    if (!placeholder) return undefined;
  }
  const record: LetteringRecord = {
    id: value.id,
    words: value.words,
    font,
    settings,
    align,
    box,
    orientation: { flip: turn[0] === 1, turns: turn[1] },
    ...cells,
    ...(value.layerId !== undefined ? { layerId: value.layerId } : {}),
    ...(placeholder ? { placeholder } : {}),
  };
  return record;
}

/** The records stored for a grid; an unreadable record gives none, faulty entries and repeated ids are skipped. */
export function decodeLetteringRecords(value: unknown, cols: number, rows: number): LetteringRecord[] {
  if (
    !isObject(value) ||
    value.version !== 1 ||
    value.cols !== cols ||
    value.rows !== rows ||
    !Array.isArray(value.records)
  )
    return [];
  const out: LetteringRecord[] = [];
  const ids = new Set<string>();
  for (const item of value.records.slice(0, MAX_LETTERING_RECORDS)) {
    const record = readRecord(item, cols * rows);
    if (!record || ids.has(record.id)) continue;
    ids.add(record.id);
    out.push(record);
  }
  return out;
}

/** The stored form; undefined for an empty list (no record). */
export function encodeLetteringRecords(
  records: readonly LetteringRecord[],
  cols: number,
  rows: number,
): object | undefined {
  if (records.length === 0) return undefined;
  return {
    version: 1,
    cols,
    rows,
    records: records.slice(0, MAX_LETTERING_RECORDS).map((r) => {
      const cells: number[] = [];
      r.cells.forEach((index, k) => cells.push(index, r.wrote[k], r.under[k]));
      const out: Record<string, unknown> = {
        id: r.id,
        words: r.words,
        font: structuredClone(r.font),
        settings: structuredClone(r.settings),
        align: r.align,
        box: [r.box.col, r.box.row, r.box.cols, r.box.rows],
        orientation: [r.orientation.flip ? 1 : 0, r.orientation.turns],
        cells,
      };
      if (r.layerId !== undefined) out.layerId = r.layerId;
      if (r.placeholder !== undefined) out.placeholder = structuredClone(r.placeholder);
      return out;
    }),
  };
}

export function readLetteringRecords(pattern: Pattern): LetteringRecord[] {
  return decodeLetteringRecords(pattern.extensions[LETTERING_RECORDS_KEY], pattern.grid.cols, pattern.grid.rows);
}

export function storeLetteringRecords(pattern: Pattern, records: readonly LetteringRecord[]): void {
  const value = encodeLetteringRecords(records, pattern.grid.cols, pattern.grid.rows);
  if (value === undefined) delete pattern.extensions[LETTERING_RECORDS_KEY];
  else pattern.extensions[LETTERING_RECORDS_KEY] = value;
}

/** Absent, or of a version this program reads. */
export function letteringRecordsReadable(pattern: Pattern): boolean {
  const value = pattern.extensions[LETTERING_RECORDS_KEY];
  return value === undefined || (isObject(value) && value.version === 1);
}

/** The layer a record belongs to. */
export function recordLayer(record: LetteringRecord): string {
  return record.layerId ?? "L1";
}

/** The smallest id "L{k}" no record in the list uses. */
export function freeRecordId(records: readonly LetteringRecord[]): string {
  const used = new Set(records.map((r) => r.id));
  let k = 1;
  while (used.has(`L${k}`)) k++;
  return `L${k}`;
}
