// The text tool's settings as numbers: the angle a text is turned by, sizes
// that suit a stitch alphabet, the line pitch, and the font reference a
// placed text keeps.
import type { FontRef } from "../../document";
import { builtinFont, isOutlineFontId, type StitchAlphabet } from "../../fonts";
import { builtinAlphabet, type TextSpec } from "../../lettering";

export const MIN_TEXT_ROWS = 3;
export const MAX_TEXT_ROWS = 200;
export const MAX_WORDS = 400;
/** How far the line pitch may move from the natural one: the stored `lineSpacing` range. */
export const LINE_SPACING = { min: -2, max: 8 } as const;
export const LETTER_SPACING = { min: -2, max: 8 } as const;

const wholeDegrees = (degrees: number): number => ((Math.round(degrees) % 360) + 360) % 360;

/** The whole turn of a text in degrees, 0..359. */
export function textAngleOf(spec: Pick<TextSpec, "quarterTurns" | "angle">): number {
  return wholeDegrees((spec.quarterTurns || 0) * 90 + (spec.angle ?? 0));
}

/** A turn as stored: multiples of 90 as quarter turns, any other angle as whole degrees from −179 to 180. */
export function storedTurn(degrees: number): { readonly quarterTurns: number; readonly angle: number } {
  const total = wholeDegrees(Number.isFinite(degrees) ? degrees : 0);
  if (total % 90 === 0) return { quarterTurns: total / 90, angle: 0 };
  return { quarterTurns: 0, angle: total > 180 ? total - 360 : total };
}

/** The nearest whole multiple of the alphabet's height, at least one height. */
export function alphabetSize(size: number, height: number): number {
  return Math.max(1, Math.round(size / height)) * height;
}

/** A size kept between 3 and 200 rows (at least the alphabet's height), snapped to its multiples. */
export function clampTextSize(size: number, alphabet: StitchAlphabet | undefined): number {
  const whole = Math.round(Number.isFinite(size) ? size : MIN_TEXT_ROWS);
  const clamped = Math.max(Math.max(MIN_TEXT_ROWS, alphabet?.height ?? 0), Math.min(MAX_TEXT_ROWS, whole));
  if (!alphabet) return clamped;
  const snapped = alphabetSize(clamped, alphabet.height);
  return snapped > MAX_TEXT_ROWS ? snapped - alphabet.height : snapped;
}

/** "Smaller" and "Bigger": whole multiples of a stitch alphabet's height, else one row; kept in range. */
export function steppedSize(size: number, alphabet: StitchAlphabet | undefined, direction: 1 | -1): number {
  if (!alphabet) return clampTextSize(size + direction, undefined);
  const h = alphabet.height;
  const next = direction > 0 ? (Math.floor(size / h) + 1) * h : Math.max(h, (Math.ceil(size / h) - 1) * h);
  return next > MAX_TEXT_ROWS ? size : next;
}

/** The `lineSpacing` that gives a pitch of `pitch` rows over the natural pitch. */
export function lineSpacingFor(pitch: number, natural: number): number {
  return Math.max(LINE_SPACING.min, Math.min(LINE_SPACING.max, Math.round(pitch) - natural));
}

/** The stitch alphabet of a font id: a built-in one, else one the chart carries. */
export function alphabetOf(id: string, chartAlphabets: readonly StitchAlphabet[]): StitchAlphabet | undefined {
  if (isOutlineFontId(id)) return undefined;
  return builtinAlphabet(id) ?? chartAlphabets.find((a) => a.id === id);
}

/** The name a font goes by, or the id itself when nothing names it. */
export function fontNameOf(id: string, chartAlphabets: readonly StitchAlphabet[]): string {
  return alphabetOf(id, chartAlphabets)?.name ?? builtinFont(id)?.family ?? id.replace(/^[a-z]+:/, "");
}

/**
 * The font reference a placed text keeps: the program's own alphabets as
 * "marrowlace", other alphabets, installed fonts and font files as "yours"
 * (an installed font by its family name alone, a file by its family as the
 * user's library names it), web fonts as "google" with the family and
 * version the registry gives.
 */
export function fontRefFor(id: string, chartAlphabets: readonly StitchAlphabet[], fileFamily?: string): FontRef {
  const alphabet = alphabetOf(id, chartAlphabets);
  if (alphabet) return { id, source: builtinAlphabet(id) ? "marrowlace" : "yours", family: alphabet.name };
  if (id.startsWith("system:")) return { id, source: "yours", family: id.slice("system:".length) };
  if (id.startsWith("user:")) return { id, source: "yours", family: fileFamily ?? id };
  const entry = builtinFont(id);
  if (entry) return { id, source: "google", family: entry.family, version: entry.version };
  return { id, source: "google", family: id.replace(/^[a-z]+:/, "") };
}
