import type { CellPoint } from "../../render";
import type { EditorCore } from "../core/core";
import type { EditorUiState } from "../core/ui-state";
import { PICK_CURRENT, type ToolId } from "../core/tool-state";
import { cellSession, type PointerSession, type StartCell } from "./session";
import { showToast } from "../gateway/notices";

const NOT_RETURNED_TO: ReadonlySet<ToolId> = new Set(["pick", "erase", "select"]);

/**
 * Picks the colour of a cell for the pick target: the current colour, or the
 * add-colour panel seeded with it. The pick tool then returns to the tool
 * used before it when asked to (or when the target was not the current
 * colour). Everything changes in one store write.
 */
export function pickAt(core: EditorCore, cell: CellPoint, returnToTool: boolean): void {
  const { cols, rows } = core.pattern.grid;
  if (cell.col < 0 || cell.row < 0 || cell.col >= cols || cell.row >= rows) return;
  const key = core.pattern.cells[cell.row * cols + cell.col];
  if (key === 0) {
    showToast(core, core.t("toast.noStitchPick"));
    return;
  }
  const ui = core.ui;
  const target = ui.pickTarget;
  const patch: { -readonly [K in keyof EditorUiState]?: EditorUiState[K] } = {};
  if (target.kind === "add") {
    patch.addColorOpen = true;
    patch.addColorSeed = key;
  } else if (key !== ui.currentKey) {
    patch.currentKey = key;
    patch.lastKey = ui.currentKey !== 0 ? ui.currentKey : ui.lastKey;
  }
  if (target.kind !== "current") patch.pickTarget = PICK_CURRENT;
  if (ui.tool === "pick" && ((returnToTool && ui.pickReturn) || target.kind !== "current")) {
    patch.tool = NOT_RETURNED_TO.has(ui.toolBeforePick) ? ui.lastPaintTool : ui.toolBeforePick;
  }
  core.store.set(patch);
}

/** The picked cell follows the pointer inside the grid; the last one is picked when the contact ends. */
export function pickSession(core: EditorCore, start: StartCell, returnToTool: boolean): PointerSession {
  return cellSession(
    start,
    (held, col, row, inside) => (inside ? { col, row } : held),
    (cell) => pickAt(core, cell, returnToTool),
  );
}
