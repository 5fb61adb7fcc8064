import { setCells, withLabel, type PaletteKey } from "../../document";
import type { CellPoint } from "../../render";
import type { EditorCore } from "../core/core";
import type { MirrorMode } from "../core/ui-state";
import { sameCell } from "../helpers";
import { lineCells, mirrorIndices, ovalCells, pairIndices, rectCells, snapStraight } from "../raster";
import type { ShapeKind } from "../core/tool-state";
import { shapeLabel } from "./labels";
import { LiveEdit } from "./live-edit";
import type { PointerSession, StartCell } from "./session";

export interface ShapeSpec {
  readonly kind: ShapeKind;
  readonly keepEven: boolean;
  readonly fromCenter: boolean;
  readonly filled: boolean;
  readonly cols: number;
  readonly rows: number;
  readonly mirror: MirrorMode;
}

const towards = (d: number): number => (d < 0 ? -1 : 1);

/**
 * The cells of a shape between two cells: kept even (a line snapped to 45
 * degrees, a square or circle keeping each axis's direction), drawn from its
 * centre when asked (not for lines), clipped to the grid, with mirror copies.
 */
export function shapeCells(start: CellPoint, end: CellPoint, spec: ShapeSpec): Uint32Array {
  let to = end;
  if (spec.keepEven) {
    if (spec.kind === "line") to = snapStraight(start, end);
    else {
      const dx = end.col - start.col;
      const dy = end.row - start.row;
      const m = Math.max(Math.abs(dx), Math.abs(dy));
      to = { col: start.col + towards(dx) * m, row: start.row + towards(dy) * m };
    }
  }
  let from = start;
  if (spec.fromCenter && spec.kind !== "line") from = { col: 2 * start.col - to.col, row: 2 * start.row - to.row };
  const pairs =
    spec.kind === "line"
      ? lineCells(from.col, from.row, to.col, to.row)
      : spec.kind === "rectangle"
        ? rectCells(from.col, from.row, to.col, to.row, spec.filled)
        : ovalCells(from.col, from.row, to.col, to.row, spec.filled);
  return mirrorIndices(pairIndices(pairs, spec.cols, spec.rows), spec.cols, spec.rows, spec.mirror);
}

/** A shape dragged out from the press cell; its end follows the pointer, and it is one command at the end. */
export function shapeSession(core: EditorCore, start: StartCell, shift: boolean): PointerSession {
  const doc = core.doc;
  const ui = core.ui;
  const key = ui.currentKey;
  const from: CellPoint = { col: start.col, row: start.row };
  const spec: ShapeSpec = {
    kind: ui.shapeKind,
    keepEven: shift || ui.shapeKeepEven,
    fromCenter: ui.shapeFromCenter,
    filled: ui.shapeFilled,
    cols: core.pattern.grid.cols,
    rows: core.pattern.grid.rows,
    mirror: ui.mirror,
  };
  let end: CellPoint = from;
  let drawn: CellPoint | null = null;
  const live = new LiveEdit(doc, core.t("history.shape", { shape: "", color: "" }));

  const flush = (): void => {
    if (!live.isOpen || sameCell(drawn, end)) return;
    live.rollback();
    doc.execute(setCells(shapeCells(from, end, spec), key as PaletteKey));
    drawn = end;
  };

  return {
    sample(col, row, _fx, _fy, _inside, predicted) {
      if (!predicted) end = { col, row };
    },
    flush,
    end() {
      flush();
      if (!live.close()) return;
      const cells = shapeCells(from, end, spec);
      if (cells.length === 0) return;
      const label = shapeLabel(core, spec.kind, key);
      doc.retitleTransaction(label);
      doc.execute(withLabel(setCells(cells, key as PaletteKey), label));
    },
    cancel: () => void live.close(),
  };
}
