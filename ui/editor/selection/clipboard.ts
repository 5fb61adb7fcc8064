// Copy, cut and paste of chart areas. The cell clipboard is one per
// program, so that an area copied in one chart can be pasted into another;
// pasting brings the colours the block needs into the target's palette.
import { copySelection, setCells, type CellBlock, type PaletteKey } from "../../document";
import type { CellPoint } from "../../render";
import type { EditorCore } from "../core/core";
import { blockedEdit } from "../gateway/editability";
import { showToast } from "../gateway/notices";
import { performCommand } from "../gateway/run";
import { viewCentreCell } from "../paint/keyboard";
import { clearKey } from "../tools/colors";
import { cellsCount, cellsNoun } from "../helpers";
import { placeForAction, selectedCells } from "./actions";
import { floatOf, floatPastedBlock, pieceOf } from "./float";
import { atLayerLimit, floatNewPiece, pastedLayerName } from "./piece";
import { LAYERS_CONFIG } from "../layers/operations";

/**
 * The program's cell clipboard: the block copied last, shared by every
 * editor, and whether the system clipboard holds the note of that block
 * (then a picture found there later is newer than the block).
 */
export class CellClipboard {
  private block: CellBlock | undefined;
  private seq = 0;
  noted = false;

  get(): CellBlock | undefined {
    return this.block;
  }

  /** Takes a block; answers its number, which the note's answer must match. */
  set(block: CellBlock): number {
    this.block = structuredClone(block);
    this.noted = false;
    return ++this.seq;
  }

  /** The note of block `seq` reached the system clipboard; a later block's is not touched. */
  markNoted(seq: number): void {
    if (seq === this.seq) this.noted = true;
  }
}

export const cellClipboard = new CellClipboard();

/** A floating pasted block's block as it lies now, else the selected cells; nothing without either. */
function blockToCopy(core: EditorCore): CellBlock | undefined {
  const float = floatOf(core);
  if (float?.kind === "piece" && float.shaped) return float.shaped;
  const selection = core.doc.selection;
  return selection ? copySelection(core.pattern, selection) : undefined;
}

export function canCopyCut(core: EditorCore): boolean {
  return core.doc.selection !== undefined || floatOf(core)?.kind === "piece";
}

/** Puts the selected area (or the floating pasted block) on the clipboard; says so when nothing is selected. */
export function copy(core: EditorCore): boolean {
  const block = blockToCopy(core);
  if (!block) {
    showToast(core, core.t("toast.nothingSelected"));
    return false;
  }
  setClipboardAndNote(core, block);
  return true;
}

/** The clipboard takes the block, and the system clipboard a note of it ("… chart area, 4 × 2 stitches"). */
export function setClipboardAndNote(core: EditorCore, block: CellBlock): void {
  const seq = cellClipboard.set(block);
  const service = core.props.systemPicture;
  if (!service) return;
  const text = core.t("clipboard.areaNote", {
    cols: block.cols,
    rows: block.rows,
    cellsPlural: cellsNoun(core.t, core.pattern.craft),
  });
  service.noteAreaCopied(text).then(
    (written) => written && cellClipboard.markNoted(seq),
    () => undefined,
  );
}

/**
 * Copies, then takes the cells away: a floating pasted block or new piece
 * simply goes; a reopened layer's content leaves its layer; otherwise the
 * selected cells get the clear colour and the selection stays.
 */
export function cut(core: EditorCore): boolean {
  if (blockedEdit(core) || !copy(core)) return false;
  const float = floatOf(core);
  if (float?.kind === "piece") {
    const piece = pieceOf(core)?.piece;
    const reopened = piece?.reopen ? piece.clear : undefined;
    core.cancelFloat();
    if (reopened)
      performCommand(
        core,
        setCells(reopened, clearKey(core) as PaletteKey),
        core.t("history.cut", { cells: cellsCount(core.t, core.pattern.craft, reopened.length) }),
      );
    return true;
  }
  placeForAction(core);
  const selected = selectedCells(core, "history.cut");
  if (selected) performCommand(core, setCells(selected.indices, clearKey(core) as PaletteKey), selected.label);
  return true;
}

/** Where a paste lands: the given cell, else the hovered cell, else the block centred on the view's centre cell. */
function pastePlace(core: EditorCore, block: CellBlock, at: CellPoint | undefined): CellPoint {
  if (at) return at;
  const hover = core.pointer.hoverCell;
  if (hover) return hover;
  return centredPlace(core, block);
}

/**
 * Pastes the clipboard's block as a floating piece on a new "Pasted {n}"
 * layer (on the active layer, and saying so, when the chart has all the
 * layers it may). A paste while the paste before still floats (and no cell
 * given) lands 2 columns right and 2 rows down, so repeated pastes do not
 * cover each other.
 */
export function pasteArea(core: EditorCore, at?: CellPoint): boolean {
  if (blockedEdit(core)) return false;
  const block = cellClipboard.get();
  if (!block) {
    showToast(core, core.t("toast.pasteEmpty"));
    return false;
  }
  const pastedBefore = floatOf(core)?.kind === "piece";
  core.commitFloat();
  const place = pastePlace(core, block, at);
  const shifted = pastedBefore && !at ? { col: place.col + 2, row: place.row + 2 } : place;
  return floatPiece(core, block, shifted, () => pastedLayerName(core), "history.piece.pasted");
}

/**
 * Floats a block as a piece on a new layer named `name()` (the undo step
 * labelled by `labelKey` with that name), or on the active layer, saying
 * so, when the chart has all the layers it may.
 */
export function floatPiece(
  core: EditorCore,
  block: CellBlock,
  at: CellPoint,
  name: () => string,
  labelKey: string,
): boolean {
  if (atLayerLimit(core)) {
    showToast(core, core.t("piece.toast.limit", { max: LAYERS_CONFIG.maxLayers }));
    return floatPastedBlock(core, block, at) !== undefined;
  }
  const layerName = name();
  return floatNewPiece(core, block, layerName, at, core.t(labelKey, { name: layerName })) !== undefined;
}

/** The top-left that centres a block on the view's centre cell. */
export function centredPlace(core: EditorCore, block: Pick<CellBlock, "cols" | "rows">): CellPoint {
  const centre = viewCentreCell(core);
  return { col: centre.col - Math.floor(block.cols / 2), row: centre.row - Math.floor(block.rows / 2) };
}
