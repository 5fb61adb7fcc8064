import { useEffect, useRef, type KeyboardEvent } from "react";
import { useEditor } from "../view-kit/context";
import { useUiState, useViewRevision } from "../view-kit/use-store";
import { commitDraft, finishTextBox } from "./place";
import { letteringOf } from "./state";
import {
  attachTextInput,
  noteTextInputSelection,
  selectAllText,
  setTextTyping,
  textKeyLineEdge,
  textKeyVertical,
  typeText,
} from "./typing";
import { MAX_WORDS } from "./spec";
import { cutWords } from "./words";

/**
 * The hidden input that carries typing on the chart: it holds the words
 * and the selection, sits at the caret (so the system's input method opens
 * there) and hands every change to the editor. Up, Down, Home and End move
 * by the lettering's own lines; Escape finishes the text box.
 */
export function ChartTextInput() {
  const { core, host } = useEditor();
  const ui = useUiState(core);
  useViewRevision(core);
  const ref = useRef<HTMLTextAreaElement>(null);
  const open = ui.tool === "text" && letteringOf(core).draft !== null;
  useEffect(() => {
    const el = ref.current;
    if (!el) return;
    const wrap = el.parentElement;
    attachTextInput(core, {
      select: (start, end, direction) => {
        if (el.selectionStart !== start || el.selectionEnd !== end || el.selectionDirection !== direction)
          el.setSelectionRange(start, end, direction);
      },
      place: (x, y, height) => {
        const box = wrap?.getBoundingClientRect();
        el.style.left = `${x - (box?.left ?? 0)}px`;
        el.style.top = `${y - (box?.top ?? 0)}px`;
        el.style.height = `${height}px`;
      },
      // The press that asks for the input is still running; focus once it has let go of the canvas.
      focus: () => setTimeout(() => el.focus({ preventScroll: true }), 0),
    });
    return () => attachTextInput(core, null);
  }, [core, open]);
  if (!open) return null;
  const words = ui.textSpec.text;
  const fromInput = (el: HTMLTextAreaElement): void => {
    const value = cutWords(el.value, MAX_WORDS);
    if (value !== el.value) el.value = value;
    typeText(core, value, el.selectionStart, el.selectionEnd, el.selectionDirection);
  };
  const onKeyDown = (e: KeyboardEvent<HTMLTextAreaElement>): void => {
    const mod = e.ctrlKey || e.metaKey;
    const done = (): void => {
      e.preventDefault();
      e.stopPropagation();
    };
    if (e.nativeEvent.isComposing) return;
    if (e.key === "ArrowUp" || e.key === "ArrowDown") {
      done();
      textKeyVertical(core, e.key === "ArrowUp" ? -1 : 1, e.shiftKey);
    } else if ((e.key === "Home" || e.key === "End") && !mod) {
      done();
      textKeyLineEdge(core, e.key === "End", e.shiftKey);
    } else if (e.key === "a" && mod) {
      done();
      selectAllText(core);
    } else if (e.key === "Enter" && mod) {
      done();
      commitDraft(core);
    } else if (e.key === "Escape") {
      done();
      e.currentTarget.blur();
      finishTextBox(core);
    } else e.stopPropagation();
  };
  return (
    <textarea
      ref={ref}
      className="vqe-text-chart-input"
      aria-label={host.t("text.chartInput")}
      value={words}
      wrap="off"
      spellCheck={false}
      autoComplete="off"
      onChange={(e) => fromInput(e.currentTarget)}
      onSelect={(e) => {
        const el = e.currentTarget;
        noteTextInputSelection(core, el.selectionStart, el.selectionEnd, el.selectionDirection);
      }}
      onFocus={() => setTextTyping(core, true, "chart")}
      onBlur={() => setTextTyping(core, false, "chart")}
      onKeyDown={onKeyDown}
    />
  );
}
