import type { Craft } from "../../base/vocabulary";
import { CoreError, type Pattern } from "../../document";
import {
  generateInstructions,
  headerLines,
  NO_WRITTEN_ROWS,
  rowLineHelpers,
  type InstructionResult,
  type InstructionRow,
} from "../../instructions";
import { encodeCellRuns } from "./cell-runs";
import { cleanShareText, ShareSnapshotLimits as L } from "./clean";

export interface ShareSnapshotColor {
  readonly key: number;
  readonly name: string;
  readonly abbrev: string;
  readonly hex: string;
}

export interface ShareSnapshotRow {
  readonly n: number;
  readonly text: string;
  readonly total: number;
  readonly note?: string;
  readonly chartRow?: number;
  readonly first: readonly [number, number];
  readonly last: readonly [number, number];
}

/** The read-only copy of a chart the service holds for people with a link. */
export interface ShareSnapshot {
  readonly v: 1;
  readonly title: string;
  readonly designer: string | null;
  readonly note: string | null;
  readonly craft: Craft;
  readonly unit: "rows" | "diagonals";
  readonly grid: {
    readonly cols: number;
    readonly rows: number;
    readonly cellAspect: number;
    readonly offset: "none" | "columns" | "rows";
  };
  readonly palette: readonly ShareSnapshotColor[];
  readonly cells: string;
  readonly header: readonly string[];
  readonly rows: readonly ShareSnapshotRow[];
}

export interface ShareSnapshotInput {
  readonly pattern: Pattern;
  readonly result: InstructionResult | null;
  readonly line?: (row: InstructionRow) => string;
  readonly rowNote?: (row: InstructionRow) => string | null;
  readonly header?: readonly string[];
  readonly title: string;
  readonly designer?: string | null;
  readonly note?: string | null;
}

const UNTITLED = "Untitled pattern";

const channel = (value: number) =>
  Math.min(255, Math.max(0, Math.round(value)))
    .toString(16)
    .padStart(2, "0");

/** A given text cleaned to `max`, or null when none is given or nothing is left. */
function optionalText(text: string | null | undefined, max: number): string | null {
  const cleaned = text == null ? "" : cleanShareText(text, max);
  return cleaned === "" ? null : cleaned;
}

function usedPalette(pattern: Pattern): ShareSnapshotColor[] {
  // Cell keys are 16-bit: a flag per key is much quicker than a set over a large chart.
  const seen = new Uint8Array(65_536);
  const { cells } = pattern;
  for (let i = 0; i < cells.length; i++) seen[cells[i]] = 1;
  seen[0] = 0;
  const used = new Set<number>();
  for (let key = 1; key < seen.length; key++) if (seen[key]) used.add(key);
  const kept = pattern.palette.filter((entry) => used.has(entry.key));
  if (kept.length > L.palette) {
    throw new CoreError("LIMIT_EXCEEDED", `share: ${kept.length} colours; the most is ${L.palette}`);
  }
  for (const entry of kept) used.delete(entry.key);
  const unknown = used.values().next();
  if (!unknown.done)
    throw new CoreError("UNKNOWN_PALETTE_KEY", `share: cell key ${unknown.value} is not in the palette`);
  return kept.map((entry) => ({
    key: entry.key,
    name: cleanShareText(entry.name, L.colorName),
    abbrev: cleanShareText(entry.abbrev, L.abbrev),
    hex: `#${channel(entry.rgb.r)}${channel(entry.rgb.g)}${channel(entry.rgb.b)}`,
  }));
}

function sharedRow(
  row: InstructionRow,
  line: ShareSnapshotInput["line"],
  rowNote: ShareSnapshotInput["rowNote"],
): ShareSnapshotRow {
  if (row.verified !== true || row.total !== row.expectedTotal) {
    throw new CoreError("INVALID_ARGUMENT", `share: row ${row.number} is not verified`);
  }
  const note = rowNote?.(row);
  return {
    n: row.number,
    text: cleanShareText(line ? line(row) : `Row ${row.number}`, L.rowText),
    total: row.total,
    ...(note ? { note: cleanShareText(note, L.rowNote) } : {}),
    ...(row.chartRow !== undefined ? { chartRow: row.chartRow } : {}),
    first: [row.first.row, row.first.col],
    last: [row.last.row, row.last.col],
  };
}

/**
 * The snapshot of a chart, checked against the service's limits before
 * anything is sent. Throws `CoreError` for a chart that cannot be shared.
 */
export function buildShareSnapshot(input: ShareSnapshotInput): ShareSnapshot {
  const { pattern } = input;
  const { cols, rows } = pattern.grid;
  if (!(cols >= 1 && cols <= L.gridSide && rows >= 1 && rows <= L.gridSide)) {
    throw new CoreError("LIMIT_EXCEEDED", `share: chart is ${cols}×${rows}; the most is ${L.gridSide} on a side`);
  }
  if (pattern.cells.length !== cols * rows) {
    throw new CoreError("INVALID_ARGUMENT", "share: cells do not match the grid");
  }
  const palette = usedPalette(pattern);
  const written = input.result?.rows ?? [];
  if (written.length > L.rows) {
    throw new CoreError("LIMIT_EXCEEDED", `share: ${written.length} rows; the most is ${L.rows}`);
  }
  const sharedRows = written.map((row) => sharedRow(row, input.line, input.rowNote));
  return {
    v: 1,
    title: cleanShareText(input.title, L.title) || UNTITLED,
    designer: optionalText(input.designer, L.designer),
    note: optionalText(input.note, L.note),
    craft: pattern.craft,
    unit: pattern.craft === "c2c" ? "diagonals" : "rows",
    grid: { cols, rows, cellAspect: pattern.grid.cellAspect, offset: pattern.grid.offset ?? "none" },
    palette,
    cells: encodeCellRuns(pattern.cells),
    header: (input.header ?? []).slice(0, L.headerLines).map((line) => cleanShareText(line, L.headerLine)),
    rows: sharedRows,
  };
}

export interface ShareSnapshotOptions {
  readonly title: string;
  readonly designer?: string | null;
  readonly note?: string | null;
  /** The user's default instruction format, used when the chart has none of its own. */
  readonly format?: unknown;
}

/** The chart's written rows, or null for a craft without them or a chart the writers refuse. */
function writtenRows(pattern: Pattern): InstructionResult | null {
  if (NO_WRITTEN_ROWS.has(pattern.craft)) return null;
  try {
    return generateInstructions(pattern);
  } catch {
    return null;
  }
}

/** The snapshot of a chart with its rows worded in the chart's format, else the given one, else the preset. */
export function shareSnapshotFor(pattern: Pattern, options: ShareSnapshotOptions): ShareSnapshot {
  const result = writtenRows(pattern);
  const common = { pattern, title: options.title, designer: options.designer, note: options.note };
  if (!result) return buildShareSnapshot({ ...common, result: null });
  const helpers = rowLineHelpers(result, pattern.instructions.format ?? options.format ?? undefined);
  return buildShareSnapshot({
    ...common,
    result,
    line: helpers.line,
    rowNote: helpers.note,
    header: headerLines(result, helpers.format, helpers.wording, false),
  });
}
