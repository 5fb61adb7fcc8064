import type { ToolSession } from "../controller/live-work";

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
