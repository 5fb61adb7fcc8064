import { UNKNOWN_TOP_LEVEL_KEY } from "../features/keys";
import { GARMENT_PIECE_KEY, garmentPieceRecordOf } from "../features/garment-piece/piece";
import type { Pattern } from "../pattern/types";
import { FormatError } from "./errors";
import { checkCellKeys, checkCraft, checkGrid, checkPalette, isObject, setOwn, type Fail } from "./fatal-checks";
import { NOTES_LIMIT } from "./import-safety";
import { FORMAT_VERSION } from "./read";
import { CellRowsText } from "./rle";
import { ENTRY_KEYS, FABRIC_KEYS, GAUGE_KEYS, GRID_KEYS, INSTRUCTION_KEYS, META_KEYS, TOP_LEVEL_KEYS } from "./scan";

const TOP_LEVEL = new Set<string>(TOP_LEVEL_KEYS);

type Plain = Record<string, unknown>;

/** `keys` first, in that order and only when present, then the record's other keys in stored order. */
function ordered(record: Plain, keys: readonly string[]): Plain {
  const out: Plain = {};
  for (const key of keys) {
    if (Object.prototype.hasOwnProperty.call(record, key) && record[key] !== undefined) setOwn(out, key, record[key]);
  }
  for (const key of Object.keys(record)) {
    if (!Object.prototype.hasOwnProperty.call(out, key) && !keys.includes(key)) setOwn(out, key, record[key]);
  }
  return out;
}

const writerFail: Fail = (message) => {
  throw new FormatError("INVALID_PATTERN", message);
};

/** Where the cells member goes in the record the writer lays out; its text is written apart. */
const CELLS = Symbol("cells");

/**
 * The bytes of a chart text, UTF-8. Strict: it refuses a record it cannot
 * write faithfully, and one that the reader would refuse, so a save can
 * never replace a good file with one that will not open. The text is
 * `JSON.stringify` of the record with two-space indents and one closing line
 * feed, but the cell rows, most of a large chart's text, are written
 * straight into the bytes. Throws `FormatError`.
 */
export function writePatternBytes(pattern: Pattern): Uint8Array {
  const record = storedRecord(pattern);
  const { cols, rows } = pattern.grid;
  const utf8 = new TextEncoder();
  const parts: (Uint8Array | CellRowsText)[] = [];
  let text = "{";
  let first = true;
  for (const key of Object.keys(record)) {
    const value = record[key];
    const comma = first ? "" : ",";
    if (value === CELLS) {
      const head = `${comma}\n  "cells": {\n    "encoding": "rle",\n    "rows": [\n`;
      parts.push(utf8.encode(text + head), new CellRowsText(pattern.cells, cols, rows, 6));
      text = "\n    ]\n  }";
    } else {
      // The member as the whole record's text would have it: a one-member object's text without its braces.
      const member = JSON.stringify({ [key]: value }, null, 2);
      if (member === "{}") continue;
      text += `${comma}\n${member.slice(2, -2)}`;
    }
    first = false;
  }
  parts.push(utf8.encode(`${text}\n}\n`));
  const out = new Uint8Array(parts.reduce((sum, part) => sum + part.length, 0));
  let at = 0;
  for (const part of parts) {
    if (part instanceof Uint8Array) out.set(part, at);
    else part.write(out, at);
    at += part.length;
  }
  return out;
}

/** The text of a chart: the same as `writePatternBytes`, as a string. Throws `FormatError`. */
export function writePatternJson(pattern: Pattern): string {
  return new TextDecoder().decode(writePatternBytes(pattern));
}

/** The record as it is stored, checked, with the cells member marked by `CELLS`. */
function storedRecord(pattern: Pattern): Plain {
  if (pattern.formatVersion > FORMAT_VERSION) {
    throw new FormatError(
      "NEWER_VERSION_READ_ONLY",
      `This pattern uses format ${pattern.formatVersion} (newer than ${FORMAT_VERSION}); saving would lose data.`,
    );
  }
  if (pattern.meta.notes.length > NOTES_LIMIT) {
    throw new FormatError("INVALID_PATTERN", `Notes exceed the persisted limit of ${NOTES_LIMIT} characters.`);
  }
  const { cols, rows } = pattern.grid;
  if (pattern.cells.length !== cols * rows) {
    throw new FormatError("INVALID_PATTERN", `cells.length ${pattern.cells.length} \u2260 ${cols}\u00d7${rows}.`);
  }
  checkCraft(pattern.craft);
  checkGrid(pattern.grid, writerFail);
  checkCellKeys(pattern.cells, checkPalette(pattern.palette, writerFail), writerFail);

  const { [UNKNOWN_TOP_LEVEL_KEY]: unknown, ...extensions } = pattern.extensions;
  stripLegacyOrientation(extensions);
  const out: Plain = {
    formatVersion: FORMAT_VERSION,
    id: pattern.id,
    meta: ordered(pattern.meta, META_KEYS),
    craft: pattern.craft,
    grid: ordered(pattern.grid as unknown as Plain, GRID_KEYS),
  };
  if (pattern.gauge) out.gauge = ordered(pattern.gauge as unknown as Plain, GAUGE_KEYS);
  if (pattern.fabric) out.fabric = ordered(pattern.fabric as unknown as Plain, FABRIC_KEYS);
  out.palette = pattern.palette.map((entry) => ordered(entry as unknown as Plain, ENTRY_KEYS));
  out.cells = CELLS;
  out.instructions = ordered(pattern.instructions as unknown as Plain, INSTRUCTION_KEYS);
  out.units = pattern.units;
  out.extensions = extensions;
  if (isObject(unknown)) {
    for (const key of Object.keys(unknown)) if (!TOP_LEVEL.has(key)) setOwn(out, key, unknown[key]);
  }
  return out;
}

function stripLegacyOrientation(extensions: Plain): void {
  const record = garmentPieceRecordOf(extensions);
  if (record?.chartOrientation === "legacy") {
    const { chartOrientation: _legacy, ...rest } = record;
    extensions[GARMENT_PIECE_KEY] = rest;
  }
}
