// Presses on the chart that lettering takes: a double click on any text
// opens it, and the text tool's press moves its draft, opens another text,
// finishes the text box or starts one where the user clicked.
import { pointInQuad, type Quad } from "../../base/page-geometry";
import { frameQuad, type CellPoint } from "../../lettering";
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
import { requestTextInput } from "./typing";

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

/** A frame's border this wide (in cells) is left to drag the text: the words' area stays inside it. */
const FRAME_MARGIN = 0.5;

/**
 * The area of the open draft where a press goes to the words, as four
 * chart points (fractional cells, top-left first and clockwise): the area
 * the caret lines cover, kept half a cell inside the frame (for words
 * turned by a free angle the frame is that area grown by a cell); the box of
 * an empty text. Null without a draft.
 */
export function textArea(core: EditorCore): Quad | null {
  const d = letteringOf(core).draft;
  if (!d) return null;
  const map = draftLayoutMap(core);
  const a = d.anchor ?? { col: d.col, row: d.row };
  const lines = map && frameQuad(map, 0).map((p) => ({ x: p.x + a.col, y: p.y + a.row }));
  if (lines && d.spec.angle) return lines as unknown as Quad;
  const box = draftBox(core, d);
  let [x0, y0, x1, y1] = [box.col, box.row, box.col + box.cols, box.row + box.rows];
  if (lines) {
    const xs = lines.map((p) => p.x);
    const ys = lines.map((p) => p.y);
    [x0, y0] = [Math.max(x0 - FRAME_MARGIN, Math.min(...xs)), Math.max(y0 - FRAME_MARGIN, Math.min(...ys))];
    [x1, y1] = [Math.min(x1 + FRAME_MARGIN, Math.max(...xs)), Math.min(y1 + FRAME_MARGIN, Math.max(...ys))];
  }
  return [
    { x: x0, y: y0 },
    { x: x1, y: y0 },
    { x: x1, y: y1 },
    { x: x0, y: y1 },
  ];
}

/** Whether a chart point (fractional cells) on the grid is in the open draft's text area, with the text tool. */
export function inTextArea(core: EditorCore, col: number, row: number): boolean {
  const { cols, rows } = core.pattern.grid;
  if (core.ui.tool !== "text" || col < 0 || row < 0 || col >= cols || row >= rows) return false;
  const area = textArea(core);
  return area !== null && pointInQuad(area, { x: col, y: row });
}

const inside = (r: { col: number; row: number; cols: number; rows: number }, c: CellPoint): boolean =>
  c.col >= r.col - 1 && c.col <= r.col + r.cols && c.row >= r.row - 1 && c.row <= r.row + r.rows;

/**
 * The text tool's press: a finger on a selection grip drags that end (a
 * grip stands at the foot of the caret, often below the letters' cells and
 * near a corner); on a corner of the open draft's frame it resizes the words; in the words' area
 * (`textArea`) it places the caret or selects; on the rest of its frame it drags the draft;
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
  if (draft && inTextArea(core, hit.col + hit.fx, hit.row + hit.fy))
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
  core.store.set({ textTab: "words" });
  // what is typed next goes into the box on the chart, never to the editor's shortcuts
  requestTextInput(core);
  return null;
}
