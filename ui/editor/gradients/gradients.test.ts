import { describe, expect, it } from "vitest";
import { readLayers, rectMask, type GradientStop } from "../../document";
import { editorHarness } from "../testing/harness";
import { setTool } from "../tools/tools";
import { pointDriver } from "../stitches/testing";
import { effectiveStops, gradientColorAt, gradientStepColors, type GradientDraft } from "./colors";
import { GRADIENT_PRESETS, PRESET_FAMILIES } from "./presets";
import { chosenGradient, savedCopy } from "./saved";
import { addStop, moveStop, recolorStop, removeStop, setMidpoint } from "./stops";
import { applyGradientSettings, commitGradient, editingGradientLayer, newGradient } from "./tool";

const stop = (location: number, v: number): GradientStop => ({ location, color: { r: v, g: v, b: v } });
const blackToWhite: GradientDraft = {
  name: "Grey",
  type: "linear",
  blend: "bands",
  steps: 5,
  stops: [stop(0, 0), stop(1, 255)],
};

describe("saving a gradient", () => {
  it.each([
    ["a trimmed name", "  Dusk  ", "Dusk"],
    ["the fallback name for an empty one", "", "Save this gradient"],
    ["the fallback name for spaces alone", "   ", "Save this gradient"],
  ])("keeps %s", (_name, text, name) => {
    expect(savedCopy(blackToWhite, text, "Save this gradient").name).toBe(name);
  });

  it("keeps the settings without the line and the preset id, as a copy", () => {
    const layerSpec = {
      ...blackToWhite,
      presetId: "sky-fade",
      midpoints: [0.4],
      start: { col: 1, row: 1 },
      end: { col: 5, row: 1 },
    };
    const copy = savedCopy(layerSpec, "Mine", "");
    expect(copy).toEqual({ ...blackToWhite, name: "Mine", midpoints: [0.4] });
    expect(copy.stops[0].color).not.toBe(layerSpec.stops[0].color);
  });
});

describe("colour along the stops", () => {
  it("samples five steps of black to white at 0.1, 0.3, 0.5, 0.7 and 0.9", () => {
    expect(gradientStepColors(blackToWhite).map((c) => c.r)).toEqual([26, 77, 128, 179, 230]);
  });

  it.each([
    ["a quarter across a gap with midpoint 0.25 is the half-way blend", { midpoints: [0.25] }, 0.25, 128],
    ["three quarters across it is three quarters of the way", { midpoints: [0.25] }, 0.625, 191],
    ["a midpoint of 0 still blends", { midpoints: [0] }, 0.5, 191],
    ["before the first stop is the first colour", { stops: [stop(0.2, 10), stop(0.8, 250)] }, 0.1, 10],
    ["past the last stop is the last colour", { stops: [stop(0.2, 10), stop(0.8, 250)] }, 0.95, 250],
    ["reversed, the start is the last stop's colour", { reverse: true as const }, 0, 255],
    ["one stop is that colour everywhere", { stops: [stop(0.4, 60)] }, 0.9, 60],
  ])("%s", (_name, patch, position, value) => {
    expect(gradientColorAt({ ...blackToWhite, ...patch }, position).color.r).toBe(value);
  });

  it("is black without stops and clamps positions", () => {
    expect(gradientColorAt({ ...blackToWhite, stops: [] }, 0.5)).toEqual({ color: { r: 0, g: 0, b: 0 }, opacity: 1 });
    expect(gradientColorAt(blackToWhite, 7).color.r).toBe(255);
  });

  it("holds the 50 presets in family order, the first the starting draft", () => {
    expect(GRADIENT_PRESETS).toHaveLength(50);
    expect(new Set(GRADIENT_PRESETS.map((p) => p.presetId)).size).toBe(50);
    const families = GRADIENT_PRESETS.map((p) => PRESET_FAMILIES.indexOf(p.family));
    expect(families).toEqual([...families].sort((a, b) => a - b));
    expect(editorHarness().ctl.core.ui.gradientDraft.presetId).toBe("cherry-blossom");
  });
});

