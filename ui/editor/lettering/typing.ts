// Typing on an open text: one selection shared by the panel's words field
// and the hidden input on the chart, the caret's blink, and the keys that
// move by line and to the line's ends.
import { caretAlong, indexOnLine } from "../../lettering";
import type { EditorCore } from "../core/core";
import { lineRange } from "../helpers";
import { draftLayoutMap, textCaretBox } from "./caret";
import { updateTextSpec } from "./draft";
import { showDraftFrames } from "./overlay";
import { CARET_BLINK_TIMER, letteringOf, type TextInputPort } from "./state";

/** The caret blinks at this pace while typing, unless the system asks for reduced motion. */
export const BLINK_MS = 530;

const isHigh = (code: number): boolean => code >= 0xd800 && code <= 0xdbff;
const isLow = (code: number): boolean => code >= 0xdc00 && code <= 0xdfff;

/** An offset rounded, kept inside the words, and moved back off the middle of a surrogate pair. */
export function clampOffset(words: string, offset: number): number {
  const at = Math.min(Math.max(0, Math.round(Number.isFinite(offset) ? offset : 0)), words.length);
  return at > 0 && at < words.length && isHigh(words.charCodeAt(at - 1)) && isLow(words.charCodeAt(at)) ? at - 1 : at;
}

/** The selection as the input takes it: start, end and direction. */
export function textSelection(core: EditorCore): { start: number; end: number; direction: "forward" | "backward" } {
  const { anchor, focus } = letteringOf(core).typing.sel;
  return anchor <= focus
    ? { start: anchor, end: focus, direction: "forward" }
    : { start: focus, end: anchor, direction: "backward" };
}

function stopBlink(core: EditorCore): void {
  core.timers.clear(CARET_BLINK_TIMER);
}

function blinkLater(core: EditorCore): void {
  core.timers.restart(
    CARET_BLINK_TIMER,
    () => {
      if (!letteringOf(core).draft) return;
      const t = letteringOf(core).typing;
      t.caretOn = !t.caretOn;
      showDraftFrames(core);
      blinkLater(core);
    },
    BLINK_MS,
  );
}

/** Shows the caret at once and starts its blink again (only while typing, never with reduced motion). */
export function restartCaretBlink(core: EditorCore): void {
  const t = letteringOf(core).typing;
  stopBlink(core);
  t.caretOn = true;
  if ((t.where.panel || t.where.chart) && letteringOf(core).draft && !core.prefersReducedMotion()) blinkLater(core);
  showDraftFrames(core);
}

/** After any selection change: the caret shows, the blink restarts and the input moves to the caret. */
export function textSelectionChanged(core: EditorCore): void {
  restartCaretBlink(core);
  const input = letteringOf(core).typing.input;
  const box = textCaretBox(core);
  if (input && box) input.place(box.x, box.y, box.height);
}

/** The chart's hidden input and the panel's words field take the selection. */
function showSelection(core: EditorCore): void {
  const t = letteringOf(core).typing;
  const s = textSelection(core);
  t.input?.select(s.start, s.end, s.direction);
  t.field?.select(s.start, s.end, s.direction);
}

/** Sets the selection (clamped, never inside a surrogate pair); the goal goes unless kept; the input follows. */
export function setTextSelection(core: EditorCore, anchor: number, focus: number, keepGoal = false): void {
  const t = letteringOf(core).typing;
  const words = core.ui.textSpec.text;
  t.sel = { anchor: clampOffset(words, anchor), focus: clampOffset(words, focus) };
  if (!keepGoal) t.goal = null;
  if (t.sel.anchor === t.sel.focus) t.grips = false;
  showSelection(core);
  textSelectionChanged(core);
}

/** New words from an input, with its selection: the words change (cut to lettering's limit) and the selection follows. */
export function typeText(
  core: EditorCore,
  words: string,
  start: number,
  end: number,
  direction: "forward" | "backward" | "none",
): void {
  const t = letteringOf(core).typing;
  if (words !== core.ui.textSpec.text) updateTextSpec(core, { text: words });
  t.grips = false;
  noteTextInputSelection(core, start, end, direction);
}

