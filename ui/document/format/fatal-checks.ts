import type { Craft } from "../../base/vocabulary";
import { CoreError } from "../pattern/errors";
import { checkGridSize } from "../pattern/checks";
import { isCraft } from "../pattern/crafts";
import { ChartLimits } from "../pattern/limits";
import { describeValue } from "./describe";
import { FormatError } from "./errors";

/**
 * The checks whose failure makes a chart text unreadable. The reader runs
 * them on what it parsed, and the writer runs them on the record before it
 * writes, so a save never replaces a good file with one that will not open.
 * `fail` raises the caller's error with the message "{field path}: {reason}".
 */
export type Fail = (message: string) => never;

const isObject = (v: unknown): v is Record<string, unknown> => typeof v === "object" && v !== null && !Array.isArray(v);
export { isObject };

/** Sets a member by definition, so that a name like `__proto__` from a file stays a plain member. */
export function setOwn(target: Record<string, unknown>, key: string, value: unknown): void {
  Object.defineProperty(target, key, { value, enumerable: true, writable: true, configurable: true });
}

export function checkCraft(value: unknown): Craft {
  if (!isCraft(value)) {
    throw new FormatError(
      "UNSUPPORTED_CRAFT",
      `This pattern uses a craft (${describeValue(value)}) that this version of the app does not support yet.`,
    );
  }
  return value;
}

/** Checks `grid` and returns its size; `offset` and other members are the reader's to repair. */
export function checkGrid(grid: unknown, fail: Fail): { cols: number; rows: number; cellAspect: number } {
  if (!isObject(grid)) fail("grid: missing");
  const { cols, rows, cellAspect } = grid;
  try {
    checkGridSize(cols as number, rows as number);
  } catch (error) {
    if (error instanceof CoreError && error.code === "LIMIT_EXCEEDED") {
      throw new FormatError("GRID_TOO_LARGE", `grid: ${error.message}`);
    }
    if (error instanceof CoreError) fail(`grid: ${error.message}`);
    throw error;
  }
  if (!(typeof cellAspect === "number" && Number.isFinite(cellAspect) && cellAspect > 0)) {
    fail("grid.cellAspect: must be a finite number > 0");
  }
  return { cols: cols as number, rows: rows as number, cellAspect };
}

const isChannel = (v: unknown) => Number.isInteger(v) && (v as number) >= 0 && (v as number) <= 255;

export function isColorRecord(value: unknown): boolean {
  return isObject(value) && isChannel(value.r) && isChannel(value.g) && isChannel(value.b);
}

/** Checks the palette list and returns its keys. */
export function checkPalette(palette: unknown, fail: Fail): Set<number> {
  if (!Array.isArray(palette)) fail("palette: must be an array");
  if (palette.length > ChartLimits.maxPaletteEntries) {
    throw new FormatError("PALETTE_TOO_LARGE", `palette: more than ${ChartLimits.maxPaletteEntries} entries`);
  }
  const keys = new Set<number>();
  palette.forEach((entry: unknown, i) => {
    if (!isObject(entry)) fail(`palette[${i}]: must be an object`);
    const { key } = entry;
    if (!(Number.isInteger(key) && (key as number) >= 1 && (key as number) <= 65535)) {
      fail(`palette[${i}].key: must be an integer 1..65535`);
    }
    if (keys.has(key as number)) fail(`palette[${i}].key: duplicate key ${key as number}`);
    keys.add(key as number);
    if (!isColorRecord(entry.rgb)) fail(`palette[${i}].rgb: must be {r,g,b} integers 0..255`);
  });
  return keys;
}

/** Whether a key other than 0 is marked in `used` and missing from `keys`; a plain loop, as it runs on every open. */
function marksUnknownKey(used: Uint8Array, keys: ReadonlySet<number>): boolean {
  for (let key = 1; key < used.length; key++) if (used[key] === 1 && !keys.has(key)) return true;
  return false;
}

/**
 * Cells may hold only 0 and the palette's keys. With `used` (a mark per key
 * the cells hold, 65,536 entries) the cells are read only when some marked
 * key is not the palette's, to name the missing keys in the cells' order.
 */
export function checkCellKeys(
  cells: ArrayLike<number>,
  keys: ReadonlySet<number>,
  fail: Fail,
  used?: Uint8Array,
): void {
  if (used && !marksUnknownKey(used, keys)) return;
  const known = new Uint8Array(65536);
  known[0] = 1;
  for (const key of keys) known[key] = 1;
  let missing: Set<number> | undefined;
  for (let i = 0; i < cells.length; i++) {
    const key = cells[i];
    if (known[key] === 1) continue;
    missing ??= new Set();
    missing.add(key);
    if (missing.size === 10) break;
  }
  if (missing) {
    fail(`cells: The chart cannot be verified because it uses missing palette colours: ${[...missing].join(", ")}`);
  }
}
