// Layer pieces: a pasted block floating on a new layer of its own, or an
// existing pasted layer reopened to be moved, turned or flipped again. Each
// piece holds two nested transactions (the layer's creation outside, the
// placement inside), so placing it is one undo step and cancelling leaves
// no trace; Delete removes it and Undo brings it back once.
import { addLayer, layerAtCell, layerCells, type CellBlock } from "../../document";
import type { CellPoint } from "../../render";
import type { EditorCore } from "../core/core";
import { blockedEdit } from "../gateway/editability";
import { showToast } from "../gateway/notices";
import { explainLayerRefusal } from "../gateway/run";
import { undoToast } from "../gateway/undo";
import { paintHint } from "../layers/hints";
import { pieceReopenBlockerKey } from "../layers/rules";
import { activeLayer, deleteLayerById, LAYERS_CONFIG, layerList } from "../layers/operations";
import { setTool } from "../tools/tools";
import { pieceOf, placeFloat, type FloatingCells, type FloatSpec } from "./float";

/**
 * The next free number for a layer name pattern holding "{n}": one more
 * than the largest number of 1 to 6 digits among the names with the
 * pattern's text around it (1 when none).
 */
export function nextFreeNumber(names: readonly string[], pattern: string): number {
  const [before, after = ""] = pattern.split("{n}");
  let largest = 0;
  for (const name of names) {
    if (!name.startsWith(before) || !name.endsWith(after) || name.length <= before.length + after.length) continue;
    const digits = name.slice(before.length, name.length - after.length);
    if (/^\d{1,6}$/.test(digits)) largest = Math.max(largest, Number(digits));
  }
  return largest + 1;
}

/** "Pasted {n}" with the next free number among this chart's layers. */
export function pastedLayerName(core: EditorCore, key = "piece.layerName"): string {
  const pattern = core.t(key, { n: "{n}" });
  return core.t(key, {
    n: nextFreeNumber(
      layerList(core).map((l) => l.name),
      pattern,
    ),
  });
}

/** Whether the chart already holds as many layers as it may. */
export const atLayerLimit = (core: EditorCore): boolean => layerList(core).length >= LAYERS_CONFIG.maxLayers;

/**
 * Opens the piece's outer transaction, lets `setUp` change the layers in it
 * and describe the float, and places the float. On a failure both
 * transactions are cancelled, the layer active before is active again and a
 * layer refusal is explained.
 */
function openPiece(
  core: EditorCore,
  label: string,
  type: "pasteBlock" | "layer.transform",
  setUp: (prevActive: string | undefined) => FloatSpec,
): FloatingCells | undefined {
  const doc = core.doc;
  const prevActive = activeLayer(core)?.id;
  doc.beginTransaction(label, type);
  try {
    const float = placeFloat(core, setUp(prevActive), label, type);
    setTool(core, "select", { keepPanel: true });
    core.store.set({ toolOverSelection: false });
    return float;
  } catch (error) {
    doc.cancel();
    if (prevActive) doc.setActiveLayer(prevActive);
    if (explainLayerRefusal(core, error)) return undefined;
    throw error;
  }
}

/**
 * Floats a block on a new pasted stitch layer named `name`, right above the
 * active layer, with its top-left at `at`. `label` names the undo step.
 */
export function floatNewPiece(
  core: EditorCore,
  block: CellBlock,
  name: string,
  at: CellPoint,
  label: string,
): FloatingCells | undefined {
  return openPiece(core, label, "pasteBlock", (prevActive) => {
    core.doc.setSelection(undefined);
    core.doc.execute(
      addLayer({
        label,
        name,
        pasted: true,
        aboveId: prevActive,
        maxLayers: LAYERS_CONFIG.maxLayers,
        backgroundName: core.t("layers.default.background"),
      }),
    );
    return {
      kind: "paste",
      block,
      at,
      piece: { layerId: core.doc.activeLayerId ?? "", name, reopen: false, prevActive },
    };
  });
}

/** A layer's content cut to its bounding box, with a mask over its empty cells; none for an empty layer. */
export function layerBlock(
  core: EditorCore,
  id: string,
): { block: CellBlock; at: CellPoint; cells: Uint32Array } | undefined {
  const all = layerCells(core.pattern, id);
  if (!all) return undefined;
  const { cols } = core.pattern.grid;
  const filled: number[] = [];
  all.forEach((k, i) => k !== 0 && filled.push(i));
  if (filled.length === 0) return undefined;
  const colsOf = filled.map((i) => i % cols);
  const rowsOf = filled.map((i) => Math.floor(i / cols));
  const at = { col: Math.min(...colsOf), row: Math.min(...rowsOf) };
  const size = { cols: Math.max(...colsOf) - at.col + 1, rows: Math.max(...rowsOf) - at.row + 1 };
  const cells = new Uint16Array(size.cols * size.rows);
  const mask = new Uint8Array(size.cols * size.rows);
  for (const i of filled) {
    const k = (Math.floor(i / cols) - at.row) * size.cols + ((i % cols) - at.col);
    cells[k] = all[i];
    mask[k] = 1;
  }
  const used = new Set(cells);
  const palette = core.pattern.palette.filter((e) => used.has(e.key)).map((e) => structuredClone(e));
  const block: CellBlock = { ...size, cells, palette, ...(filled.length < cells.length ? { mask } : {}) };
  return { block, at, cells: Uint32Array.from(filled) };
}

