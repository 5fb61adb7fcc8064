// Turning the open text with its knob: where the knob stands, and the turn
// it drives. A drag is one step of the text box's undo however far it
// goes; the words turn about the pivot fixed when the turn began.
import type { EditorCore } from "../core/core";
import { canEdit } from "../gateway/editability";
import { degreesText, TURN_KNOB_PX, type TurnHandle } from "../selection/turn";
import { clientPoint } from "./caret";
import { recordTextStep, updateTextSpec } from "./draft";
import { draftCorners } from "./overlay";
import { storedTurn, textAngleOf } from "./spec";
import { letteringOf } from "./state";

/** A text's turn as the knob shows it: −179..180 whole degrees. */
export function signedTextAngle(core: EditorCore): number {
  const deg = textAngleOf(core.ui.textSpec);
  return deg > 180 ? deg - 360 : deg;
}

/** The knob of the open text with words, on a stem from the middle of its frame's top edge; none while editing is not allowed. */
export function textTurnHandle(core: EditorCore): TurnHandle | undefined {
  const d = letteringOf(core).draft;
  const canvas = core.hooks.getCanvasRect?.();
  if (!d || d.stamp.cols === 0 || core.ui.tool !== "text" || !canvas || !canEdit(core)) return undefined;
  const corners = draftCorners(core)?.map((c) => clientPoint(core, c.col, c.row));
  if (!corners || corners.some((p) => !p)) return undefined;
  const [tl, tr, br, bl] = corners.map((p) => ({ x: p!.x - canvas.left, y: p!.y - canvas.top }));
  const centre = { x: (tl!.x + tr!.x + br!.x + bl!.x) / 4, y: (tl!.y + tr!.y + br!.y + bl!.y) / 4 };
  const pivot = { x: (tl!.x + tr!.x) / 2, y: (tl!.y + tr!.y) / 2 };
  const out = { x: pivot.x - centre.x, y: pivot.y - centre.y };
  const length = Math.hypot(out.x, out.y) || 1;
  const knob = { x: pivot.x + (out.x / length) * TURN_KNOB_PX, y: pivot.y + (out.y / length) * TURN_KNOB_PX };
  const degrees = signedTextAngle(core);
  return { pivot, knob, centre, lean: (Math.atan2(out.x, -out.y) * 180) / Math.PI, degrees };
}

function turnWords(core: EditorCore, degrees: number, record: boolean): void {
  const next = storedTurn(degrees);
  const spec = core.ui.textSpec;
  if (next.quarterTurns === spec.quarterTurns && next.angle === (spec.angle ?? 0)) return;
  updateTextSpec(core, next, { record, turning: true });
}

const announceTurn = (core: EditorCore): void =>
  core.announce(core.t("text.a11y.turned", { deg: degreesText(signedTextAngle(core)) }));

/** Starts a drag of the knob: its one step is recorded and the angle it starts from remembered. */
export function beginTextTurn(core: EditorCore): boolean {
  const st = letteringOf(core);
  if (!st.draft || !canEdit(core)) return false;
  recordTextStep(core);
  st.turnFrom = signedTextAngle(core);
  return true;
}

/** Turns the words to the drag's angle, without a step of its own. */
export function turnTextTo(core: EditorCore, degrees: number): void {
  if (letteringOf(core).turnFrom !== null) turnWords(core, degrees, false);
}

/** Ends the drag and says where the words stand; a drag that came back to its start leaves no step. */
export function endTextTurn(core: EditorCore): void {
  const st = letteringOf(core);
  if (st.turnFrom === null) return;
  if (signedTextAngle(core) === st.turnFrom) st.undo.pop();
  st.turnFrom = null;
  announceTurn(core);
}

/** Puts the angle from before the drag back and forgets its step. */
export function cancelTextTurn(core: EditorCore): void {
  const st = letteringOf(core);
  if (st.turnFrom === null) return;
  turnWords(core, st.turnFrom, false);
  st.undo.pop();
  st.turnFrom = null;
}

/** Turns the words by a few degrees from the keyboard, one step each, and says where they stand. */
export function nudgeTextTurn(core: EditorCore, delta: number): void {
  if (!letteringOf(core).draft || !canEdit(core)) return;
  turnWords(core, signedTextAngle(core) + delta, true);
  announceTurn(core);
}
