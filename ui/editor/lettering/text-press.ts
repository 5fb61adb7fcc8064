// Pointers on the words of the open text: clicks counted into a caret, a
// word or a line, drags that extend by the unit first chosen, and on touch
// a tap for the caret, a long press for a word and grips for the ends.
import type { EditorCore } from "../core/core";
import { lineRange, wordRange, type TextRange } from "../helpers";
import type { PointerSession } from "../paint";
import { caretOnChart, clientPoint, textIndexAt } from "./caret";
import { letteringOf } from "./state";
import { requestTextInput, setTextSelection } from "./typing";

/** Presses this soon after the previous one and this close to it count as its next click. */
export const CLICK_MS = 500;
export const CLICK_PX = 5;
/** A long press selects a word when held this close to where it began; a grip is hit this close. */
export const LONG_PRESS_PX = 20;
export const GRIP_PX = 22;

export interface TextPress {
  readonly clientX: number;
  readonly clientY: number;
  readonly pointerType: string;
  readonly shiftKey: boolean;
}

const platformNow = (): number => (typeof performance !== "undefined" ? performance.now() : Date.now());

/** Counts a press: 1, 2, 3 and then 1 again for presses close in time and place. */
export function countClick(core: EditorCore, press: TextPress, at: number): number {
  const t = letteringOf(core).typing;
  const last = t.clicks;
  const near =
    last !== null && at - last.at <= CLICK_MS && Math.hypot(press.clientX - last.x, press.clientY - last.y) <= CLICK_PX;
  const count = near ? (last.count % 3) + 1 : 1;
  t.clicks = { at, x: press.clientX, y: press.clientY, count };
  return count;
}

const unitAt = (words: string, index: number, count: number): TextRange =>
  count === 2 ? wordRange(words, index) : count === 3 ? lineRange(words, index) : { start: index, end: index };

/** The end of the selection a grip sits on within 22 pixels of a client point, if grips show. */
export function gripAt(core: EditorCore, x: number, y: number): "anchor" | "focus" | null {
  const t = letteringOf(core).typing;
  if (!t.grips) return null;
  for (const end of ["focus", "anchor"] as const) {
    const seg = caretOnChart(core, t.sel[end]);
    const p = seg && clientPoint(core, seg[1].col, seg[1].row);
    if (p && Math.hypot(p.x - x, p.y - y) <= GRIP_PX) return end;
  }
  return null;
}

/**
 * A press on the words. Touch: a grip drags its end; otherwise a tap puts
 * the caret and asks for the keyboard, and moving off the pressed cell
 * drags the whole text (`drag`). Mouse and pen: one click puts the caret
 * (Shift extends), two select the word, three the line; dragging extends
 * by that unit, always keeping the first unit selected.
 */
export function textPressSession(
  core: EditorCore,
  cell: { col: number; row: number; fx: number; fy: number },
  press: TextPress,
  drag: () => PointerSession,
  at = platformNow(),
): PointerSession {
  const t = letteringOf(core).typing;
  const words = (): string => core.ui.textSpec.text;
  const indexOf = (col: number, row: number, fx: number, fy: number): number => textIndexAt(core, col + fx, row + fy);
  const pressed = indexOf(cell.col, cell.row, cell.fx, cell.fy);
  if (press.pointerType === "touch") {
    const grip = gripAt(core, press.clientX, press.clientY);
    if (grip) {
      return {
        sample(col, row, fx, fy, _inside, predicted) {
          if (predicted) return;
          const i = indexOf(col, row, fx, fy);
          t.grips = true;
          if (grip === "focus") setTextSelection(core, t.sel.anchor, i);
          else setTextSelection(core, i, t.sel.focus);
        },
        flush: () => undefined,
        end: () => undefined,
        cancel: () => undefined,
      };
    }
    t.touch = { x: press.clientX, y: press.clientY };
    let moving: PointerSession | null = null;
    return {
      sample(col, row, fx, fy, inside, predicted) {
        if (!moving && (col !== cell.col || row !== cell.row)) moving = drag();
        moving?.sample(col, row, fx, fy, inside, predicted);
      },
      flush: () => moving?.flush(),
      end() {
        if (moving) return moving.end();
        setTextSelection(core, pressed, pressed);
        requestTextInput(core);
      },
      cancel: () => moving?.cancel(),
    };
  }
  const count = countClick(core, press, at);
  const first = unitAt(words(), pressed, count);
  if (count === 1 && press.shiftKey) setTextSelection(core, t.sel.anchor, pressed);
  else setTextSelection(core, first.start, first.end);
  const anchor = t.sel.anchor;
  requestTextInput(core);
  return {
    sample(col, row, fx, fy, _inside, predicted) {
      if (predicted) return;
      const i = indexOf(col, row, fx, fy);
      if (count === 1) return setTextSelection(core, anchor, i);
      const unit = unitAt(words(), i, count);
      if (unit.start < first.start) setTextSelection(core, first.end, unit.start);
      else setTextSelection(core, first.start, Math.max(first.end, unit.end));
    },
    flush: () => undefined,
    end: () => undefined,
    cancel: () => undefined,
  };
}

/** A touch held still: the word under it is selected with grips at both ends, and the keyboard is asked for. */
export function longPressText(core: EditorCore, x: number, y: number): boolean {
  const st = letteringOf(core);
  const press = st.typing.touch;
  if (core.ui.tool !== "text" || !st.draft || !press || Math.hypot(press.x - x, press.y - y) > LONG_PRESS_PX)
    return false;
  const hit = core.renderer?.cellAtClientPoint(x, y);
  if (!hit) return false;
  const word = wordRange(core.ui.textSpec.text, textIndexAt(core, hit.col + hit.fx, hit.row + hit.fy));
  st.typing.grips = word.end > word.start;
  setTextSelection(core, word.start, word.end);
  requestTextInput(core);
  return true;
}
