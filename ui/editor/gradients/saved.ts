// Choosing a preset or a saved gradient, and the copy a gradient is saved as.
import type { SavedGradient } from "../host/props";
import type { GradientDraft } from "./colors";

/** The settings a gradient is made of; choosing a gradient sets every one of them. */
const FIELDS = ["name", "type", "blend", "stops", "steps", "presetId", "family", "reverse", "matchToYarn"] as const;

/**
 * The patch that makes a gradient's settings a copy of a chosen preset or
 * saved gradient: each field the chosen one lacks is removed, and the
 * midpoints are cleared. An opened layer keeps its line.
 */
export function chosenGradient(chosen: SavedGradient): Partial<GradientDraft> {
  const patch: Record<string, unknown> = { midpoints: undefined };
  for (const field of FIELDS) patch[field] = chosen[field] === undefined ? undefined : structuredClone(chosen[field]);
  return patch as Partial<GradientDraft>;
}

/** What "Save" keeps: the gradient's settings without its line and preset id, named by the trimmed text (the fallback name when empty). */
export function savedCopy(
  gradient: GradientDraft & { readonly start?: unknown; readonly end?: unknown },
  text: string,
  fallback: string,
): SavedGradient {
  const { start: _start, end: _end, presetId: _presetId, ...settings } = structuredClone(gradient);
  return { ...settings, name: text.trim() || fallback };
}
