// The floating block: cells the user is moving before they are placed.
// While a block floats the document holds one open transaction; every
// change of offset or orientation rolls it back and places the block again,
// so the chart always shows the result and placing it is one undo step.
import {
  maskIndices,
  moveSelection,
  pasteBlock,
  selectionAt,
  setCells,
  sizeAfterTransform,
  subtractMask,
  transformCells,
  translateMask,
  type CellBlock,
  type CellMask,
  type DocumentCommand,
  type PaletteKey,
} from "../../document";
import type { CellPoint } from "../../render";
import type { EditorCore } from "../controller/core";
import type { FloatingBlock } from "../controller/live-work";
import { blockedEdit } from "../gateway/editability";
import { showToast } from "../gateway/notices";
import { explainLayerRefusal } from "../gateway/run";
import { routeUndo } from "../gateway/undo";
import { clearKey } from "../tools/colors";
import { setTool } from "../tools/tools";

/** Flipped left to right first (when `flip`), then turned clockwise `turns` quarter turns. */
export interface Orientation {
  readonly flip: boolean;
  readonly turns: number;
}

export type OrientOp = "rotateCW" | "rotateCCW" | "flipH" | "flipV";

const UPRIGHT: Orientation = { flip: false, turns: 0 };

/** A floating pasted block keeps at most this many steps; the oldest go first. */
export const MAX_STEPS = 500;

/** One change of a pasted block that Undo walks back while it floats. */
interface Step {
  readonly dx: number;
  readonly dy: number;
  readonly orient: Orientation;
}

/** A new operation composed with an orientation. */
export function composeOrientation(o: Orientation, op: OrientOp): Orientation {
  switch (op) {
    case "rotateCW":
      return { flip: o.flip, turns: (o.turns + 1) % 4 };
    case "rotateCCW":
      return { flip: o.flip, turns: (o.turns + 3) % 4 };
    case "flipH":
      return { flip: !o.flip, turns: (4 - o.turns) % 4 };
    case "flipV":
      return { flip: !o.flip, turns: (6 - o.turns) % 4 };
  }
}

/** The block flipped and turned as the orientation says (palette and size follow). */
export function orientBlock(block: CellBlock, o: Orientation): CellBlock {
  let { cols, rows, cells, mask } = block;
  const ops = [...(o.flip ? (["flipH"] as const) : []), ...Array.from({ length: o.turns }, () => "rotateCW" as const)];
  for (const op of ops) {
    cells = transformCells(cells, cols, rows, op);
    if (mask) mask = transformCells(mask, cols, rows, op);
    ({ cols, rows } = sizeAfterTransform(cols, rows, op));
  }
  return { cols, rows, cells, palette: block.palette, ...(mask ? { mask } : {}) };
}

/**
 * How far a quarter turn moves a block of cols × rows so that its centre
 * stays: d columns right and d rows up, d = ⌊cols / 2⌋ − ⌊rows / 2⌋.
 */
export function quarterTurnShift(cols: number, rows: number): { dx: number; dy: number } {
  const d = Math.floor(cols / 2) - Math.floor(rows / 2);
  return { dx: d, dy: d === 0 ? 0 : -d };
}

interface FloatSpec {
  readonly kind: "move" | "paste";
  /** For a move: the selection that was lifted. */
  readonly original?: CellMask;
  /** For a paste: the clipboard block, upright. */
  readonly block?: CellBlock;
  readonly at: CellPoint;
}

/**
 * A floating block. "move" is the selection lifted in place; "paste" is a
 * pasted block, which can also be flipped and turned, and whose moves and
 * turns Undo walks back one by one while it floats.
 */
export class FloatingCells implements FloatingBlock {
  readonly kind: "block" | "piece";
  readonly spec: FloatSpec;
  dx = 0;
  dy = 0;
  orient: Orientation = UPRIGHT;
  shaped: CellBlock | undefined;
  steps: Step[] = [];

  constructor(
    private readonly core: EditorCore,
    spec: FloatSpec,
  ) {
    this.spec = spec;
    this.kind = spec.kind === "paste" ? "piece" : "block";
    this.shaped = spec.block;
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
    const { original } = this.spec;
    if (original) {
      doc.execute(moveSelection(original, dx, dy, { select: false }));
      const moved = translateMask(original, dx, dy);
      const clear = clearKey(this.core);
      if (clear !== 0 && (dx !== 0 || dy !== 0)) {
        const left = maskIndices(subtractMask(original, moved), this.core.pattern.grid.cols, this.core.pattern.grid.rows);
        if (left.length > 0) doc.execute(setCells(left, clear as PaletteKey));
      }
      doc.setSelection(moved);
      return;
    }
    if (!this.shaped) return;
    doc.execute(pasteBlock(this.shaped, this.place, { select: false }));
    doc.setSelection(this.footprint);
  }

