// Presses on the chart that lettering takes: a double click on any text
// opens it, and the text tool's press moves its draft, opens another text,
// finishes the text box or starts one where the user clicked.
import type { CellPoint } from "../../lettering";
import type { EditorCore } from "../core/core";
import type { PointerSession } from "../paint";
import { draftBox } from "./overlay";
import { moveDraft, startDraft } from "./draft";
import { editTextLayer, textBoxAt } from "./open";
import { finishTextBox } from "./place";
import { letteringOf } from "./state";
import { draftLayoutMap } from "./caret";
import { draftHandleAt, resizeSession } from "./handles";
import { gripAt, textPressSession, type TextPress } from "./text-press";

/** The second press must come this soon after the first, and this close to it. */
const DOUBLE_MS = 500;
const DOUBLE_PX = 12;

const platformNow = (): number => (typeof performance !== "undefined" ? performance.now() : Date.now());

interface Press {
  readonly clientX: number;
  readonly clientY: number;
}

/** A drag of the open draft from the pressed cell; a cancelled contact puts it back. */
function moveSession(core: EditorCore, from: CellPoint): PointerSession {
  const d = letteringOf(core).draft!;
  const start = { col: d.col, row: d.row };
  return {
    sample(col, row, _fx, _fy, _inside, predicted) {
      if (!predicted) moveDraft(core, start.col + col - from.col, start.row + row - from.row);
    },
    flush: () => undefined,
    end: () => undefined,
    cancel: () => moveDraft(core, start.col, start.row),
  };
}

/** True when the press completes a double click on a text, which is then open (any tool). */
export function tryDoubleClickText(core: EditorCore, cell: CellPoint, press: Press, at = platformNow()): boolean {
  const st = letteringOf(core);
  const first = st.lastPress;
  st.lastPress = { at, x: press.clientX, y: press.clientY };
  if (!first || at - first.at > DOUBLE_MS || Math.hypot(press.clientX - first.x, press.clientY - first.y) > DOUBLE_PX) {
    return false;
  }
  const text = textBoxAt(core, cell);
  if (!text || text.id === core.ui.textSpec.layerId) return false;
  st.lastPress = null;
  return editTextLayer(core, text.id);
}

const inWords = (r: { col: number; row: number; cols: number; rows: number }, c: CellPoint): boolean =>
  c.col >= r.col && c.col < r.col + r.cols && c.row >= r.row && c.row < r.row + r.rows;

const inside = (r: { col: number; row: number; cols: number; rows: number }, c: CellPoint): boolean =>
  c.col >= r.col - 1 && c.col <= r.col + r.cols && c.row >= r.row - 1 && c.row <= r.row + r.rows;

/**
 * The text tool's press: a finger on a selection grip drags that end (a
 * grip stands at the foot of the caret, often below the letters' cells and
 * near a corner); on a corner of the open draft's frame it resizes the words; on the words it places the caret or selects; on the rest of its frame it drags the draft;
 * on another text it opens that text; elsewhere it finishes a text box
 * with words, or starts (or moves) an empty one at the cell.
 */
export function textToolPress(
  core: EditorCore,
  hit: CellPoint & { readonly fx: number; readonly fy: number },
  press: TextPress,
): PointerSession | null {
  const cell = { col: hit.col, row: hit.row };
  const draft = letteringOf(core).draft;
  if (draft && press.pointerType === "touch" && gripAt(core, press.clientX, press.clientY))
    return textPressSession(core, hit, press, () => moveSession(core, cell));
  const corner = draft && draftHandleAt(core, press.clientX, press.clientY, press.pointerType === "touch");
  if (corner) return resizeSession(core, corner, { col: hit.col + hit.fx, row: hit.row + hit.fy });
  if (draft && draftLayoutMap(core) && inWords(draftBox(core, draft), cell))
    return textPressSession(core, hit, press, () => moveSession(core, cell));
  if (draft && inside(draftBox(core, draft), cell)) return moveSession(core, cell);
  const other = textBoxAt(core, cell);
  if (other && other.id !== core.ui.textSpec.layerId) {
    editTextLayer(core, other.id);
    return null;
  }
  if (draft && core.ui.textSpec.text.trim() !== "") {
    finishTextBox(core);
    return null;
  }
  if (draft) moveDraft(core, cell.col, cell.row);
  else startDraft(core, cell);
  core.store.set({ textTab: "words", wordsFocusRequest: core.ui.wordsFocusRequest + 1 });
  return null;
}
