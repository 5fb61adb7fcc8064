import type { CellPoint } from "../../render";
import type { ToolSession } from "../core/live-work";

/** A tool session that the pointer feeds with samples. */
export interface PointerSession extends ToolSession {
  /**
   * The cell under the pointer and the position inside it (0 to 1 on each
   * axis), whether the point is inside the grid, and whether the sample is
   * a predicted, not yet real, point.
   */
  sample(col: number, row: number, fx: number, fy: number, inside: boolean, predicted: boolean): void;
}

/** Where a contact started: the cell and the position inside it. */
export interface StartCell {
  readonly col: number;
  readonly row: number;
  readonly fx: number;
  readonly fy: number;
}

export function isPointerSession(session: ToolSession | null): session is PointerSession {
  return session !== null && "sample" in session;
}

/**
 * A session about one cell: each real sample says what becomes of the held
 * cell (`follow`, null drops it); the cell still held when the contact ends
 * is finished with. Nothing is written while the pointer moves.
 */
export function cellSession(
  start: StartCell,
  follow: (held: CellPoint, col: number, row: number, inside: boolean) => CellPoint | null,
  finish: (cell: CellPoint) => void,
): PointerSession {
  let held: CellPoint | null = { col: start.col, row: start.row };
  return {
    sample(col, row, _fx, _fy, inside, predicted) {
      if (!predicted && held) held = follow(held, col, row, inside);
    },
    flush() {},
    end() {
      const cell = held;
      held = null;
      if (cell) finish(cell);
    },
    cancel() {
      held = null;
    },
  };
}
