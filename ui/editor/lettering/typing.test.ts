import fc from "fast-check";
import { afterEach, describe, expect, it, vi } from "vitest";
import { createCommandRegistry } from "../../shell/commands";
import { pointerDriver } from "../pointer/testing/pointer-driver";
import { editorHarness } from "../testing/harness";
import { caretOnChart, typingFrame } from "./caret";
import { updateTextSpec } from "./draft";
import { chooseTextTool } from "./open";
import { longPressText } from "./text-press";
import { letteringOf } from "./state";
import {
  BLINK_MS,
  clampOffset,
  selectAllText,
  setTextSelection,
  setTextTyping,
  textKeyLineEdge,
  textKeyVertical,
  textSelection,
  typeText,
} from "./typing";

/** The text tool with words at (2, 2), typed on the chart, the caret at the end. */
function typing(words: string, motion = false) {
  const h = editorHarness({ cols: 80, rows: 40, motion, props: { commands: createCommandRegistry() } });
  const core = h.ctl.core;
  core.store.set({ currentKey: 1 });
  chooseTextTool(core, { col: 2, row: 2 });
  typeText(core, words, words.length, words.length, "forward");
  setTextTyping(core, true, "chart");
  const sel = () => letteringOf(core).typing.sel;
  const pointer = pointerDriver(h.ctl);
  /** Presses the middle of the caret's cell column at an index, on the line's middle row. */
  const clickAt = (index: number, options: { shift?: boolean } = {}) => {
    const [top, bottom] = caretOnChart(core, index)!;
    pointer.stroke([[Math.floor(top.col), Math.floor((top.row + bottom.row) / 2)]], options);
  };
  return { h, core, sel, pointer, clickAt };
}

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

