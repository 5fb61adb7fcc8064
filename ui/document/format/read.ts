import type { Craft } from "../../base/vocabulary";
import { FILET_YARN_KEY, UNKNOWN_TOP_LEVEL_KEY } from "../features/keys";
import { GARMENT_PIECE_KEY, garmentPieceRecordOf } from "../features/garment-piece/piece";
import { newId } from "../pattern/new-id";
import type { Extensions, Grid, PaletteEntry, Pattern, Units } from "../pattern/types";
import { describeValue } from "./describe";
import { FormatError, RleError } from "./errors";
import { checkCellKeys, checkCraft, checkGrid, checkPalette, isObject, setOwn, type Fail } from "./fatal-checks";
import { describeSkipped, type SkippedSection } from "./import-safety";
import { MIGRATIONS, migratePattern, type MigrationTable } from "./migrate";
import { dropTooDeep, MAX_NESTING } from "./nesting";
import { repairFabric, repairGauge, repairInstructions, repairMeta, repairPaletteEntry, type Warn } from "./repair";
import { locateCellRows, type LocatedRows } from "./locate-rows";
import { decodeCellRow, decodeCellRowBytes } from "./rle";
import { scanUnknownFields, TOP_LEVEL_KEYS } from "./scan";

/** The chart format version this build writes. */
export const FORMAT_VERSION = 1;
export const MAX_PATTERN_TEXT = 268_435_456;

export interface ReadPatternOptions {
  readonly migrations?: MigrationTable;
}

export interface PatternReadResult {
  readonly pattern: Pattern;
  readonly readOnly: boolean;
  /** Something was cut or left out while reading, so a save would lose it. */
  readonly hasDroppedEntries: boolean;
  /** The version written in the file. */
  readonly fileFormatVersion: number;
  readonly warnings: readonly string[];
  readonly skippedSections: readonly SkippedSection[];
}

const TOP_LEVEL = new Set<string>(TOP_LEVEL_KEYS);

/** The cell rows of a text read from its bytes: where they lie there, and the place the text left them out. */
interface RowBytes {
  readonly bytes: Uint8Array;
  readonly located: LocatedRows;
  readonly textAt: number;
}

const utf8 = new TextDecoder("utf-8", { fatal: true });
/** For text after the start: a byte-order mark there is a character, not a mark to drop. */
const utf8Within = new TextDecoder("utf-8", { fatal: true, ignoreBOM: true });

function decode(bytes: Uint8Array, decoder = utf8): string {
  try {
    return decoder.decode(bytes);
  } catch (error) {
    throw new FormatError("INVALID_JSON", "pattern.json is not valid UTF-8.", { cause: error });
  }
}

/** What the text holds in place of the rows list when the rows are read from the bytes. */
const ROWS_LEFT_OUT = "0";

/**
 * `readPatternJson` for the chart text's bytes (UTF-8), with the same
 * result and the same errors, and `INVALID_JSON` for bytes that are not
 * UTF-8. The cell rows are decoded straight from the bytes where the text
 * lays them out plainly: only the rest of the text is decoded and parsed.
 * A row that decodes holds only the characters of runs, so a reading that
 * succeeds this way is the whole text's reading; any fault reads the whole
 * text again, for the error it gives.
 */
export function readPatternBytes(bytes: Uint8Array, options: ReadPatternOptions = {}): PatternReadResult {
  const located = locateCellRows(bytes);
  if (located) {
    const head = decode(bytes.subarray(0, located.start));
    const text = head + ROWS_LEFT_OUT + decode(bytes.subarray(located.end), utf8Within);
    const rowsLength = located.end - located.start;
    let parsed: unknown;
    try {
      parsed = JSON.parse(text);
    } catch {
      // The whole text's reading gives the parse error with its true position.
    }
    if (
      text.length - ROWS_LEFT_OUT.length + rowsLength <= MAX_PATTERN_TEXT &&
      isObject(parsed) &&
      parsed.formatVersion === FORMAT_VERSION
    ) {
      try {
        return readParsed(parsed, text, options, { bytes, located, textAt: head.length });
      } catch {
        // A faulty chart, or rows that are not plain runs: the whole text's reading says what is wrong.
      }
    }
  }
  return readPatternJson(decode(bytes), options);
}

/**
 * Reads a chart text: validates, migrates older versions, repairs what can be
 * repaired (each repair a warning), keeps unknown top-level fields for the
 * next save, and opens newer versions read-only. Members nested too deep to
 * be written again are left out, with a warning, and the chart opens
 * read-only as anything else left out does. Throws `FormatError`.
 */