/** Opens a layer again as a floating piece to move, turn or flip it; refusals say why, with a way out where there is one. */
export function reopenLayerAsPiece(core: EditorCore, id: string): FloatingCells | undefined {
  if (blockedEdit(core)) return undefined;
  core.commitFloat();
  const layer = layerList(core).find((l) => l.id === id);
  const reason = pieceReopenBlockerKey(core, layer);
  if (reason === "piece.why.locked" || reason === "piece.why.hidden") {
    paintHint(core, reason === "piece.why.locked" ? "locked" : "hidden", id, layer?.name ?? "");
    return undefined;
  }
  const content = layer && layerBlock(core, id);
  if (reason || !layer || !content) {
    showToast(core, core.t(reason ?? "layers.empty"));
    return undefined;
  }
  const label = core.t("history.piece.moved", { name: layer.name });
  return openPiece(core, label, "layer.transform", (prevActive) => {
    core.doc.setActiveLayer(id);
    core.doc.setSelection(undefined);
    return {
      kind: "paste",
      block: content.block,
      at: content.at,
      piece: { layerId: id, name: layer.name, reopen: true, clear: content.cells, prevActive },
    };
  });
}

export function reopenActiveLayer(core: EditorCore): FloatingCells | undefined {
  const layer = activeLayer(core);
  return layer ? reopenLayerAsPiece(core, layer.id) : undefined;
}

/** A click with the select tool on a pasted stitch layer that is shown and unlocked reopens it as a piece. */
export function reopenPieceAt(core: EditorCore, cell: CellPoint): boolean {
  const { cols, rows } = core.pattern.grid;
  if (cell.col < 0 || cell.row < 0 || cell.col >= cols || cell.row >= rows) return false;
  const layer = layerAtCell(core.pattern, cell.row * cols + cell.col);
  if (!layer || layer.kind !== "stitch" || !layer.pasted || !layer.visible || layer.locked) return false;
  return reopenLayerAsPiece(core, layer.id) !== undefined;
}

/**
 * Delete while a layer piece floats. A reopened layer is put back and
 * deleted (Undo restores it and reopens it); a new piece disappears and
 * Undo, before any other change, brings it back floating as it was.
 */
export function deleteFloatingPiece(core: EditorCore): boolean {
  const float = pieceOf(core);
  if (!float || !float.spec.block || blockedEdit(core)) return false;
  const { piece } = float;
  const { block } = float.spec;
  if (piece.reopen) {
    core.cancelFloat();
    if (!deleteLayerById(core, piece.layerId)) return false;
    core.live.deletedFloat = {
      revision: core.doc.revision,
      restore: () => {
        core.doc.undo();
        reopenLayerAsPiece(core, piece.layerId);
      },
    };
    return true;
  }
  const at = float.spec.at;
  const kept = { dx: float.dx, dy: float.dy, orient: float.orient, angle: float.angle, steps: [...float.steps] };
  core.cancelFloat();
  core.live.deletedFloat = {
    revision: core.doc.revision,
    restore: () =>
      floatNewPiece(core, block, piece.name, at, core.t("history.piece.inserted", { name: piece.name }))?.restore(kept),
  };
  undoToast(core, core.t("piece.toast.removed", { name: piece.name }));
  return true;
}

/** Turns the floating piece to an angle; the same angle does nothing. */
export function setPieceAngle(core: EditorCore, degrees: number, options: { readonly record?: boolean } = {}): boolean {
  const float = pieceOf(core);
  if (!float || blockedEdit(core)) return false;
  return float.setAngle(degrees, options);
}

/** What the piece panel and the canvas show of the floating piece. */
export interface PieceView {
  readonly layerId: string;
  readonly name: string;
  readonly reopen: boolean;
  readonly angle: number;
  /** The shaped block's rectangle at its place, in cells. */
  readonly rect: { readonly col: number; readonly row: number; readonly cols: number; readonly rows: number };
  readonly offChart: number;
}

export function pieceView(core: EditorCore): PieceView | undefined {
  const float = pieceOf(core);
  const shaped = float?.shaped;
  if (!float || !shaped) return undefined;
  const { layerId, name, reopen } = float.piece;
  return {
    layerId,
    name,
    reopen,
    angle: float.angle,
    rect: { ...float.place, cols: shaped.cols, rows: shaped.rows },
    offChart: float.offChart(),
  };
}
