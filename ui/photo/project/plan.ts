import { ChartLimits } from "../../document/index";
import {
  SIZE_PRESETS,
  cellInches,
  defaultPreset,
  fabricCountOf,
  projectCellAspect,
  projectCraft,
  projectGauge,
  projectSizeGroup,
  type PhotoProject,
  type SizePreset,
} from "./sizes";

/**
 * A chart size: one of the project group's presets, or typed sizes. A
 * custom size without `free` is linked: one side is typed (`lead` "rows"
 * when it was the rows) and the other follows the picture's shape.
 */
export type ChartSizeChoice =
  | { readonly kind: "preset"; readonly id: string }
  | {
      readonly kind: "custom";
      readonly cols: number;
      readonly rows?: number;
      readonly free?: boolean;
      readonly lead?: "cols" | "rows";
    };

export interface ChartSizePlan {
  /** After the limit. */
  readonly cols: number;
  readonly rows: number;
  /** The limit cut the size. */
  readonly capped: boolean;
  /** Before the limit. */
  readonly wantCols: number;
  readonly wantRows: number;
  /** Finished size of cols x rows. */
  readonly widthIn: number;
  readonly heightIn: number;
  readonly wantWidthIn: number;
  readonly wantHeightIn: number;
  /** One cell. */
  readonly cellWidthIn: number;
  readonly cellHeightIn: number;
}

export interface PlanInput {
  readonly project: PhotoProject;
  readonly size?: ChartSizeChoice;
  /** A preset keeps its own shape (the picture is cropped or fitted to it). */
  readonly shapeLocked: boolean;
  /** The picture's pixel size after rotation; a new blank chart passes a square. */
  readonly imageW: number;
  readonly imageH: number;
  /** The crop in whole pixels; the whole picture when absent. */
  readonly crop?: { readonly width: number; readonly height: number };
  readonly pixelArt?: boolean;
  readonly pixelScale?: number;
  readonly limits?: { readonly maxCols: number; readonly maxRows: number };
}

const MAX_SIDE = ChartLimits.maxCols;
const side = (n: number) => (Number.isFinite(n) ? Math.min(MAX_SIDE, Math.max(1, n)) : 1);
/**
 * Rounds a count of cells worked out from inches. Gauges computed from
 * millimetres carry floating-point noise (4 in of 1.6 mm beads is 63.5, not
 * 63.4999…), which must not flip a half to the lower count.
 */
const roundCells = (n: number) => Math.round(Number(n.toPrecision(12)));

/** The preset of that id in the project's group, if any. */
export function presetOf(project: PhotoProject, id: string): SizePreset | undefined {
  return SIZE_PRESETS[projectSizeGroup(project)].presets.find((p) => p.id === id);
}

/** Inches to cells along each side, each clamped to 1..2000. */
export function inchesToCells(
  project: PhotoProject,
  widthIn: number,
  heightIn: number,
): { readonly cols: number; readonly rows: number } {
  const gauge = projectGauge(project);
  if (projectCraft(project) === "crossStitch" || !gauge) {
    const count = fabricCountOf(project);
    return { cols: side(roundCells(widthIn * count)), rows: side(roundCells(heightIn * count)) };
  }
  return {
    cols: side(roundCells((widthIn * gauge.stitchesPer4in) / 4 / gauge.cellStitches)),
    rows: side(roundCells((heightIn * gauge.rowsPer4in) / 4 / gauge.cellRows)),
  };
}

/** The columns and rows a chart gets for a project, a size choice and a picture. */
export function planChartSize(input: PlanInput): ChartSizePlan {
  const { project, size } = input;
  const w = Math.max(1, Math.round(input.crop?.width ?? input.imageW));
  const h = Math.max(1, Math.round(input.crop?.height ?? input.imageH));
  const aspect = projectCellAspect(project);
  const rowsFor = (cols: number) => side(Math.round((cols * aspect * h) / w));
  const colsFor = (rows: number) => side(Math.round((rows * w) / (h * aspect)));

  let want: { cols: number; rows: number };
  const chosenPreset = size?.kind === "preset" ? presetOf(project, size.id) : undefined;
  if (input.pixelArt) {
    const scale = Math.max(1, input.pixelScale ?? 1);
    want = { cols: Math.max(1, Math.round(w / scale)), rows: Math.max(1, Math.round(h / scale)) };
  } else if (size?.kind === "custom") {
    if (size.free && size.rows !== undefined)
      want = { cols: Math.max(1, Math.round(size.cols)), rows: Math.max(1, Math.round(size.rows)) };
    else if (size.lead === "rows" && size.rows !== undefined) {
      const rows = Math.max(1, Math.round(size.rows));
      want = { cols: colsFor(rows), rows };
    } else {
      const cols = Math.max(1, Math.round(size.cols));
      want = { cols, rows: rowsFor(cols) };
    }
  } else {
    const p = chosenPreset ?? defaultPreset(projectSizeGroup(project));
    if (input.shapeLocked) want = { ...inchesToCells(project, p.widthIn, p.heightIn) };
    else {
      const n = Math.min(p.widthIn, p.heightIn * (w / h));
      const cols = inchesToCells(project, n, 1).cols;
      want = { cols, rows: rowsFor(cols) };
    }
  }

  const maxCols = Math.min(input.limits?.maxCols ?? MAX_SIDE, ChartLimits.maxCols);
  const maxRows = Math.min(input.limits?.maxRows ?? MAX_SIDE, ChartLimits.maxRows);
  const r = Math.min(1, maxCols / want.cols, maxRows / want.rows);
  const capped = r < 1;
  const cols = capped ? Math.max(1, Math.min(maxCols, Math.floor(want.cols * r))) : want.cols;
  const rows = capped ? Math.max(1, Math.min(maxRows, Math.floor(want.rows * r))) : want.rows;
  const cell = cellInches(project);
  return {
    cols,
    rows,
    capped,
    wantCols: want.cols,
    wantRows: want.rows,
    widthIn: cols * cell.widthIn,
    heightIn: rows * cell.heightIn,
    wantWidthIn: want.cols * cell.widthIn,
    wantHeightIn: want.rows * cell.heightIn,
    cellWidthIn: cell.widthIn,
    cellHeightIn: cell.heightIn,
  };
}
