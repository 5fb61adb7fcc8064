// The backstitch tool: straight lines on the half-cell lattice, drawn as a
// chain from an anchor, and erased one line at a time by hit-testing.
import type { BackstitchLine } from "../../base/vocabulary";
import { addBackstitch, hitBackstitch, readBackstitch, removeBackstitch } from "../../document";
import type { EditorCore } from "../core/core";
import { canEdit } from "../gateway/editability";
import { performCommand } from "../gateway/run";
import type { PointerSession, StartCell } from "../paint/session";
import { latticePointAt, samePoint } from "./geometry";
import type { LatticePoint } from "../core/stitch-state";

/** How far from a line (in cells) the eraser still takes it. */
export const BACKSTITCH_HIT_CELLS = 0.35;

/** Adds lines as one undo step, labelled by default with the first line's colour. */
export function addBackstitchLines(core: EditorCore, lines: readonly BackstitchLine[], label?: string): boolean {
  if (lines.length === 0 || !canEdit(core)) return false;
  return performCommand(
    core,
    addBackstitch(lines),
    label ?? core.t("history.backstitch", { color: core.colorName(lines[0].key) }),
  );
}

/** Removes the line nearest a position in cells (within the hit distance): its own undo step. */
export function eraseBackstitchAt(core: EditorCore, col: number, row: number, fx = 0.5, fy = 0.5): boolean {
  const index = hitBackstitch(readBackstitch(core.pattern).lines(), col + fx, row + fy, BACKSTITCH_HIT_CELLS);
  if (index < 0) return false;
  return performCommand(core, removeBackstitch([index]), core.t("history.backstitchErase"));
}

/** The point the next line starts from, marked on the chart (none: no chain). */
export function setBackstitchAnchor(core: EditorCore, anchor: LatticePoint | null): void {
  core.store.set({ backstitchAnchor: anchor });
  core.renderer?.setLatticeSnap(anchor);
}

/** Ends a line at a lattice point: the point anchors the next line while chaining. */
export function finishBackstitchAt(core: EditorCore, start: LatticePoint, end: LatticePoint, key: number): void {
  const chained = core.ui.backstitchChain;
  if (!samePoint(start, end)) addBackstitchLines(core, [{ x0: start.x, y0: start.y, x1: end.x, y1: end.y, key }]);
  setBackstitchAnchor(core, chained ? end : null);
}

/** The backstitch tool's hover mark: the lattice point under the pointer while the chart can be edited, else the anchor. */
export function backstitchHover(
  core: EditorCore,
  hit: { readonly col: number; readonly row: number; readonly fx: number; readonly fy: number } | null,
): void {
  if (core.ui.tool !== "backstitch") return;
  const { cols, rows } = core.pattern.grid;
  core.renderer?.setLatticeSnap(
    hit && canEdit(core) ? latticePointAt(hit.col, hit.row, hit.fx, hit.fy, cols, rows) : core.ui.backstitchAnchor,
  );
}

/** Erasing: the press and every sample in a new cell take the line nearest the pointer, each its own step. */
function eraseSession(core: EditorCore, start: StartCell): PointerSession {
  let cell = `${start.col},${start.row}`;
  eraseBackstitchAt(core, start.col, start.row, start.fx, start.fy);
  return {
    sample(col, row, fx, fy, inside, predicted) {
      if (!inside || predicted || `${col},${row}` === cell) return;
      cell = `${col},${row}`;
      eraseBackstitchAt(core, col, row, fx, fy);
    },
    flush() {},
    end() {},
    cancel() {},
  };
}

/**
 * A contact of the backstitch tool. Drawing (needs a colour) runs from the
 * anchor, or the lattice point under the press, to the point under the
 * release; the renderer previews the line meanwhile. A release where it
 * started writes nothing and anchors there.
 */
export function backstitchSession(core: EditorCore, start: StartCell, erase: boolean): PointerSession | null {
  if (erase) return eraseSession(core, start);
  const key = core.ui.currentKey;
  if (key === 0) return null;
  const { cols, rows } = core.pattern.grid;
  const from = core.ui.backstitchAnchor ?? latticePointAt(start.col, start.row, start.fx, start.fy, cols, rows);
  let to = latticePointAt(start.col, start.row, start.fx, start.fy, cols, rows);
  let live = true;
  const preview = (): void => {
    core.renderer?.setBackstitchPreview(
      samePoint(from, to) ? null : { x0: from.x, y0: from.y, x1: to.x, y1: to.y, key },
    );
  };
  return {
    sample(col, row, fx, fy, _inside, predicted) {
      if (!predicted && live) to = latticePointAt(col, row, fx, fy, cols, rows);
    },
    flush: () => {
      if (live) preview();
    },
    end() {
      if (!live) return;
      live = false;
      core.renderer?.setBackstitchPreview(null);
      finishBackstitchAt(core, from, to, key);
    },
    cancel() {
      live = false;
      core.renderer?.setBackstitchPreview(null);
    },
  };
}
