import { maskBounds, type CellMask, type Pattern } from "../../document";
import type { CellPoint } from "../../render";
import type { EditorStatus } from "../host/status";

/** Rows count bottom-up unless the instructions number them top-down; knitting counts columns from the right. */
export function numberingOf(pattern: Pattern): { rows: "topDown" | "bottomUp"; cols: "leftToRight" | "rightToLeft" } {
  const rows = pattern.instructions.rowNumbering === "topDown" ? "topDown" : "bottomUp";
  const cols = pattern.craft === "knitStranded" || pattern.craft === "knitIntarsia" ? "rightToLeft" : "leftToRight";
  return { rows, cols };
}

/** A cell in the chart's displayed numbering (from 1). */
export function displayCell(pattern: Pattern, cell: CellPoint): CellPoint {
  const { cols, rows } = pattern.grid;
  const n = numberingOf(pattern);
  return {
    col: n.cols === "rightToLeft" ? cols - cell.col : cell.col + 1,
    row: n.rows === "bottomUp" ? rows - cell.row : cell.row + 1,
  };
}

export interface StatusInputs {
  readonly pattern: Pattern;
  readonly selection: CellMask | undefined;
  /** The hovered cell, else the keyboard cursor, else the last tapped cell. */
  readonly reference: CellPoint | null;
  readonly toolId: string;
  readonly currentKey: number;
  readonly countOf: (key: number) => number;
  readonly zoomPercent: number;
  readonly blockPx: number;
  readonly mirror: string;
  readonly layers: readonly { readonly name: string; readonly visible: boolean; readonly kind: string }[];
  readonly activeLayerName: string | undefined;
  readonly finishedLook: boolean;
  readonly spotlight: { readonly colorName: string; readonly joins: number } | null;
}

export function computeStatus(input: StatusInputs): EditorStatus {
  const { pattern, reference } = input;
  const { cols, rows } = pattern.grid;
  const inside =
    reference !== null && reference.col >= 0 && reference.row >= 0 && reference.col < cols && reference.row < rows;
  let cursor: EditorStatus["cursor"];
  let colorUnderPointer: EditorStatus["colorUnderPointer"];
  if (inside) {
    cursor = displayCell(pattern, reference);
    const key = pattern.cells[reference.row * cols + reference.col];
    colorUnderPointer = { key, count: input.countOf(key) };
  } else if (input.currentKey !== 0) {
    colorUnderPointer = { key: input.currentKey, count: input.countOf(input.currentKey) };
  }
  const bounds = input.selection ? maskBounds(input.selection) : undefined;
  const hidden = input.layers.filter((l) => !l.visible && l.kind !== "reference").length;
  const many = input.layers.length > 1;
  return {
    toolId: input.toolId,
    ...(cursor ? { cursor } : {}),
    ...(colorUnderPointer ? { colorUnderPointer } : {}),
    zoomPercent: Math.round(input.zoomPercent),
    ...(bounds ? { selection: { cols: bounds.cols, rows: bounds.rows } } : {}),
    blockPx: Math.round(input.blockPx * 10) / 10,
    ...(input.mirror !== "off" ? { mirror: input.mirror } : {}),
    ...(many && input.activeLayerName !== undefined ? { layerName: input.activeLayerName } : {}),
    ...(many && hidden > 0 ? { hiddenLayers: hidden } : {}),
    ...(input.finishedLook ? { finishedLook: true as const } : {}),
    ...(input.spotlight ? { spotlight: input.spotlight } : {}),
  };
}
