// The Text panel's effects: turning each effect on with a sensible colour,
// the "Outline" switch over the simple and the styled outline, and a
// gradient fill built from the gradient tool's gradient, its colours added
// to the palette in one undoable step when none is close enough.
import { effectsChange, outlineChange, type OutlineState, type TextEffectsSpec } from "../../lettering";
import type { EditorCore } from "../core/core";
import { runAction } from "../gateway/run";
import { gradientStepColors, type GradientDraft } from "../gradients/colors";
import { addMissingGradientColors, nearestPaletteKeys, resolveGradientPaletteKeys } from "../gradients/palette";
import { updateTextSpec } from "./draft";
import { letteringOf } from "./state";

const luminance = (rgb: { r: number; g: number; b: number }): number =>
  0.2126 * rgb.r + 0.7152 * rgb.g + 0.0722 * rgb.b;

/** The darkest (or lightest) palette colour other than the text's; 0 when the palette has no other. */
export function paletteExtreme(core: EditorCore, darkest: boolean): number {
  const others = core.pattern.palette.filter((e) => e.key !== core.ui.textSpec.key);
  if (others.length === 0) return 0;
  const pick = others.reduce((a, b) =>
    (darkest ? luminance(b.rgb) < luminance(a.rgb) : luminance(b.rgb) > luminance(a.rgb)) ? b : a,
  );
  return pick.key;
}

/** New effects for the text, keeping the simple outline and the effects' outline consistent. */
export function setTextEffects(core: EditorCore, effects: TextEffectsSpec): void {
  const spec = core.ui.textSpec;
  updateTextSpec(
    core,
    effectsChange({ outlineKey: spec.outlineKey, effects: spec.effects as TextEffectsSpec }, effects),
  );
}

/** A change of the "Outline" switch or its settings; the colour defaults to the darkest other palette colour. */
export function changeTextOutline(core: EditorCore, change: Partial<Omit<OutlineState, "styled">>): void {
  const spec = core.ui.textSpec;
  const fallback = paletteExtreme(core, true) || spec.key;
  updateTextSpec(
    core,
    outlineChange({ outlineKey: spec.outlineKey, effects: spec.effects as TextEffectsSpec }, change, fallback),
  );
}

/** The text's effects as the panel reads them. */
export const textEffectsOf = (core: EditorCore): TextEffectsSpec => (core.ui.textSpec.effects ?? {}) as TextEffectsSpec;

/** Turns the drop shadow on or off; on, it keeps its colour or takes the darkest other palette colour. */
export function toggleShadow(core: EditorCore, on: boolean): void {
  const fx = textEffectsOf(core);
  const shadow = fx.shadow ?? { enabled: false, key: 0, direction: "se" as const, distance: 1, soft: false };
  setTextEffects(core, {
    ...fx,
    shadow: { ...shadow, enabled: on, key: shadow.key || (on ? paletteExtreme(core, true) : 0) },
  });
}

/** Turns inner shading on or off; on, the lightest other colour lights and the darkest shades. */
export function toggleInnerShading(core: EditorCore, on: boolean): void {
  const fx = textEffectsOf(core);
  const innerShading = fx.innerShading ?? { enabled: false, highlightKey: 0, shadeKey: 0 };
  setTextEffects(core, {
    ...fx,
    innerShading: {
      enabled: on,
      highlightKey: innerShading.highlightKey || paletteExtreme(core, false),
      shadeKey: innerShading.shadeKey || paletteExtreme(core, true),
    },
  });
}

/**
 * The palette keys of a gradient's colour steps: a very close palette
 * colour each, the others added to the palette in one undoable step "Added a
 * gradient" (the nearest colours when the palette cannot change).
 */
export function keepGradientColors(core: EditorCore, gradient: GradientDraft): number[] {
  const colors = gradientStepColors(gradient);
  const { keys, missing } = resolveGradientPaletteKeys(core, colors);
  if (missing.length === 0) return keys;
  const added = runAction(core, core.t("history.gradient"), "palette.add", () =>
    addMissingGradientColors(core, missing),
  );
  return added ? keys : nearestPaletteKeys(core.pattern, colors);
}

/** "Solid" removes the fill; "Gradient" builds one from the gradient tool's gradient across the text's stamp. */
export function chooseTextFill(core: EditorCore, kind: "solid" | "gradient"): void {
  const { fill: _old, ...rest } = textEffectsOf(core);
  if (kind === "solid") return setTextEffects(core, rest);
  const gradient = core.ui.gradientDraft;
  const keys = keepGradientColors(core, gradient);
  const stamp = letteringOf(core).draft?.stamp;
  const [cols, rows] = stamp && stamp.cols > 0 ? [stamp.cols, stamp.rows] : [10, 1];
  const row = Math.floor((rows - 1) / 2);
  setTextEffects(core, {
    ...rest,
    fill: {
      kind: "gradient",
      gradient: structuredClone(gradient),
      swatchKeys: keys,
      start: { col: 0, row },
      end: { col: Math.max(1, cols - 1), row },
      fallbackKey: core.ui.textSpec.key,
    },
  });
}
