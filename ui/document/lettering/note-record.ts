import { LETTERING_KEY } from "../features/keys";
import { LiveViews } from "../features/live-view";
import type { Pattern } from "../pattern/types";
import { DEFAULT_LETTERING_LAYER, LetteringNote } from "./note";

/** The stored lettering note. */
export interface StoredLetteringNote {
  readonly version: 1;
  readonly cols: number;
  readonly rows: number;
  readonly fonts: string[];
  readonly runs: number[];
  readonly sources?: [number, string][];
  readonly wrote?: [number, number][];
  readonly patches?: [number, string, number][];
  readonly patchLayers?: { layerId: string; cells: [number, number][] }[];
}

const STORED_FIELDS = [
  "version",
  "cols",
  "rows",
  "fonts",
  "runs",
  "sources",
  "wrote",
  "patches",
  "patchLayers",
] as const;

export function encodeLetteringNote(note: LetteringNote, cols: number, rows: number): StoredLetteringNote {
  const fonts: string[] = [];
  const position = new Map<string, number>();
  const runs: number[] = [];
  const sources: [number, string][] = [];
  const wrote: [number, number][] = [];
  let last = -2;
  let lastFont = -1;
  for (const [index, font] of note.entries()) {
    let at = position.get(font);
    if (at === undefined) {
      at = fonts.push(font) - 1;
      position.set(font, at);
    }
    if (index === last + 1 && at === lastFont) runs[runs.length - 1]++;
    else runs.push(at, index, 1);
    last = index;
    lastFont = at;
    if (note.layerAt(index) !== DEFAULT_LETTERING_LAYER) sources.push([index, note.layerAt(index)]);
    const key = note.wroteAt(index);
    if (key !== undefined) wrote.push([index, key]);
  }
  const out: Record<string, unknown> = { version: 1, cols, rows, fonts, runs };
  if (sources.length > 0) out.sources = sources;
  if (wrote.length > 0) out.wrote = wrote;
  const layers = note.patchLayers().sort();
  const patches = note.patchEntries();
  if (layers.length === 1) {
    out.patches = patches.map((p) => [p.index, p.layerId, p.key]).sort((a, b) => (a[0] as number) - (b[0] as number));
  } else if (layers.length > 1) {
    out.patchLayers = layers.map((layerId) => ({
      layerId,
      cells: patches.filter((p) => p.layerId === layerId).map((p) => [p.index, p.key]),
    }));
  }
  return out as unknown as StoredLetteringNote;
}

const isWhole = (v: unknown, min = 0, max = Number.MAX_SAFE_INTEGER): v is number =>
  typeof v === "number" && Number.isInteger(v) && v >= min && v <= max;
const isLayerId = (v: unknown): v is string => typeof v === "string" && v.length >= 1 && v.length <= 64;
const isKey = (v: unknown): v is number => isWhole(v, 1, 65535);

class Unreadable extends Error {}

function check(condition: boolean): asserts condition {
  if (!condition) throw new Unreadable();
}

function listOf(value: unknown, most: number): unknown[] {
  check(Array.isArray(value) && value.length <= most);
  return value as unknown[];
}

function decodeMain(note: LetteringNote, record: Record<string, unknown>, count: number): void {
  const fonts = listOf(record.fonts, count);
  check(fonts.every((f) => typeof f === "string" && f.length > 0));
  check(fonts.length > 0 || record.patches !== undefined || record.patchLayers !== undefined);
  const runs = listOf(record.runs, 3 * count);
  check(runs.length % 3 === 0 && runs.every((v) => isWhole(v)));
  let covered = 0;
  for (let k = 0; k < runs.length; k += 3) {
    const [font, start, length] = runs.slice(k, k + 3) as number[];
    check(font < fonts.length);
    const cells = Math.max(0, Math.min(length, count - start));
    covered += cells;
    check(covered <= count);
    for (let i = start; i < start + cells; i++) note.set(i, fonts[font] as string, DEFAULT_LETTERING_LAYER, undefined);
  }
  if (record.sources !== undefined) {
    for (const pair of listOf(record.sources, count)) {
      check(Array.isArray(pair) && note.has(pair[0]) && isLayerId(pair[1]));
      note.set(pair[0], note.fontAt(pair[0])!, pair[1], note.wroteAt(pair[0]));
    }
  }
  if (record.wrote !== undefined) {
    for (const pair of listOf(record.wrote, count)) {
      check(Array.isArray(pair) && note.has(pair[0]) && isKey(pair[1]));
      note.set(pair[0], note.fontAt(pair[0])!, note.layerAt(pair[0]), pair[1]);
    }
  }
}

