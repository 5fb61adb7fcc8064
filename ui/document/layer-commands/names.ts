import type { Pattern } from "../pattern/types";
import { readLayers } from "../features/layers/record";

const MAX_LAYER_NAME = 60;

/** A name the user gave: runs of white space made one blank, trimmed, cut to 60 characters. */
export function cleanLayerName(name: string | undefined): string {
  return (name ?? "").replace(/\s+/g, " ").trim().slice(0, MAX_LAYER_NAME);
}

/** The first line of a text layer's words, cut to 60 characters. */
export function firstLineOf(words: unknown): string {
  return (typeof words === "string" ? words : "").split(/\r\n|\r|\n/)[0].slice(0, MAX_LAYER_NAME);
}

/** The number the next default layer name would take. */
export function nextLayerNumber(pattern: Pattern): number {
  const stack = readLayers(pattern);
  return stack ? stack.lastNumber + 1 : 2;
}

/**
 * The template with "{n}" replaced by one more than the largest number (of
 * one to six digits) that names built from it carry (1 when none does). A
 * template without "{n}" comes back unchanged.
 */
export function nextNumberedName(names: readonly string[], template: string): string {
  const at = template.indexOf("{n}");
  if (at < 0) return template;
  const prefix = template.slice(0, at);
  const suffix = template.slice(at + 3);
  let largest = 0;
  for (const name of names) {
    if (name.length < prefix.length + suffix.length || !name.startsWith(prefix) || !name.endsWith(suffix)) continue;
    const middle = name.slice(prefix.length, name.length - suffix.length);
    if (/^\d{1,6}$/.test(middle)) largest = Math.max(largest, Number(middle));
  }
  return `${prefix}${largest + 1}${suffix}`;
}