describe("editing stops as shown", () => {
  it("adds a stop with the colour at its place, selected, clearing the midpoints", () => {
    expect(addStop(blackToWhite, 0.25).patch.stops[1]).toEqual(stop(0.25, 64));
    const curved = { ...blackToWhite, midpoints: [0.3] };
    const { patch, index } = addStop(curved, 0.25);
    expect(index).toBe(1);
    expect(patch.stops[1].color).toEqual(gradientColorAt(curved, 0.25).color);
    expect(patch.midpoints).toBeUndefined();
  });

  it("keeps a stop added to a reversed gradient where it was made, stored mirrored", () => {
    const reversed = { ...blackToWhite, reverse: true as const };
    const { patch, index } = addStop(reversed, 0.3);
    const after = { ...reversed, ...patch };
    expect(after.stops.map((s) => s.location)).toEqual([0, 0.7, 1]);
    expect(effectiveStops(after)[index]).toEqual({
      location: 0.30000000000000004,
      color: gradientColorAt(reversed, 0.3).color,
    });
    const recoloured = { ...after, ...recolorStop(after, index, { r: 9, g: 9, b: 9 }) };
    expect(recoloured.stops[1].color).toEqual({ r: 9, g: 9, b: 9 });
  });

  it("never removes below two stops, and stops a dragged stop 0.001 short of its neighbour", () => {
    expect(removeStop(blackToWhite, 0)).toBeNull();
    const three = { ...blackToWhite, stops: [stop(0, 0), stop(0.5, 100), stop(1, 255)] };
    expect(removeStop(three, 1)?.stops.map((s) => s.location)).toEqual([0, 1]);
    expect(moveStop(three, 1, 1.5).stops[1].location).toBeCloseTo(0.999, 9);
    expect(moveStop(three, 0, 0.7).stops[0].location).toBeCloseTo(0.499, 9);
  });

  const three = { ...blackToWhite, stops: [stop(0, 0), stop(0.4, 100), stop(1, 255)] };
  it.each([
    ["a quarter into the first gap", three, 0, 0.1, [0.25, 0.5]],
    ["in the second gap, the missing first kept at 0.5", three, 1, 0.85, [0.5, 0.75]],
    ["past the gap's end, clamped", three, 0, 0.9, [1, 0.5]],
    ["before the gap's start, clamped", three, 1, 0.1, [0.5, 0]],
    [
      "in a gap whose stops coincide",
      { ...blackToWhite, stops: [stop(0, 0), stop(0.5, 9), stop(0.5, 200), stop(1, 255)] },
      1,
      0.7,
      [0.5, 0.5, 0.5],
    ],
    ["in a reversed gradient, counted in shown order", { ...three, reverse: true as const }, 0, 0.15, [0.25, 0.5]],
  ])("sets a dragged midpoint %s", (_, gradient, gap, at, midpoints) => {
    const patch = setMidpoint(gradient, gap, at);
    expect(patch.midpoints?.map((m) => Math.round(m * 1e6) / 1e6)).toEqual(midpoints);
    expect(patch.stops).toBe(gradient.stops);
  });

  it("makes a gap with midpoint 0.25 reach its half-way blend a quarter of the way across", () => {
    const curved = { ...blackToWhite, ...setMidpoint(blackToWhite, 0, 0.25) };
    expect(gradientColorAt(curved, 0.25).color).toEqual({ r: 128, g: 128, b: 128 });
  });
});