export function readPatternJson(text: string, options: ReadPatternOptions = {}): PatternReadResult {
  if (text.length > MAX_PATTERN_TEXT)
    throw new FormatError("TOO_LARGE", "The pattern text exceeds the safe import size limit.");
  let parsed: unknown;
  try {
    parsed = JSON.parse(text.charCodeAt(0) === 0xfeff ? text.slice(1) : text);
  } catch (error) {
    throw new FormatError("INVALID_JSON", `pattern.json is not valid JSON: ${(error as Error).message}`, {
      cause: error,
    });
  }
  if (!isObject(parsed)) throw new FormatError("INVALID_PATTERN", "pattern.json must contain a JSON object.");
  return readParsed(parsed, text, options);
}

/** The reading of a parsed chart text; `rowBytes` when its rows are read from the bytes. */
function readParsed(
  parsed: Record<string, unknown>,
  text: string,
  options: ReadPatternOptions,
  rowBytes?: RowBytes,
): PatternReadResult {
  const version = parsed.formatVersion;
  if (!(typeof version === "number" && Number.isInteger(version) && version >= 0)) {
    throw new FormatError(
      "INVALID_PATTERN",
      `formatVersion must be a non-negative integer (got ${describeValue(version)}).`,
    );
  }

  const warnings: string[] = [];
  const tooDeep = dropTooDeep(parsed);
  for (const path of tooDeep) warnings.push(`${path}: nested more than ${MAX_NESTING} levels deep; left out`);
  let record = parsed;
  if (version > FORMAT_VERSION) {
    warnings.push(`File format ${version} is newer than this app supports (${FORMAT_VERSION}); opened read-only.`);
  } else if (version < FORMAT_VERSION) {
    record = migratePattern(record, version, FORMAT_VERSION, options.migrations ?? MIGRATIONS);
    warnings.push(`Upgraded file from format ${version} to ${FORMAT_VERSION}.`);
  }
  const fail: Fail = (message) => {
    throw new FormatError(version > FORMAT_VERSION ? "UNSUPPORTED_VERSION" : "INVALID_PATTERN", message);
  };
  const validated = validateRecord(record, fail, (line) => warnings.push(line), rowBytes);
  const { pattern } = validated;
  const hasDroppedEntries = validated.hasDroppedEntries || tooDeep.length > 0;
  const formatVersion = Math.max(version, FORMAT_VERSION);

  const skippedSections = scanUnknownFields(
    text,
    rowBytes && {
      after: rowBytes.textAt,
      bytes: rowBytes.located.end - rowBytes.located.start - ROWS_LEFT_OUT.length,
    },
  );
  for (const section of skippedSections) warnings.push(describeSkipped(section));
  return {
    pattern: { ...pattern, formatVersion },
    readOnly: version > FORMAT_VERSION || hasDroppedEntries,
    hasDroppedEntries,
    fileFormatVersion: version,
    warnings,
    skippedSections,
  };
}

function validateRecord(
  record: Record<string, unknown>,
  fail: Fail,
  warn: Warn,
  rowBytes: RowBytes | undefined,
): { pattern: Pattern; hasDroppedEntries: boolean } {
  let id = record.id;
  if (!(typeof id === "string" && id.length > 0)) {
    id = newId();
    warn("id: missing; generated a new id");
  }
  const craft: Craft = checkCraft(record.craft);
  const grid = readGrid(record.grid, fail, warn);

  let extensions: Extensions;
  if (record.extensions === undefined) extensions = {};
  else if (isObject(record.extensions)) extensions = { ...record.extensions };
  else {
    extensions = {};
    warn("extensions: not an object; ignored");
  }
  const unknown: Record<string, unknown> = {};
  for (const key of Object.keys(record)) if (!TOP_LEVEL.has(key)) setOwn(unknown, key, record[key]);
  // The reserved key belongs to this reader alone: a file's own value would
  // otherwise be written out as top-level fields on the next save.
  if (Object.prototype.hasOwnProperty.call(extensions, UNKNOWN_TOP_LEVEL_KEY)) {
    warn(`extensions: reserved key ${UNKNOWN_TOP_LEVEL_KEY} replaced`);
    delete extensions[UNKNOWN_TOP_LEVEL_KEY];
  }
  if (Object.keys(unknown).length > 0) extensions[UNKNOWN_TOP_LEVEL_KEY] = unknown;

  const { meta, notesCut } = repairMeta(record.meta, warn);
  const keys = checkPalette(record.palette, fail);
  const palette = (record.palette as Record<string, unknown>[]).map((entry, i) => repairPaletteEntry(entry, i, warn));
  const used = new Uint8Array(65_536);
  const cells = readCells(record.cells, grid, fail, used, rowBytes);
  const instructions = repairInstructions(record.instructions, warn);
  let units = record.units as Units;
  if (units !== "imperial" && units !== "metric") {
    warn(`units: invalid ${describeValue(units)}; using imperial`);
    units = "imperial";
  }
  const finalPalette = repairFiletYarnKey(extensions, craft, palette, keys, warn);
  const gauge = repairGauge(record.gauge, warn);
  const fabric = repairFabric(record.fabric, warn);
  markLegacyOrientation(extensions);
  checkCellKeys(cells, keys, fail, used);

  const pattern: Pattern = {
    formatVersion: FORMAT_VERSION,
    id: id as string,
    meta,
    craft,
    grid,
    ...(gauge ? { gauge } : {}),
    ...(fabric ? { fabric } : {}),
    palette: finalPalette,
    cells,
    instructions,
    units,
    extensions,
  };
  return { pattern, hasDroppedEntries: notesCut };
}

