// What acts on the selection as a whole: selecting all, none or the rest,
// filling and clearing the selected cells, flipping and turning them (the
// whole chart without a selection), and nudging by the keyboard.
import {
  clearFractional,
  flipH,
  flipV,
  fullMask,
  invertMask,
  maskIndices,
  maskOfKey,
  rectMask,
  rotate90,
  selectNone,
  setCells,
  type CellMask,
  type DocumentCommand,
  type PaletteKey,
} from "../../document";
import { setPlainFillIntent } from "../chart/editor-settings";
import type { EditorCore } from "../core/core";
import { blockedEdit } from "../gateway/editability";
import { performCommand, runAction } from "../gateway/run";
import { cellsCount } from "../helpers";
import { clearKey } from "../tools/colors";
import { setTool } from "../tools/tools";
import { beginMoveFloat, deleteFloatingPaste, floatOf } from "./float";
import type { OrientOp } from "./orient";
import { deleteFloatingPiece } from "./piece";

export type TransformKind = "flipH" | "flipV" | "rotateLeft" | "rotateRight";

/** The selected cells' indices and the undo label `key` counting them; nothing without a selection. */
export function selectedCells(
  core: EditorCore,
  key: string,
): { readonly indices: Uint32Array; readonly label: string } | undefined {
  const selection = core.doc.selection;
  if (!selection) return undefined;
  const { cols, rows } = core.pattern.grid;
  const indices = maskIndices(selection, cols, rows);
  return { indices, label: core.t(key, { cells: cellsCount(core.t, core.pattern.craft, indices.length) }) };
}

/**
 * Places a floating block for an action on the selection: placing ends the
 * selection, so the one the block held is selected again, and the action
 * works on the cells the user sees selected, not on the whole chart.
 */
export function placeForAction(core: EditorCore): void {
  const selection = core.doc.selection;
  if (!core.live.float) return;
  core.commitFloat();
  if (selection) core.doc.setSelection(selection);
}

/** A selection, or a floating block (which holds one). */
export function hasSelection(core: EditorCore): boolean {
  return core.doc.selection !== undefined || core.live.float !== null;
}

export function selectAllCells(core: EditorCore): void {
  core.commitFloat();
  const { cols, rows } = core.pattern.grid;
  core.doc.setSelection(fullMask(cols, rows));
}

export function deselect(core: EditorCore): void {
  core.commitFloat();
  core.doc.setSelection(undefined);
}

/** Selects with the select tool, keeping the panel that is shown; a floating block is placed first. */
function selectWithTool(core: EditorCore, mask: CellMask): void {
  core.commitFloat();
  core.doc.setSelection(mask);
  setTool(core, "select", { keepPanel: true });
}

/** Every cell of one colour. */
export function selectAllOfColor(core: EditorCore, key: number): void {
  selectWithTool(core, maskOfKey(core.pattern, key));
}

/** One whole row or column. */
export function selectLine(core: EditorCore, kind: "row" | "col", index: number): void {
  const { cols, rows } = core.pattern.grid;
  selectWithTool(
    core,
    kind === "row"
      ? rectMask({ col: 0, row: index, cols, rows: 1 }, cols, rows)
      : rectMask({ col: index, row: 0, cols: 1, rows }, cols, rows),
  );
}

/** Every cell outside the selection; every cell when there is none. */
export function invertSelection(core: EditorCore): void {
  core.commitFloat();
  const { cols, rows } = core.pattern.grid;
  const selection = core.doc.selection;
  core.doc.setSelection(selection ? invertMask(selection, cols, rows) : fullMask(cols, rows));
}

/**
 * Fills the selected cells with a colour (the current one by default). A
 * fill with the background over cells that all hold it already changes no
 * cell, yet says the plain background is meant: the chart records that
 * instead, under the same label.
 */
export function fillSelection(core: EditorCore, key = core.ui.currentKey): boolean {
  const selection = core.doc.selection;
  if (key === 0 || !core.pattern.palette.some((e) => e.key === key) || !selection || blockedEdit(core)) return false;
  placeForAction(core);
  const { cols, rows } = core.pattern.grid;
  const indices = maskIndices(selection, cols, rows);
  const label = core.t("history.fillSelection", { color: core.colorName(key) });
  if (performCommand(core, setCells(indices, key as PaletteKey), label)) return true;
  const cells = core.pattern.cells;
  const alreadyBackground = key === core.backgroundKey() && indices.every((index) => cells[index] === key);
  return alreadyBackground && performCommand(core, setPlainFillIntent(label), label);
}

/**
 * Delete: a floating pasted block goes; otherwise the selected cells get the
 * clear colour (their part stitches go too) and the selection ends, in one
 * undo step.
 */
export function clearSelectionContents(core: EditorCore): boolean {
  if (blockedEdit(core)) return false;
  if (deleteFloatingPiece(core) || deleteFloatingPaste(core)) return true;
  placeForAction(core);
  const selected = selectedCells(core, "history.clear");
  if (!selected) return false;
  const { indices, label } = selected;
  return runAction(core, label, "clearSelection", () => {
    core.doc.execute(setCells(indices, clearKey(core) as PaletteKey));
    core.doc.execute(clearFractional(indices));
    core.doc.execute(selectNone());
  });
}

const FLOAT_OPS: Record<TransformKind, OrientOp> = {
  flipH: "flipH",
  flipV: "flipV",
  rotateLeft: "rotateCCW",
  rotateRight: "rotateCW",
};

function transformCommandOf(kind: TransformKind, core: EditorCore): DocumentCommand {
  const selection = core.doc.selection;
  if (kind === "flipH") return flipH(selection);
  if (kind === "flipV") return flipV(selection);
  return rotate90(kind === "rotateRight" ? "cw" : "ccw", selection);
}

/** Flips or turns a floating pasted block, else the selection, else the whole chart. */
export function transform(core: EditorCore, kind: TransformKind): boolean {
  if (blockedEdit(core)) return false;
  const float = floatOf(core);
  if (float?.kind === "piece") {
    float.transform(FLOAT_OPS[kind]);
    return true;
  }
  placeForAction(core);
  const flip = kind === "flipH" || kind === "flipV";
  const whole = core.doc.selection === undefined;
  const key = whole
    ? flip
      ? "history.flipChart"
      : "history.rotateChart"
    : flip
      ? "history.flipSelection"
      : "history.rotateSelection";
  return performCommand(core, transformCommandOf(kind, core), core.t(key));
}

/** Moves the floating block (lifting the selection first) by whole cells. */
export function nudge(core: EditorCore, dx: number, dy: number): boolean {
  if (blockedEdit(core)) return false;
  const float = floatOf(core) ?? beginMoveFloat(core);
  if (!float) return false;
  float.recordStep();
  float.apply(float.dx + dx, float.dy + dy);
  return true;
}