describe("the gradient tool", () => {
  function setup() {
    const h = editorHarness({ cols: 12, rows: 6 });
    setTool(h.ctl.core, "gradient");
    const labels = () => h.doc.history.entries.slice(0, h.doc.history.position).map((e) => e.label);
    return { ...h, core: h.ctl.core, drive: pointDriver(h.ctl), labels };
  }
  const gradientLayers = (h: ReturnType<typeof setup>) =>
    (readLayers(h.doc.pattern)?.layers ?? []).filter((l) => l.kind === "stitch" && l.gradient);

  it("adds a gradient whose colours are in the palette without new entries, as one step", () => {
    const h = setup();
    h.core.store.set({
      gradientDraft: { ...blackToWhite, steps: 2, stops: [stop(0, 0), stop(0.5, 0), stop(0.51, 255), stop(1, 255)] },
    });
    expect(commitGradient(h.core, { col: 0, row: 0 }, { col: 11, row: 0 })).toBe(true);
    expect(h.doc.pattern.palette).toHaveLength(2);
    expect(h.labels()).toEqual(["Added a gradient"]);
    expect(h.doc.pattern.cells[0]).toBe(2);
    expect(h.doc.pattern.cells[11]).toBe(1);
    expect(h.toastTexts().at(-1)).toMatch(/^Gradient added on its own layer/);
  });

  it("adds the colours the palette lacks in the same undo step as the layer", () => {
    const h = setup();
    const before = h.doc.pattern.palette.length;
    expect(commitGradient(h.core, { col: 0, row: 0 }, { col: 11, row: 5 })).toBe(true);
    const added = h.doc.pattern.palette.length - before;
    expect(added).toBeGreaterThan(0);
    expect(new Set(h.doc.pattern.palette.map((e) => e.abbrev)).size).toBe(h.doc.pattern.palette.length);
    expect(h.labels()).toEqual(["Added a gradient"]);
    h.ctl.undo();
    expect(h.doc.pattern.palette).toHaveLength(before);
    expect(gradientLayers(h)).toEqual([]);
  });

  it("paints only the selected cells when there is a selection", () => {
    const h = setup();
    h.doc.setSelection(rectMask({ col: 2, row: 1, cols: 3, rows: 2 }, 12, 6));
    commitGradient(h.core, { col: 0, row: 0 }, { col: 11, row: 0 });
    const painted = Array.from(h.doc.pattern.cells.keys()).filter((i) => h.doc.pattern.cells[i] !== 0);
    expect(painted).toEqual([14, 15, 16, 26, 27, 28]);
  });

  it("paints a drag, and a short drag on a gradient layer opens it instead of adding one", () => {
    const h = setup();
    expect(
      h.drive.drag([
        [0.5, 0.5],
        [4.5, 2.5],
        [10.5, 4.5],
      ]),
    ).toBe(true);
    expect(gradientLayers(h)).toHaveLength(1);
    expect(h.renderer.named("setSource").length).toBeGreaterThan(0);
    newGradient(h.core);
    expect(editingGradientLayer(h.core)).toBeNull();
    const entries = h.doc.history.position;
    h.drive.drag([
      [3.5, 2.5],
      [3.7, 2.6],
    ]);
    expect(h.doc.history.position).toBe(entries);
    expect(editingGradientLayer(h.core)?.id).toBe(gradientLayers(h)[0].id);
  });

  it("changes an opened gradient layer as one step, and choosing a preset drops its midpoints", () => {
    const h = setup();
    commitGradient(h.core, { col: 0, row: 0 }, { col: 11, row: 0 });
    const [layer] = gradientLayers(h);
    expect(editingGradientLayer(h.core)?.id).toBe(layer.id);
    expect(applyGradientSettings(h.core, { midpoints: [0.2] })).toBe(true);
    expect(applyGradientSettings(h.core, { midpoints: [0.2] })).toBe(false);
    const preset = GRADIENT_PRESETS[19];
    applyGradientSettings(h.core, chosenGradient(preset));
    const spec = editingGradientLayer(h.core)?.spec;
    expect(spec?.presetId).toBe(preset.presetId);
    expect(spec?.midpoints).toBeUndefined();
    expect(spec?.start).toEqual({ col: 0, row: 0 });
    expect(h.labels()).toEqual(["Added a gradient", "Changed the gradient", "Changed the gradient"]);
    expect(h.core.ui.gradientDraft.presetId).toBe("cherry-blossom");
  });

  it("takes a saved gradient as a whole: its reverse and family, no preset id, its own line kept", () => {
    const h = setup();
    commitGradient(h.core, { col: 0, row: 0 }, { col: 11, row: 0 });
    applyGradientSettings(h.core, { midpoints: [0.3] });
    const mine = savedCopy(
      { ...blackToWhite, reverse: true, family: "blues", presetId: "sky-fade" },
      " Dusk ",
      "Save this gradient",
    );
    expect(applyGradientSettings(h.core, chosenGradient(mine))).toBe(true);
    const spec = editingGradientLayer(h.core)?.spec;
    expect(spec).toEqual({
      ...blackToWhite,
      name: "Dusk",
      reverse: true,
      family: "blues",
      start: { col: 0, row: 0 },
      end: { col: 11, row: 0 },
    });
    expect(h.labels()).toEqual(["Added a gradient", "Changed the gradient", "Changed the gradient"]);
  });

  it("cannot be chosen in the simple mode, and is left when the mode becomes simple", () => {
    const h = editorHarness({ props: { uiMode: "simple" } });
    setTool(h.ctl.core, "gradient");
    expect(h.ctl.core.ui.tool).toBe("draw");
    const advanced = setup();
    advanced.ctl.setProps({ ...advanced.core.props, uiMode: "simple" });
    expect(advanced.core.ui.tool).toBe("draw");
    expect(commitGradient(h.ctl.core, { col: 0, row: 0 }, { col: 0, row: 0 })).toBe(false);
  });

  it("refuses a line without length", () => {
    const h = setup();
    expect(commitGradient(h.core, { col: 3, row: 3 }, { col: 3, row: 3 })).toBe(false);
    expect(h.labels()).toEqual([]);
  });
});