function decodePatches(note: LetteringNote, record: Record<string, unknown>, count: number): void {
  if (record.patches !== undefined) {
    for (const triple of listOf(record.patches, count)) {
      check(Array.isArray(triple) && isWhole(triple[0], 0, count - 1) && isLayerId(triple[1]) && isKey(triple[2]));
      note.addPatch(triple[0], triple[1], triple[2]);
    }
  }
  if (record.patchLayers !== undefined) {
    const seen = new Set<string>();
    for (const layer of listOf(record.patchLayers, Number.MAX_SAFE_INTEGER)) {
      check(!!layer && typeof layer === "object");
      const { layerId, cells } = layer as { layerId?: unknown; cells?: unknown };
      check(isLayerId(layerId) && !seen.has(layerId));
      seen.add(layerId);
      const indices = new Set<number>();
      for (const pair of listOf(cells, count)) {
        check(Array.isArray(pair) && isWhole(pair[0], 0, count - 1) && !indices.has(pair[0]) && isKey(pair[1]));
        indices.add(pair[0]);
        note.addPatch(pair[0], layerId, pair[1]);
      }
    }
  }
}

/** The note stored for a grid; any fault gives an empty note. */
export function decodeLetteringNote(value: unknown, cols: number, rows: number): LetteringNote {
  const note = new LetteringNote();
  if (!value || typeof value !== "object" || Array.isArray(value)) return note;
  const record = value as Record<string, unknown>;
  try {
    check(record.version === 1 && record.cols === cols && record.rows === rows);
    check(isWhole(cols) && isWhole(rows) && Number.isSafeInteger(cols * rows));
    decodeMain(note, record, cols * rows);
    decodePatches(note, record, cols * rows);
    return note;
  } catch (error) {
    if (error instanceof Unreadable) return new LetteringNote();
    throw error;
  }
}

interface LiveNote {
  readonly note: LetteringNote;
  readonly cols: number;
  readonly rows: number;
}

const views = new LiveViews<LiveNote>();
/** Encoded forms, kept until the note is written again. */
const encoded = new WeakMap<LetteringNote, StoredLetteringNote>();

function encodedOf(live: LiveNote): StoredLetteringNote {
  let stored = encoded.get(live.note);
  if (!stored || stored.cols !== live.cols || stored.rows !== live.rows) {
    stored = encodeLetteringNote(live.note, live.cols, live.rows);
    encoded.set(live.note, stored);
  }
  return stored;
}

function createView(live: LiveNote): object {
  const fields: Record<string, () => unknown> = {};
  for (const name of STORED_FIELDS) fields[name] = () => structuredClone(encodedOf(live)[name]);
  return views.create(live, fields);
}

function liveOf(pattern: Pattern): LiveNote | undefined {
  const live = views.decoded(pattern.extensions[LETTERING_KEY]);
  const { cols, rows } = pattern.grid;
  return live && live.cols === cols && live.rows === rows ? live : undefined;
}

/**
 * The chart's lettering note: the live one when installed for this grid,
 * else a decode, installed as the live note when the chart had a record and
 * the note is not empty (an unreadable record stays stored as it was).
 */
export function readLetteringNote(pattern: Pattern): LetteringNote {
  const live = liveOf(pattern);
  if (live) return live.note;
  const value = pattern.extensions[LETTERING_KEY];
  const { cols, rows } = pattern.grid;
  const note = decodeLetteringNote(value, cols, rows);
  if (value !== undefined && !note.isEmpty()) pattern.extensions[LETTERING_KEY] = createView({ note, cols, rows });
  return note;
}

/** Installs a note (changed in place or new) as the live record; an empty note removes it. */
export function writeLetteringNote(pattern: Pattern, note: LetteringNote): void {
  encoded.delete(note);
  if (note.isEmpty()) {
    delete pattern.extensions[LETTERING_KEY];
    return;
  }
  if (liveOf(pattern)?.note !== note) {
    pattern.extensions[LETTERING_KEY] = createView({ note, cols: pattern.grid.cols, rows: pattern.grid.rows });
  }
}

/** A copy to change without touching the chart. */
export function letteringNoteCopy(pattern: Pattern): LetteringNote {
  const live = liveOf(pattern);
  return live
    ? live.note.clone()
    : decodeLetteringNote(pattern.extensions[LETTERING_KEY], pattern.grid.cols, pattern.grid.rows);
}

/** The stored form itself (no live view) for the chart's grid; an empty note removes the record. */
export function storeLetteringNote(pattern: Pattern, note: LetteringNote): void {
  if (note.isEmpty()) delete pattern.extensions[LETTERING_KEY];
  else pattern.extensions[LETTERING_KEY] = encodeLetteringNote(note, pattern.grid.cols, pattern.grid.rows);
}