function readGrid(value: unknown, fail: Fail, warn: Warn): Grid {
  checkGrid(value, fail);
  const grid: Record<string, unknown> = { ...(value as Record<string, unknown>) };
  const { offset } = grid;
  if (offset !== "columns" && offset !== "rows") {
    if (offset !== undefined && offset !== "none") {
      warn(`grid.offset: unknown value ${describeValue(offset)}; treated as an unstaggered grid`);
    }
    delete grid.offset;
  }
  return grid as unknown as Grid;
}

/**
 * The cells from their row texts, or from the row bytes when given (the
 * parsed list is then a stand-in); every key they hold is marked in `used`.
 */
function readCells(value: unknown, grid: Grid, fail: Fail, used: Uint8Array, rowBytes?: RowBytes): Uint16Array {
  if (!isObject(value)) fail("cells: missing");
  if (value.encoding !== "rle") fail(`cells.encoding: unsupported encoding ${describeValue(value.encoding)}`);
  const rows = value.rows;
  if (!rowBytes && !Array.isArray(rows)) fail("cells.rows: must be an array of strings");
  const count = rowBytes ? rowBytes.located.count : (rows as unknown[]).length;
  if (count !== grid.rows) fail(`cells.rows: has ${count} rows, grid says ${grid.rows}`);
  const { cols } = grid;
  const cells = new Uint16Array(cols * grid.rows);
  let r = 0;
  try {
    if (rowBytes) {
      const { bytes, located } = rowBytes;
      const { bounds } = located;
      for (; r < count; r++) decodeCellRowBytes(bytes, bounds[2 * r], bounds[2 * r + 1], cells, r * cols, cols, used);
    } else {
      const list = rows as unknown[];
      for (; r < count; r++) {
        // A list a migration made may have holes: they are passed over.
        if (!(r in list)) continue;
        const row = list[r];
        if (typeof row !== "string") fail(`cells.rows[${r}]: must be a string`);
        decodeCellRow(row, cells, r * cols, cols, used);
      }
    }
  } catch (error) {
    if (error instanceof RleError) fail(`cells.rows[${r}]: ${error.message} (at character ${error.position})`);
    throw error;
  }
  return cells;
}

/** A filet yarn key that names no entry is dropped, and with it the amounts that hung on it. */
function repairFiletYarnKey(
  extensions: Extensions,
  craft: Craft,
  palette: PaletteEntry[],
  keys: ReadonlySet<number>,
  warn: Warn,
): PaletteEntry[] {
  if (!Object.prototype.hasOwnProperty.call(extensions, FILET_YARN_KEY)) return palette;
  const stored = extensions[FILET_YARN_KEY];
  if (Number.isInteger(stored) && keys.has(stored as number)) return palette;
  delete extensions[FILET_YARN_KEY];
  warn(`extensions.${FILET_YARN_KEY}: invalid palette key; ignored`);
  if (craft !== "filet") return palette;
  return palette.map((entry) => {
    if (!isObject(entry.yarn)) return entry;
    const { skeinsNeeded: _s, skeinsNeededOverride: _o, ...yarn } = entry.yarn;
    return { ...entry, yarn };
  });
}

/**
 * A garment piece saved before pieces knew their orientation reads as
 * "legacy". The value lives in memory only: the writer leaves it out.
 */
function markLegacyOrientation(extensions: Extensions): void {
  const record = garmentPieceRecordOf(extensions);
  if (record?.version === 1 && !Object.prototype.hasOwnProperty.call(record, "chartOrientation")) {
    extensions[GARMENT_PIECE_KEY] = { ...record, chartOrientation: "legacy" };
  }
}
