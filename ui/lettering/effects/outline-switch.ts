// The text panel's single "Outline" switch over the two outlines a text
// can have: the simple one-cell outline (`outlineKey`) and the effects'
// outline, kept consistent when other effects change.
import type { TextSettings } from "../raster/types";
import { effectsOn, type TextEffectsSpec, type TextOutline } from "./types";

type OutlineFields = Pick<TextSettings, "outlineKey"> & { readonly effects?: TextEffectsSpec };

export interface OutlineState extends Omit<TextOutline, "enabled"> {
  readonly on: boolean;
  /** Drawn by the effects (a styled outline) rather than as the simple outline. */
  readonly styled: boolean;
}

const SIMPLE = { width: 1, position: "outside", corners: "square" } as const;

/** The outline a text shows: the effects' outline when on with a colour, else the simple one, else off. */
export function outlineState(spec: OutlineFields): OutlineState {
  const fx = spec.effects?.outline;
  if (fx?.enabled && fx.key) return { ...fx, on: true, styled: true };
  const othersOn = effectsOn({ ...spec.effects, outline: undefined });
  if (spec.outlineKey && !othersOn) return { ...SIMPLE, key: spec.outlineKey, on: true, styled: false };
  return { ...SIMPLE, ...fx, key: fx?.key || spec.outlineKey || 0, on: false, styled: false };
}

/** The text settings' fields for a change of the outline switch or its settings; a missing key takes `fallbackKey`. */
export function outlineChange(
  spec: OutlineFields,
  change: Partial<Omit<OutlineState, "styled">>,
  fallbackKey: number,
): { outlineKey: number | null; effects?: TextEffectsSpec } {
  const merged = { ...outlineState(spec), ...change };
  const key = merged.key || fallbackKey;
  const width = Math.min(5, Math.max(1, Math.round(merged.width) || 1));
  const simple = width === 1 && merged.position === "outside" && merged.corners === "square";
  const othersOn = effectsOn({ ...spec.effects, outline: undefined });
  const outline = { enabled: true, key, width, position: merged.position, corners: merged.corners };
  if (merged.on && (!simple || othersOn)) return { outlineKey: null, effects: { ...spec.effects, outline } };
  const effects = spec.effects?.outline ? { ...spec.effects, outline: { ...outline, enabled: false } } : spec.effects;
  return { outlineKey: merged.on ? key : null, ...(effects ? { effects } : {}) };
}

/** The text settings' fields for new effects: a simple outline moves into them when another effect turns on beside it. */
export function effectsChange(
  spec: OutlineFields,
  effects: TextEffectsSpec,
): { outlineKey: number | null; effects: TextEffectsSpec } {
  const key = spec.outlineKey;
  if (key && effectsOn(spec.effects)) return { effects, outlineKey: effectsOn(effects) ? key : null };
  const others = effects.fill !== undefined || !!effects.shadow?.enabled || !!effects.innerShading?.enabled;
  if (key && others && !effects.outline?.enabled)
    return { outlineKey: null, effects: { ...effects, outline: { enabled: true, key, ...SIMPLE } } };
  return { outlineKey: key, effects };
}
