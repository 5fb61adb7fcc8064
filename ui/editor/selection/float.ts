// The floating block: cells the user is moving before they are placed.
// While a block floats the document holds an open transaction; every
// change of offset or orientation rolls it back and places the block again,
// so the chart always shows the result and placing it is one undo step.
// A layer piece floats on a layer of its own and holds a second, outer
// transaction with that layer's creation (or nothing, for a layer reopened
// as a piece), so that placing it is still one step.
import {
  maskIndices,
  moveSelection,
  pasteBlock,
  selectionAt,
  setCells,
  subtractMask,
  translateMask,
  type CellBlock,
  type CellMask,
  type DocumentCommand,
  type PaletteKey,
} from "../../document";
import type { CellPoint } from "../../render";
import type { EditorCore } from "../core/core";
import type { FloatingBlock } from "../core/live-work";
import { blockedEdit } from "../gateway/editability";
import { explainLayerRefusal } from "../gateway/run";
import { undoToast } from "../gateway/undo";
import { clearKey } from "../tools/colors";
import { setTool } from "../tools/tools";
import {
  angleShift,
  composeOrientation,
  normalAngle,
  orientBlock,
  quarterTurnShift,
  turnBlock,
  UPRIGHT,
  type Orientation,
  type OrientOp,
} from "./orient";

/** A floating pasted block keeps at most this many steps; the oldest go first. */
export const MAX_STEPS = 500;

/** One change of a pasted block that Undo walks back while it floats. */
export interface Step {
  readonly dx: number;
  readonly dy: number;
  readonly orient: Orientation;
  readonly angle: number;
}

/** What makes a pasted block a layer piece: the layer it floats on. */
export interface PieceLayer {
  readonly layerId: string;
  readonly name: string;
  /** An existing layer reopened as a piece, rather than a new pasted one. */
  readonly reopen: boolean;
  /** For a reopened layer: its content's cells, emptied before the piece is drawn at its offset. */
  readonly clear?: Uint32Array;
  /** The layer that was active before; a new piece that is cancelled gives it back. */
  readonly prevActive: string | undefined;
}

export interface FloatSpec {
  readonly kind: "move" | "paste";
  /** For a move: the selection that was lifted. */
  readonly original?: CellMask;
  /** For a paste: the clipboard block, upright. */
  readonly block?: CellBlock;
  readonly at: CellPoint;
  readonly piece?: PieceLayer;
}

/**
 * A floating block. "move" is the selection lifted in place; "paste" is a
 * pasted block, which can also be flipped and turned (a layer piece by any
 * angle too), and whose moves and turns Undo walks back one by one while it
 * floats.
 */
export class FloatingCells implements FloatingBlock {
  readonly kind: "block" | "piece";
  readonly spec: FloatSpec;
  dx = 0;
  dy = 0;
  orient: Orientation = UPRIGHT;
  /** Degrees on top of the orientation, −179..180; only layer pieces turn by an angle. */
  angle = 0;
  shaped: CellBlock | undefined;
  steps: Step[] = [];
  /** The angle a running turn of the handle started from; null when none runs. */
  turnFrom: number | null = null;

  constructor(
    private readonly core: EditorCore,
    spec: FloatSpec,
  ) {
    this.spec = spec;
    this.kind = spec.kind === "paste" ? "piece" : "block";
    this.shaped = spec.block;
  }

  get piece(): PieceLayer | undefined {
    return this.spec.piece;
  }

  /** The block's top-left cell now. */
  get place(): CellPoint {
    return { col: this.spec.at.col + this.dx, row: this.spec.at.row + this.dy };
  }

  /** The cells the block covers now: the lifted selection moved, or the pasted block's shape. */
  get footprint(): CellMask | undefined {
    if (this.spec.original) return translateMask(this.spec.original, this.dx, this.dy);
    return this.shaped ? selectionAt(this.core.pattern, this.shaped, this.place.col, this.place.row) : undefined;
  }

  /**
   * Places the block at the offset: the only writer of a floating block
   * into the chart. A layer refusal is explained and the block stays at the
   * offset it had.
   */
  apply(dx: number, dy: number): void {
    const before = { dx: this.dx, dy: this.dy };
    try {
      this.write(dx, dy);
    } catch (error) {
      if (!explainLayerRefusal(this.core, error)) throw error;
      this.write(before.dx, before.dy);
    }
  }

