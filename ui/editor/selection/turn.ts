// Turning a floating piece with its turn handle: where the handle stands,
// and the gesture that turns the piece by whole degrees. A turn is one
// piece step, however far it goes; cancelling it puts the angle back.
import type { EditorCore } from "../core/core";
import { canEdit } from "../gateway/editability";
import { pieceOf } from "./float";
import { normalAngle } from "./orient";

/** The handle's knob stands this far from its pivot on the piece's top edge, in CSS pixels. */
export const TURN_KNOB_PX = 44;

/** Where the turn handle stands, relative to the canvas, in CSS pixels. */
export interface TurnHandle {
  /** The middle of the turned piece's top edge. */
  readonly pivot: { readonly x: number; readonly y: number };
  /** The knob, TURN_KNOB_PX out from the pivot along the top edge's outward normal. */
  readonly knob: { readonly x: number; readonly y: number };
  /** The piece's centre, which the pointer turns around. */
  readonly centre: { readonly x: number; readonly y: number };
  /** The top edge's outward normal, in degrees clockwise from straight up: the piece's angle. */
  readonly lean: number;
  readonly degrees: number;
}

/** The turn handle of the floating piece, or none when there is none or editing is not allowed. */
export function turnHandle(core: EditorCore): TurnHandle | undefined {
  const float = pieceOf(core);
  const renderer = core.renderer;
  const canvas = core.hooks.getCanvasRect?.();
  const shaped = float?.shaped;
  const block = float?.spec.block;
  if (!float || !shaped || !block || !renderer || !canvas || !canEdit(core)) return undefined;
  const { col, row } = float.place;
  const first = renderer.clientRectForCell(col, row);
  const last = renderer.clientRectForCell(col + shaped.cols - 1, row + shaped.rows - 1);
  const centre = {
    x: (first.x + last.x + last.width) / 2 - canvas.left,
    y: (first.y + last.y + last.height) / 2 - canvas.top,
  };
  // The block before its angle is turned about the same centre; its top edge's middle turns with it.
  const uprightRows = float.orient.turns % 2 === 0 ? block.rows : block.cols;
  const half = (uprightRows * first.height) / 2;
  const rad = (float.angle * Math.PI) / 180;
  const out = { x: Math.sin(rad), y: -Math.cos(rad) };
  const pivot = { x: centre.x + out.x * half, y: centre.y + out.y * half };
  return {
    pivot,
    knob: { x: pivot.x + out.x * TURN_KNOB_PX, y: pivot.y + out.y * TURN_KNOB_PX },
    centre,
    lean: float.angle,
    degrees: float.angle,
  };
}

/** Starts a turn: one step is recorded, and the angle it starts from remembered. False when there is nothing to turn. */
export function beginTurn(core: EditorCore): boolean {
  const float = pieceOf(core);
  if (!float || !canEdit(core)) return false;
  float.recordStep();
  float.turnFrom = float.angle;
  return true;
}

/** Sets the running turn's angle without recording a step. */
export function turnTo(core: EditorCore, degrees: number): void {
  const float = pieceOf(core);
  if (float && float.turnFrom !== null) float.setAngle(degrees, { record: false });
}

/** Ends the turn and says where the piece stands. */
export function endTurn(core: EditorCore): void {
  const float = pieceOf(core);
  if (!float || float.turnFrom === null) return;
  if (float.angle === float.turnFrom) float.steps.pop();
  float.turnFrom = null;
  core.announce(core.t("piece.a11y.angle", { name: float.piece.name, deg: float.angle }));
}

/** Puts the angle back where the turn started and forgets its step. */
export function cancelTurn(core: EditorCore): void {
  const float = pieceOf(core);
  if (!float || float.turnFrom === null) return;
  float.setAngle(float.turnFrom, { record: false });
  float.steps.pop();
  float.turnFrom = null;
}

/** Turns the piece by a few degrees from the keyboard, one step each. */
export function nudgeTurn(core: EditorCore, delta: number): void {
  const float = pieceOf(core);
  if (!float || !canEdit(core)) return;
  if (float.setAngle(normalAngle(float.angle + delta)))
    core.announce(core.t("piece.a11y.angle", { name: float.piece.name, deg: float.angle }));
}

/**
 * The angle a pointer drag asks for: the start angle plus how far the
 * pointer went round, in whole degrees, or the nearest 15° with Shift
 * (halves rounded up), as −179..180.
 */
export function dragAngle(start: number, turned: number, snap: boolean): number {
  const raw = start + turned;
  return normalAngle(snap ? Math.floor(raw / 15 + 0.5) * 15 : Math.round(raw));
}

/** Whole degrees as shown and said, negative ones with a true minus sign. */
export const degreesText = (deg: number): string => `${deg < 0 ? "\u2212" : ""}${Math.abs(deg)}`;

/** The change of a pointer's angle around a centre from one sample to the next, unwrapped to −180..180. */
export function angleStep(from: number, to: number): number {
  let d = to - from;
  while (d > 180) d -= 360;
  while (d < -180) d += 360;
  return d;
}
