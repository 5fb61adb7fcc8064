import { describe, expect, it } from "vitest";
import { listLayers } from "../../document";
import type { TextEffectsSpec } from "../../lettering";
import { createCommandRegistry } from "../../shell/commands";
import { editorHarness } from "../testing/harness";
import { setTool } from "../tools/tools";
import { moveDraft, updateTextSpec } from "./draft";
import { textGradientFill, textGradientLine } from "./gradient-line";
import { chooseTextTool, editTextLayer } from "./open";
import { commitDraft } from "./place";
import { letteringOf } from "./state";

/**
 * "HELLO" in Sampler Block (29 × 6 cells) with its letters from (20, 10), a
 * two-colour gradient across its middle row and a 2-cell shadow to the
 * north-west, which grows the stamp up and to the left; the Style tab's
 * effects are open.
 */
function words() {
  const h = editorHarness({ cols: 80, rows: 60, props: { commands: createCommandRegistry() } });
  const core = h.ctl.core;
  core.store.set({ currentKey: 1 });
  chooseTextTool(core, { col: 20, row: 10 });
  const effects: TextEffectsSpec = {
    fill: {
      kind: "gradient",
      gradient: { type: "linear", blend: "bands" },
      swatchKeys: [2, 3],
      start: { col: 0, row: 2 },
      end: { col: 28, row: 2 },
      fallbackKey: 1,
    },
    shadow: { enabled: true, key: 4, direction: "nw", distance: 2, soft: false },
  };
  updateTextSpec(core, { text: "HELLO", effects }, { record: false });
  core.store.set({ textTab: "style", textEffectsOpen: true });
  const st = letteringOf(core);
  const line = () => textGradientLine(core);
  const ends = () => {
    const l = line();
    return l && { start: l.start, end: l.end };
  };
  /** The key drawn at a cell of the letters, counted from their top-left. */
  const letterKey = (col: number, row: number) => {
    const d = st.draft!;
    return d.stamp.cells[(row + 2) * d.stamp.cols + col + 2];
  };
  return { core, st, line, ends, letterKey };
}

describe("the gradient line of a text", () => {
  it("runs between the fill's ends counted from the letters, not from the stamp the shadow grew, and follows a move", () => {
    const { core, st, ends } = words();
    expect(st.draft).toMatchObject({ col: 18, row: 8, stamp: { cols: 31, rows: 8 } });
    expect(ends()).toEqual({ start: { col: 20, row: 12 }, end: { col: 48, row: 12 } });
    moveDraft(core, 30, 20);
    expect(ends()).toEqual({ start: { col: 32, row: 24 }, end: { col: 60, row: 24 } });
  });

  it("shows only with the text tool while the Style tab's effects are open", () => {
    const { core, line } = words();
    core.store.set({ textEffectsOpen: false });
    expect(line()).toBeNull();
    core.store.set({ textEffectsOpen: true, textTab: "words" });
    expect(line()).toBeNull();
    core.store.set({ textTab: "style" });
    expect(line()).not.toBeNull();
    setTool(core, "draw");
    expect(line()).toBeNull();
  });

  it("turns the gradient downward when its end is dragged below its start, as one step of the text box", () => {
    const { core, st, line, ends, letterKey } = words();
    // across the letters, H's top-left and bottom-left squares share the first colour
    expect([letterKey(0, 0), letterKey(0, 5)]).toEqual([2, 2]);
    const target = line()!;
    expect(target.begin()).toBe(true);
    target.drag("end", { col: 30, row: 14 });
    target.drag("end", { col: 20, row: 16 });
    target.commit();
    expect(textGradientFill(core)).toMatchObject({ start: { col: 0, row: 2 }, end: { col: 0, row: 6 } });
    expect(ends()).toEqual({ start: { col: 20, row: 12 }, end: { col: 20, row: 16 } });
    expect([letterKey(0, 0), letterKey(0, 5)]).toEqual([2, 3]);
    expect(st.undo).toHaveLength(1);
    expect(core.ui.textSpec.text).toBe("HELLO");
  });

  it("is left as it was by a cancelled drag or one that comes back, and moves a cell per key, a step each", () => {
    const { core, st, line, ends } = words();
    const before = ends();
    let target = line()!;
    target.begin();
    target.drag("start", { col: 25, row: 5 });
    target.cancel();
    expect(ends()).toEqual(before);
    target = line()!;
    target.begin();
    target.drag("start", { col: 25, row: 5 });
    target.drag("start", { col: 20, row: 12 });
    target.commit();
    expect(ends()).toEqual(before);
    expect(st.undo).toHaveLength(0);
    line()!.step("end", { col: 49, row: 12 });
    line()!.step("end", { col: 49, row: 13 });
    expect(ends()?.end).toEqual({ col: 49, row: 13 });
    expect(st.undo).toHaveLength(2);
    expect(textGradientFill(core)?.end).toEqual({ col: 29, row: 3 });
  });

  it("stands at the same cells on a placed text opened again, whose stored stamp is shown as it was", () => {
    const { core, st, ends } = words();
    const before = ends();
    expect(commitDraft(core)).toBe(true);
    const layer = listLayers(core.pattern).find((l) => l.kind === "text")!;
    expect(editTextLayer(core, layer.id)).toBe(true);
    core.store.set({ textTab: "style", textEffectsOpen: true });
    expect(st.draft?.lettersAt).toBeUndefined();
    expect(ends()).toEqual(before);
  });
});