  private write(dx: number, dy: number): void {
    const doc = this.core.doc;
    this.dx = dx;
    this.dy = dy;
    doc.rollback();
    const { original, piece } = this.spec;
    if (original) {
      doc.execute(moveSelection(original, dx, dy, { select: false }));
      const moved = translateMask(original, dx, dy);
      const clear = clearKey(this.core);
      if (clear !== 0 && (dx !== 0 || dy !== 0)) {
        const left = maskIndices(
          subtractMask(original, moved),
          this.core.pattern.grid.cols,
          this.core.pattern.grid.rows,
        );
        if (left.length > 0) doc.execute(setCells(left, clear as PaletteKey));
      }
      doc.setSelection(moved);
      return;
    }
    if (!this.shaped) return;
    if (piece?.clear && piece.clear.length > 0) doc.execute(setCells(piece.clear, 0 as PaletteKey));
    doc.execute(pasteBlock(this.shaped, this.place, { select: false, transparentEmpty: piece !== undefined }));
    doc.setSelection(this.footprint);
    if (piece) this.core.markViewDirty();
  }

  /** Remembers the block's state for Undo while it floats. */
  recordStep(): void {
    if (this.kind !== "piece") return;
    this.steps.push({ dx: this.dx, dy: this.dy, orient: this.orient, angle: this.angle });
    if (this.steps.length > MAX_STEPS) this.steps.shift();
  }

  undoStep(): boolean {
    const step = this.steps.pop();
    if (!step) return false;
    this.orient = step.orient;
    this.angle = step.angle;
    this.reshape();
    this.apply(step.dx, step.dy);
    return true;
  }

  private oriented(): CellBlock | undefined {
    return this.spec.block && orientBlock(this.spec.block, this.orient);
  }

  /** The block after its orientation and angle, with the chart's cell aspect. */
  private reshape(): void {
    const oriented = this.oriented();
    this.shaped = oriented && turnBlock(oriented, this.angle, this.core.pattern.grid.cellAspect);
  }

  /** Flips or turns a pasted block by quarter turns, keeping its centre. */
  transform(op: OrientOp, options: { readonly record?: boolean } = {}): void {
    const before = this.oriented();
    if (!before || !this.shaped) return;
    if (options.record !== false) this.recordStep();
    const unturn = angleShift(before, this.shaped);
    const quarter =
      op === "rotateCW" || op === "rotateCCW" ? quarterTurnShift(before.cols, before.rows) : { dx: 0, dy: 0 };
    this.orient = composeOrientation(this.orient, op);
    this.reshape();
    const turn = angleShift(this.oriented()!, this.shaped);
    this.apply(this.dx - unturn.dx + quarter.dx + turn.dx, this.dy - unturn.dy + quarter.dy + turn.dy);
    const action = this.core.t(ANNOUNCE[op]);
    this.core.announce(this.piece ? this.core.t("piece.a11y.did", { action, name: this.piece.name }) : action);
  }

  /** Turns a layer piece to an angle (whole degrees, −179..180) about its centre; false when nothing changed. */
  setAngle(degrees: number, options: { readonly record?: boolean } = {}): boolean {
    const oriented = this.oriented();
    const angle = normalAngle(degrees);
    if (!this.piece || !oriented || !this.shaped || angle === this.angle) return false;
    if (options.record !== false) this.recordStep();
    const before = angleShift(oriented, this.shaped);
    this.angle = angle;
    this.reshape();
    const after = angleShift(oriented, this.shaped);
    this.apply(this.dx - before.dx + after.dx, this.dy - before.dy + after.dy);
    return true;
  }

  /** How many stitched cells of the shaped block lie outside the grid at its place. */
  offChart(): number {
    const b = this.shaped;
    if (!b) return 0;
    const { cols, rows } = this.core.pattern.grid;
    const { col, row } = this.place;
    let count = 0;
    for (let r = 0; r < b.rows; r++) {
      for (let c = 0; c < b.cols; c++) {
        const k = r * b.cols + c;
        if (b.cells[k] === 0 || (b.mask && b.mask[k] === 0)) continue;
        const x = col + c;
        const y = row + r;
        if (x < 0 || y < 0 || x >= cols || y >= rows) count++;
      }
    }
    return count;
  }

  /** Whether placing cuts something off: a piece's stitched cells, or a pasted block's rectangle, past the grid. */
  clipped(): boolean {
    const b = this.shaped;
    if (this.kind !== "piece" || !b) return false;
    if (this.piece) return this.offChart() > 0;
    const { cols, rows } = this.core.pattern.grid;
    const { col, row } = this.place;
    return col < 0 || row < 0 || col + b.cols > cols || row + b.rows > rows;
  }

  /** Gives the block back the shape, steps and offset it had (a deleted block brought back). */
  restore(kept: Pick<FloatingCells, "dx" | "dy" | "orient" | "angle" | "steps">): void {
    this.orient = kept.orient;
    this.angle = kept.angle;
    this.steps = [...kept.steps];
    this.reshape();
    this.apply(kept.dx, kept.dy);
  }