describe("typing on the chart", () => {
  it.each([
    ["blinks every 530 ms", false, [true, false, true, false]],
    ["stays lit when the system asks for reduced motion", true, [true, true, true, true]],
  ])("%s while typing, and any move shows the caret at once", (_, reduce, phases) => {
    vi.useFakeTimers();
    const { core, h } = typing("HI", !reduce);
    const shown = () => typingFrame(core, letteringOf(core).draft!).caretLine !== undefined;
    const seen = [shown()];
    for (let k = 0; k < 3; k++) {
      vi.advanceTimersByTime(BLINK_MS);
      seen.push(shown());
    }
    expect(seen).toEqual(phases);
    textKeyLineEdge(core, false, false);
    expect(shown()).toBe(true);
    setTextTyping(core, false, "chart");
    vi.advanceTimersByTime(BLINK_MS * 4);
    expect(typingFrame(core, letteringOf(core).draft!)).toEqual({});
    // closing the editor while typing leaves no blink behind
    setTextTyping(core, true, "chart");
    h.ctl.dispose();
    expect(vi.getTimerCount()).toBe(0);
  });

  it("moves to the line's start and end with Home and End, and Shift extends", () => {
    const { core, sel } = typing("TWO WORDS");
    textKeyLineEdge(core, false, false);
    expect(sel()).toEqual({ anchor: 0, focus: 0 });
    textKeyLineEdge(core, true, false);
    expect(sel()).toEqual({ anchor: 9, focus: 9 });
    textKeyLineEdge(core, false, true);
    expect(textSelection(core)).toEqual({ start: 0, end: 9, direction: "backward" });
  });

  it("counts clicks: one puts the caret, two take the word, three only the line, a fourth the caret again", () => {
    const { sel, clickAt } = typing("AB CD\nEF GH");
    const steps = [1, 2, 3, 4].map(() => {
      clickAt(4);
      return { ...sel() };
    });
    expect(steps.map((s) => [Math.min(s.anchor, s.focus), Math.max(s.anchor, s.focus)])).toEqual([
      [4, 4],
      [3, 5],
      [0, 5],
      [4, 4],
    ]);
  });

  it("extends a double click's drag by whole words, keeping the first word", () => {
    const { core, sel, pointer } = typing("AB CD EF");
    const cellOf = (i: number) => caretOnChart(core, i)![0];
    const at = (i: number): [number, number] => [Math.floor(cellOf(i).col), 4];
    pointer.stroke([at(4)]);
    pointer.press(...at(4));
    pointer.move(at(7));
    pointer.release();
    expect(sel()).toEqual({ anchor: 3, focus: 8 });
  });

  it("on touch, puts the caret with a tap, drags the text when moved, and takes a word with grips on a long press", () => {
    const { core, sel, pointer } = typing("AB CD EF");
    const st = letteringOf(core);
    const cellOf = (i: number): [number, number] => {
      const [top, bottom] = caretOnChart(core, i)!;
      return [Math.floor(top.col), Math.floor((top.row + bottom.row) / 2)];
    };
    const client = ([col, row]: [number, number]) => [col * 10 + 5, row * 10 + 5] as const;
    const [col, row] = cellOf(4);
    pointer.stroke([[col, row]], { pointerType: "touch" });
    expect(sel()).toEqual({ anchor: 4, focus: 4 });
    expect(st.typing.inputWanted).toBe(true);

    pointer.press(col, row, { pointerType: "touch" });
    expect(longPressText(core, client([col, row])[0] + 21, client([col, row])[1])).toBe(false);
    expect(longPressText(core, ...client([col, row]))).toBe(true);
    pointer.cancel();
    expect(sel()).toEqual({ anchor: 3, focus: 5 });
    expect(st.typing.grips).toBe(true);

    const grip = caretOnChart(core, 5)![1];
    pointer.press(Math.floor(grip.col), Math.floor(grip.row) - 1, { pointerType: "touch" });
    pointer.move(cellOf(1));
    pointer.release();
    expect(sel()).toEqual({ anchor: 3, focus: 1 });

    const before = { col: st.draft!.col, row: st.draft!.row };
    pointer.press(col, row, { pointerType: "touch" });
    pointer.move([col + 2, row + 1]);
    pointer.release();
    expect({ col: st.draft!.col, row: st.draft!.row }).toEqual({ col: before.col + 2, row: before.row + 1 });
    expect(sel()).toEqual({ anchor: 3, focus: 1 });
  });

  it("moves up and down by the lettering's lines, keeping the goal across a short line", () => {
    const { core, sel } = typing("ABCD\nA\nABCD");
    setTextSelection(core, 3, 3);
    textKeyVertical(core, 1, false);
    expect(sel().focus).toBe(6);
    textKeyVertical(core, 1, false);
    expect(sel().focus).toBe(10);
    textKeyVertical(core, -1, true);
    textKeyVertical(core, -1, true);
    expect(sel()).toEqual({ anchor: 10, focus: 3 });
  });

  it.each([
    ["an end inside an emoji moves before it", "A\u{1F600}B", 2, 2, 1, 1],
    ["ends past the words are kept inside", "AB", -4, 99, 0, 2],
  ])("%s", (_, words, a, b, anchor, focus) => {
    const { core, sel } = typing(words);
    setTextSelection(core, a, b);
    expect(sel()).toEqual({ anchor, focus });
  });

  it("cuts whatever reaches the input to 400 characters before drawing it", () => {
    const { core } = typing("");
    typeText(core, "\u0007x".repeat(500_000), 1_000_000, 1_000_000, "none");
    expect(core.ui.textSpec.text.length).toBe(400);
    expect(letteringOf(core).typing.sel).toEqual({ anchor: 400, focus: 400 });
  });

  it("selects all the words with the text tool and a draft", () => {
    const { core, sel } = typing("ALL OF IT");
    expect(selectAllText(core)).toBe(true);
    expect(sel()).toEqual({ anchor: 0, focus: 9 });
  });

  it("keeps 500 text box steps of 600 changes", () => {
    const { core } = typing("HI");
    for (let k = 0; k < 600; k++) updateTextSpec(core, { letterSpacing: k % 3 });
    expect(letteringOf(core).undo.length).toBe(500);
  });

  it("keeps any run of clicks and keys inside the words and off surrogate halves", () => {
    const words = "A\u{1F600}B C\nDE\u{1F44D}F";
    const { core, sel, pointer } = typing(words);
    const action = fc.oneof(
      fc.record({
        kind: fc.constant("click" as const),
        col: fc.integer({ min: 3, max: 26 }),
        row: fc.integer({ min: 3, max: 16 }),
        shift: fc.boolean(),
      }),
      fc.record({ kind: fc.constant("vertical" as const), down: fc.boolean(), extend: fc.boolean() }),
      fc.record({ kind: fc.constant("edge" as const), end: fc.boolean(), extend: fc.boolean() }),
      fc.record({
        kind: fc.constant("set" as const),
        a: fc.integer({ min: -5, max: 30 }),
        b: fc.integer({ min: -5, max: 30 }),
      }),
    );
    fc.assert(
      fc.property(fc.array(action, { maxLength: 12 }), (actions) => {
        for (const a of actions) {
          if (a.kind === "click") pointer.stroke([[a.col, a.row]], { shift: a.shift });
          else if (a.kind === "vertical") textKeyVertical(core, a.down ? 1 : -1, a.extend);
          else if (a.kind === "edge") textKeyLineEdge(core, a.end, a.extend);
          else setTextSelection(core, a.a, a.b);
          expect(core.ui.textSpec.text).toBe(words);
          for (const end of [sel().anchor, sel().focus]) expect(clampOffset(words, end)).toBe(end);
        }
      }),
      { numRuns: 60 },
    );
  });
});
