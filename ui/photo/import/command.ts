import type { Craft } from "../../base/vocabulary";
import {
  ChartLimits,
  NO_STITCH_KEY,
  NoStitchMask,
  noStitchAvailable,
  readNoStitch,
  SwapEdit,
  writable,
  writeNoStitch,
  type DocumentCommand,
  type DocumentState,
  type Grid,
  type PaletteEntry,
} from "../../document";
import type { PhotoImportSettings } from "../index";

/** Where a photo chart keeps the settings it was converted with. */
export const IMPORT_SETTINGS_KEY = "marrowlace.import.settings";

/** What a photo import puts into a chart. */
export interface PhotoImportResult {
  readonly cols: number;
  readonly rows: number;
  /** One key per cell, row by row; 0 is an empty cell. */
  readonly cells: ArrayLike<number>;
  readonly palette: readonly PaletteEntry[];
  /** What the conversion ran, as the engine answered it. */
  readonly settings?: PhotoImportSettings;
}

/** The members a photo import replaces, as stored. */
interface ChartPart {
  readonly grid: Grid;
  readonly cells: Uint16Array;
  readonly palette: readonly PaletteEntry[];
  /** As stored: a chart's earlier record is put back as it was, whatever version wrote it. */
  readonly settings: unknown;
  /** The no-stitch record as stored (before) or the marks derived (after). */
  readonly noStitch: unknown;
}

/**
 * The no-stitch marks of a photo chart: the empty cells of a picture whose
 * background was removed or cut out and not filled, in a craft that can
 * leave cells unworked. None when no cell or every cell is empty.
 */
export function photoNoStitchMask(
  craft: Craft,
  cols: number,
  rows: number,
  cells: ArrayLike<number>,
  settings: PhotoImportSettings | undefined,
): NoStitchMask | undefined {
  if (!noStitchAvailable(craft) || !settings || settings.mode === "lines") return undefined;
  if ((!settings.removeBackground && !settings.lasso) || settings.backgroundFill) return undefined;
  const mask = new NoStitchMask(cols, rows);
  let empty = 0;
  for (let i = 0; i < cells.length; i++) {
    if (cells[i] === 0) {
      mask.mask[i] = 1;
      empty++;
    }
  }
  return empty > 0 && empty < cells.length ? mask : undefined;
}

function writePart(state: DocumentState, part: ChartPart): void {
  const pattern = writable(state.pattern);
  pattern.grid = part.grid;
  // Later edits write cells in place: the chart gets its own copy each time.
  pattern.cells = part.cells.slice();
  pattern.palette = part.palette;
  const { extensions } = pattern;
  if (part.settings === undefined) delete extensions[IMPORT_SETTINGS_KEY];
  else extensions[IMPORT_SETTINGS_KEY] = structuredClone(part.settings);
  delete extensions[NO_STITCH_KEY];
  if (part.noStitch instanceof NoStitchMask) {
    const { cols, rows, mask } = part.noStitch;
    const copy = new NoStitchMask(cols, rows, mask.slice());
    writeNoStitch(state.pattern, copy);
  } else if (part.noStitch !== undefined) {
    extensions[NO_STITCH_KEY] = structuredClone(part.noStitch);
    readNoStitch(state.pattern);
  }
  state.selection = undefined;
}

function checkResult(result: PhotoImportResult): void {
  const { cols, rows, cells, palette } = result;
  if (
    !Number.isInteger(cols) ||
    !Number.isInteger(rows) ||
    cols < 1 ||
    rows < 1 ||
    cols > ChartLimits.maxCols ||
    rows > ChartLimits.maxRows
  ) {
    throw new RangeError(
      `importPhotoCommand: a grid of ${cols} × ${rows} is outside 1 × 1 to ${ChartLimits.maxCols} × ${ChartLimits.maxRows}.`,
    );
  }
  if (cells.length !== cols * rows) throw new RangeError("importPhotoCommand: cells length does not match the grid.");
  const keys = new Set(palette.map((e) => e.key as number));
  for (let i = 0; i < cells.length; i++) {
    const key = cells[i];
    if (key !== 0 && !keys.has(key)) throw new RangeError(`importPhotoCommand: cell key ${key} is not in the palette.`);
  }
}

/**
 * Puts a converted picture into the chart as one undoable step: the first
 * step of a chart made from a photo, or a new conversion over an open chart.
 * The result is copied when the command is made.
 */
export function importPhotoCommand(result: PhotoImportResult, label: string): DocumentCommand {
  const cols = result.cols;
  const rows = result.rows;
  const cells = Uint16Array.from(result.cells as ArrayLike<number>);
  const palette = structuredClone(result.palette);
  const settings = result.settings === undefined ? undefined : structuredClone(result.settings);
  return {
    type: "photo",
    label,
    apply(state, context) {
      checkResult({ cols, rows, cells, palette, settings });
      const { pattern } = state;
      const before: ChartPart = {
        grid: structuredClone(pattern.grid),
        cells: pattern.cells.slice(),
        palette: structuredClone(pattern.palette),
        settings: structuredClone(pattern.extensions[IMPORT_SETTINGS_KEY]),
        noStitch: structuredClone(pattern.extensions[NO_STITCH_KEY]),
      };
      const grid: Grid = {
        cols,
        rows,
        cellAspect: pattern.grid.cellAspect,
        ...(pattern.grid.offset !== undefined ? { offset: pattern.grid.offset } : {}),
      };
      const after: ChartPart = {
        grid,
        cells,
        palette: structuredClone(palette),
        settings: settings === undefined ? undefined : structuredClone(settings),
        noStitch: photoNoStitchMask(pattern.craft, cols, rows, cells, settings),
      };
      for (const entry of palette) context.notePaletteKey(entry.key);
      // One history step: the chart's grid, cells, palette and import records
      // swapped; the time-lapse shows it being drawn in rather than appearing at once.
      const edit = new SwapEdit({
        before,
        after,
        put: writePart,
        changes: [{ kind: "grid" }, { kind: "palette" }, { kind: "settings" }],
        structural: true,
        timelapseReveal: true,
      });
      edit.reapply(state);
      return edit;
    },
  };
}