  /** Whether the block is where and as it was lifted or pasted. */
  get unchanged(): boolean {
    return (
      this.dx === 0 &&
      this.dy === 0 &&
      this.angle === 0 &&
      this.orient.flip === UPRIGHT.flip &&
      this.orient.turns === UPRIGHT.turns
    );
  }

  commit(): void {
    const piece = this.piece;
    if (piece?.reopen && this.unchanged) {
      this.cancel();
      return;
    }
    const doc = this.core.doc;
    const clipped = this.clipped();
    doc.commit();
    if (piece) doc.commit();
    doc.setSelection(undefined);
    const t = this.core.t;
    if (piece && clipped) undoToast(this.core, t("piece.toast.clipped", { name: piece.name }));
    else if (piece && !piece.reopen) undoToast(this.core, t("piece.toast.placed", { name: piece.name }));
    else if (clipped) undoToast(this.core, t("toast.outsideClipped"));
    if (piece) this.core.markViewDirty();
  }

  cancel(): void {
    const doc = this.core.doc;
    doc.cancel();
    const piece = this.piece;
    if (piece) {
      doc.cancel();
      if (!piece.reopen && piece.prevActive) doc.setActiveLayer(piece.prevActive);
      this.core.markViewDirty();
    }
    doc.setSelection(undefined);
  }
}

const ANNOUNCE: Record<OrientOp, string> = {
  rotateCW: "selection.rotateRight",
  rotateCCW: "selection.rotateLeft",
  flipH: "selection.flipH",
  flipV: "selection.flipV",
};

/** The floating block of this editor, when one floats. */
export function floatOf(core: EditorCore): FloatingCells | undefined {
  const f = core.live.float;
  return f instanceof FloatingCells ? f : undefined;
}

/** The floating layer piece of this editor, when one floats. */
export function pieceOf(core: EditorCore): (FloatingCells & { readonly piece: PieceLayer }) | undefined {
  const f = floatOf(core);
  return f?.piece ? (f as FloatingCells & { readonly piece: PieceLayer }) : undefined;
}

/**
 * Places a new float at offset 0 inside a transaction the caller opened
 * (and, for a piece, the outer one too) and makes it the editor's float.
 * A failure cancels the placement's transaction and rethrows; the caller
 * cancels what it opened.
 */
export function placeFloat(
  core: EditorCore,
  spec: FloatSpec,
  label: string,
  type: DocumentCommand["type"],
): FloatingCells {
  const float = new FloatingCells(core, spec);
  core.doc.beginTransaction(label, type);
  try {
    float.apply(0, 0);
  } catch (error) {
    core.doc.cancel();
    throw error;
  }
  core.setFloat(float);
  return float;
}

/** Opens the float's transaction, places it at offset 0 and makes it the editor's float; a failure leaves no transaction open. */
function startFloat(
  core: EditorCore,
  spec: FloatSpec,
  label: string,
  type: DocumentCommand["type"],
): FloatingCells | undefined {
  try {
    return placeFloat(core, spec, label, type);
  } catch (error) {
    if (explainLayerRefusal(core, error)) return undefined;
    throw error;
  }
}

/** Lifts the selection into a floating move; needs a selection, no float and editing allowed. */
export function beginMoveFloat(core: EditorCore): FloatingCells | undefined {
  const selection = core.doc.selection;
  if (!selection || core.live.float || blockedEdit(core)) return undefined;
  return startFloat(
    core,
    { kind: "move", original: selection, at: { col: selection.col, row: selection.row } },
    core.t("history.move"),
    "moveSelection",
  );
}

/** Floats a pasted block on the active layer with its top-left at `at`, with the select tool; the float before is placed first. */
export function floatPastedBlock(core: EditorCore, block: CellBlock, at: CellPoint): FloatingCells | undefined {
  if (blockedEdit(core)) return undefined;
  core.commitFloat();
  setTool(core, "select", { keepPanel: true });
  core.doc.setSelection(undefined);
  return startFloat(core, { kind: "paste", block, at }, core.t("history.paste"), "pasteBlock");
}

/** Delete while a pasted block (not a piece) floats: it goes, and Undo (before any other change) brings it back floating once. */
export function deleteFloatingPaste(core: EditorCore): boolean {
  const float = floatOf(core);
  if (!float || float.kind !== "piece" || float.piece || !float.spec.block || blockedEdit(core)) return false;
  const { block, at } = float.spec;
  const kept = { dx: float.dx, dy: float.dy, orient: float.orient, angle: float.angle, steps: [...float.steps] };
  core.cancelFloat();
  const restore = (): void => {
    const back = floatPastedBlock(core, block, at);
    back?.restore(kept);
  };
  core.live.deletedFloat = { revision: core.doc.revision, restore };
  undoToast(core, core.t("piece.toast.removedPaste"));
  return true;
}
