import { describe, expect, it } from "vitest";
import { listLayers } from "../../document";
import type { TextEffectsSpec } from "../../lettering";
import { createCommandRegistry } from "../../shell/commands";
import { editorHarness } from "../testing/harness";
import { setTool } from "../tools/tools";
import { moveDraft, updateTextSpec } from "./draft";
import { effectiveStops } from "../gradients/colors";
import {
  addGradientLineStop,
  dragGradientLineMark,
  gradientLineMarks,
  removeGradientLineStop,
} from "../gradients/line-stops";
import { recolorStop } from "../gradients/stops";
import { grey, wordsWithGradient } from "./gradient-fixture";
import { editTextGradient, textGradientFill, textGradientLine, textGradientStops } from "./gradient-line";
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

/** The gradient-filled words with their stops, fill, shown stop places, history labels and drawn keys. */
function stopsOnWords() {
  const { h, core, st } = wordsWithGradient();
  const stops = () => textGradientStops(core)!;
  const fill = () => textGradientFill(core)!;
  const locations = () => effectiveStops(stops().spec).map((s) => s.location);
  const labels = () => h.doc.history.entries.slice(0, h.doc.history.position).map((e) => e.label);
  /** The keys drawn across the letters' first row. */
  const drawn = () => {
    const d = st.draft!;
    return new Set(d.stamp.cells.slice(0, d.stamp.cols).filter((k) => k !== 0));
  };
  return { h, core, st, stops, fill, locations, labels, drawn };
}

describe("the stops on a text's gradient line", () => {
  it("stand on the line between its ends, and only while the line shows", () => {
    const { core, stops } = stopsOnWords();
    const marks = gradientLineMarks(stops());
    expect(marks.stops.map((s) => s.color)).toEqual([grey(0), grey(255)]);
    expect([marks.stops[0].x, marks.stops[1].x]).toEqual([stops().screen.start.x, stops().screen.end.x]);
    core.store.set({ textEffectsOpen: false });
    expect(textGradientStops(core)).toBeNull();
  });

  it("adds a stop of the gradient's own colour, selected, and removes stops only while more than two remain, a text-box step each", () => {
    const { core, st, stops, fill, locations, labels } = stopsOnWords();
    expect(addGradientLineStop(stops(), 0.25)).toBe(true);
    expect(locations()).toEqual([0, 0.25, 1]);
    expect(effectiveStops(stops().spec)[1].color).toEqual(grey(64));
    expect(core.ui.gradientLineSelectedStop).toBe(1);
    // the colours drawn are the same greys: nothing new in the palette
    expect(fill().swatchKeys).toEqual([3, 4]);
    expect(st.undo).toHaveLength(1);
    expect(removeGradientLineStop(stops(), 1)).toBe(true);
    expect(removeGradientLineStop(stops(), 0)).toBe(false);
    expect(locations()).toEqual([0, 1]);
    expect(core.ui.gradientLineSelectedStop).toBeNull();
    expect(st.undo).toHaveLength(2);
    expect(labels()).toEqual(["Added a gradient"]);
    expect(core.ui.textSpec.text).toBe("HELLO");
  });

  it("recolours a stop from the text's Gradient Editor, adding the colours the palette lacks; Undo takes back the fill, then the colours", () => {
    const { h, core, st, stops, fill, labels, drawn } = stopsOnWords();
    expect(drawn()).toEqual(new Set([3, 4]));
    stops().openAt(1);
    expect(core.ui.textGradientEditorStop).toBe(1);
    expect(editTextGradient(core, recolorStop(stops().spec, 1, { r: 255, g: 0, b: 0 }))).toBe(true);
    expect(fill().swatchKeys).toEqual([5, 6]);
    expect(core.pattern.palette.find((e) => e.key === 6)?.rgb).toEqual({ r: 191, g: 0, b: 0 });
    expect(drawn()).toEqual(new Set([5, 6]));
    expect(labels()).toEqual(["Added a gradient", "Added a gradient"]);
    expect(st.undo).toHaveLength(1);
    h.ctl.undo();
    expect(fill().swatchKeys).toEqual([3, 4]);
    expect(drawn()).toEqual(new Set([3, 4]));
    expect(core.pattern.palette).toHaveLength(6);
    h.ctl.undo();
    expect(core.pattern.palette).toHaveLength(4);
    // a colour already in the palette is used as it is
    expect(editTextGradient(core, recolorStop(stops().spec, 1, grey(0)))).toBe(true);
    expect(fill().swatchKeys).toEqual([2, 2]);
    expect(labels()).toEqual(["Added a gradient"]);
  });

  it.each([
    ["kept on release, with its new colour added", true, [0.5, 1], 5, 1],
    ["put back by a cancel, with no step", false, [0, 1], 4, 0],
  ] as const)("previews a stop's drag in the nearest palette colours: %s", (_name, release, after, colors, steps) => {
    const { core, st, stops, fill, locations } = stopsOnWords();
    const { start, end } = stops().screen;
    expect(stops().begin()).toBe(true);
    // the black stop dragged halfway: the second colour is grey 128, drawn as the nearest grey meanwhile
    dragGradientLineMark(stops(), "stop", 0, (start.x + end.x) / 2, start.y + 30);
    expect(locations()).toEqual([0.5, 1]);
    expect(fill().swatchKeys).toEqual([2, 4]);
    expect(core.pattern.palette).toHaveLength(4);
    if (release) stops().commit();
    else stops().cancel();
    expect(locations()).toEqual(after);
    expect(core.pattern.palette).toHaveLength(colors);
    expect(st.undo).toHaveLength(steps);
  });
});