  /** Remembers the block's state for Undo while it floats. */
  recordStep(): void {
    if (this.kind !== "piece") return;
    this.steps.push({ dx: this.dx, dy: this.dy, orient: this.orient });
    if (this.steps.length > MAX_STEPS) this.steps.shift();
  }

  undoStep(): boolean {
    const step = this.steps.pop();
    if (!step) return false;
    this.orient = step.orient;
    this.shaped = this.spec.block && orientBlock(this.spec.block, this.orient);
    this.apply(step.dx, step.dy);
    return true;
  }

  /** Flips or turns a pasted block, keeping its centre for quarter turns. */
  transform(op: OrientOp): void {
    const block = this.spec.block;
    if (!block || !this.shaped) return;
    this.recordStep();
    const shift = op === "rotateCW" || op === "rotateCCW" ? quarterTurnShift(this.shaped.cols, this.shaped.rows) : { dx: 0, dy: 0 };
    this.orient = composeOrientation(this.orient, op);
    this.shaped = orientBlock(block, this.orient);
    this.apply(this.dx + shift.dx, this.dy + shift.dy);
    this.core.announce(this.core.t(ANNOUNCE[op]));
  }

  /** Whether the block's rectangle at its place reaches past the grid. */
  clipped(): boolean {
    const b = this.shaped;
    if (this.kind !== "piece" || !b) return false;
    const { cols, rows } = this.core.pattern.grid;
    const { col, row } = this.place;
    return col < 0 || row < 0 || col + b.cols > cols || row + b.rows > rows;
  }

  commit(): void {
    const doc = this.core.doc;
    const clipped = this.clipped();
    doc.commit();
    doc.setSelection(undefined);
    if (clipped) showToast(this.core, this.core.t("toast.outsideClipped"), { label: this.core.t("toast.undo"), run: () => routeUndo(this.core) });
  }

  cancel(): void {
    this.core.doc.cancel();
    this.core.doc.setSelection(undefined);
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

/** Opens the float's transaction, places it at offset 0 and makes it the editor's float; a failure leaves no transaction open. */
function startFloat(core: EditorCore, spec: FloatSpec, label: string, type: DocumentCommand["type"]): FloatingCells | undefined {
  const doc = core.doc;
  const float = new FloatingCells(core, spec);
  doc.beginTransaction(label, type);
  try {
    float.apply(0, 0);
  } catch (error) {
    doc.cancel();
    if (explainLayerRefusal(core, error)) return undefined;
    throw error;
  }
  core.setFloat(float);
  return float;
}

/** Lifts the selection into a floating move; needs a selection, no float and editing allowed. */
export function beginMoveFloat(core: EditorCore): FloatingCells | undefined {
  const selection = core.doc.selection;
  if (!selection || core.live.float || blockedEdit(core)) return undefined;
  return startFloat(core, { kind: "move", original: selection, at: { col: selection.col, row: selection.row } }, core.t("history.move"), "moveSelection");
}

/** Floats a pasted block with its top-left at `at`, with the select tool; the float before is placed first. */
export function floatPastedBlock(core: EditorCore, block: CellBlock, at: CellPoint): FloatingCells | undefined {
  if (blockedEdit(core)) return undefined;
  core.commitFloat();
  setTool(core, "select", { keepPanel: true });
  core.doc.setSelection(undefined);
  return startFloat(core, { kind: "paste", block, at }, core.t("history.paste"), "pasteBlock");
}

/** Delete while a pasted block floats: it goes, and Undo (before any other change) brings it back floating once. */
export function deleteFloatingPaste(core: EditorCore): boolean {
  const float = floatOf(core);
  if (!float || float.kind !== "piece" || !float.spec.block || blockedEdit(core)) return false;
  const { block, at } = float.spec;
  const kept = { dx: float.dx, dy: float.dy, orient: float.orient, steps: [...float.steps] };
  core.cancelFloat();
  const restore = (): void => {
    const back = floatPastedBlock(core, block, at);
    if (!back) return;
    back.orient = kept.orient;
    back.shaped = orientBlock(block, kept.orient);
    back.steps = kept.steps;
    back.apply(kept.dx, kept.dy);
  };
  core.live.deletedFloat = { revision: core.doc.revision, restore };
  showToast(core, core.t("piece.toast.removedPaste"), {
    label: core.t("toast.undo"),
    run: () => routeUndo(core),
  });
  return true;
}