/** The input's selection moved: the chart's selection follows. */
export function noteTextInputSelection(
  core: EditorCore,
  start: number,
  end: number,
  direction: "forward" | "backward" | "none",
): void {
  const [anchor, focus] = direction === "backward" ? [end, start] : [start, end];
  const t = letteringOf(core).typing;
  const words = core.ui.textSpec.text;
  const sel = { anchor: clampOffset(words, anchor), focus: clampOffset(words, focus) };
  // The input echoes selections the editor gave it; those keep the goal of a vertical move.
  if (sel.anchor === t.sel.anchor && sel.focus === t.sel.focus) return;
  t.sel = sel;
  t.goal = null;
  if (t.sel.anchor === t.sel.focus) t.grips = false;
  showSelection(core);
  textSelectionChanged(core);
}

/** Where typing happens (the panel's field, the chart, both); the caret blinks while either is on. */
export function setTextTyping(core: EditorCore, on: boolean, where: "panel" | "chart"): void {
  const t = letteringOf(core).typing;
  t.where[where] = on;
  const typing = t.where.panel || t.where.chart;
  if (core.ui.textTyping !== typing) core.store.set({ textTyping: typing });
  if (typing) restartCaretBlink(core);
  else {
    stopBlink(core);
    showDraftFrames(core);
  }
}

/** Asks the canvas to focus its hidden input, or remembers the wish until it gives one. */
export function requestTextInput(core: EditorCore): void {
  const t = letteringOf(core).typing;
  if (t.input) t.input.focus();
  else t.inputWanted = true;
}

/** The canvas gives (or takes back) its hidden input; a wish for focus made before is granted. */
export function attachTextInput(core: EditorCore, input: TextInputPort | null): void {
  const t = letteringOf(core).typing;
  t.input = input;
  if (input && t.inputWanted) {
    t.inputWanted = false;
    input.focus();
  }
}

/** The Text panel gives (or takes back) its words field, which then follows the selection. */
export function attachWordsField(core: EditorCore, field: Pick<TextInputPort, "select"> | null): void {
  letteringOf(core).typing.field = field;
}

/** Select all (with the text tool and a text draft): every word, and the input takes the focus. */
export function selectAllText(core: EditorCore): boolean {
  if (core.ui.tool !== "text" || !letteringOf(core).draft) return false;
  setTextSelection(core, 0, core.ui.textSpec.text.length);
  requestTextInput(core);
  return true;
}

/** Up and down: the neighbouring line at the remembered position; without a caret map, by line breaks at the same offset. */
export function textKeyVertical(core: EditorCore, direction: 1 | -1, extend: boolean): void {
  const t = letteringOf(core).typing;
  const words = core.ui.textSpec.text;
  const from = t.sel.focus;
  const map = draftLayoutMap(core);
  let to: number;
  if (map) {
    t.goal ??= caretAlong(map, from);
    to = indexOnLine(map, from, direction, t.goal);
  } else {
    const line = lineRange(words, from);
    const column = from - line.start;
    if (direction < 0) {
      if (line.start === 0) to = 0;
      else {
        const above = lineRange(words, line.start - 1);
        to = above.start + Math.min(column, above.end - above.start);
      }
    } else if (line.end === words.length) to = words.length;
    else {
      const below = lineRange(words, line.end + 1);
      to = below.start + Math.min(column, below.end - below.start);
    }
  }
  setTextSelection(core, extend ? t.sel.anchor : to, to, true);
}

/** Home and End: the start or end of the current line of the words. */
export function textKeyLineEdge(core: EditorCore, toEnd: boolean, extend: boolean): void {
  const t = letteringOf(core).typing;
  const line = lineRange(core.ui.textSpec.text, t.sel.focus);
  const to = toEnd ? line.end : line.start;
  setTextSelection(core, extend ? t.sel.anchor : to, to);
}
