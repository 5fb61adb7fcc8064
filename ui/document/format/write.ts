import { UNKNOWN_TOP_LEVEL_KEY } from "../features/keys";
import type { Pattern } from "../pattern/types";
import { FormatError } from "./errors";
import { checkCellKeys, checkCraft, checkGrid, checkPalette, isObject, setOwn, type Fail } from "./fatal-checks";
import { NOTES_LIMIT } from "./import-safety";
import { FORMAT_VERSION, PATTERN_MAKER_KEY } from "./read";
import { encodeCellRows } from "./rle";
import {
  CELLS_KEYS,
  ENTRY_KEYS,
  FABRIC_KEYS,
  GAUGE_KEYS,
  GRID_KEYS,
  INSTRUCTION_KEYS,
  META_KEYS,
  TOP_LEVEL_KEYS,
} from "./scan";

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

/**
 * The text of a chart. Strict: it refuses a record it cannot write
 * faithfully, and one that the reader would refuse, so a save can never
 * replace a good file with one that will not open. Throws `FormatError`.
 */
export function writePatternJson(pattern: Pattern): string {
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
  out.cells = ordered({ encoding: "rle", rows: encodeCellRows(pattern.cells, cols, rows) }, CELLS_KEYS);
  out.instructions = ordered(pattern.instructions as unknown as Plain, INSTRUCTION_KEYS);
  out.units = pattern.units;
  out.extensions = extensions;
  if (isObject(unknown)) {
    for (const key of Object.keys(unknown)) if (!TOP_LEVEL.has(key)) setOwn(out, key, unknown[key]);
  }
  return `${JSON.stringify(out, null, 2)}\n`;
}

function stripLegacyOrientation(extensions: Plain): void {
  const record = extensions[PATTERN_MAKER_KEY];
  if (isObject(record) && record.chartOrientation === "legacy") {
    const { chartOrientation: _legacy, ...rest } = record;
    extensions[PATTERN_MAKER_KEY] = rest;
  }
}
