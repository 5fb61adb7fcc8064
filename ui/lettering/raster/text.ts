import { normalizeDegrees } from "../../document";
import type { OutlineFont, StitchAlphabet } from "../../fonts";
import { turnPieces } from "../turn/pieces";
import { turnQuarter } from "../turn/quarter";
import { drawBitmapLayout, layoutBitmapText } from "./bitmap";
import { boxAround, fakeBold, outlineAround, toStamp, trim } from "./frame";
import type { Mask, OffsetGeometry } from "./geometry";
import { outlineSpanAtLeast, outlineToCells } from "./outline-cells";
import { outlinePitch } from "./outline-layout";
import type { LetteringKeep } from "./keep";
import type { ApplyTextEffects, LetteringFont, TextRaster, TextSettings } from "./types";

/** Lettering draws at most this many UTF-16 code units of a text. */
export const MAX_TEXT_UNITS = 400;

/** The first 400 code units of the words, never ending between the two halves of a surrogate pair. */
export function cutText(text: string): string {
  if (text.length <= MAX_TEXT_UNITS) return text;
  const code = text.charCodeAt(MAX_TEXT_UNITS - 1);
  return text.slice(0, code >= 0xd800 && code <= 0xdbff ? MAX_TEXT_UNITS - 1 : MAX_TEXT_UNITS);
}

/** The total turn as quarter turns (0..3) and free degrees (0 when the turn is a multiple of 90). */
export function normalizeTurn(
  quarterTurns: number,
  angle: number | undefined,
): { quarterTurns: number; degrees: number } {
  const q = Number.isFinite(quarterTurns) ? Math.round(quarterTurns) : 0;
  const total = normalizeDegrees(q * 90 + (Number.isFinite(angle) ? angle! : 0));
  return total % 90 === 0 ? { quarterTurns: total / 90, degrees: 0 } : { quarterTurns: 0, degrees: total };
}

const whole = (v: number, min: number, max: number): number =>
  Number.isFinite(v) ? Math.min(max, Math.max(min, Math.round(v))) : min;

/** Rows from one line of the text to the next. */
export function textLinePitch(font: LetteringFont, settings: Pick<TextSettings, "sizeRows" | "lineSpacing">): number {
  if ("outline" in font) return outlinePitch(font.outline, settings.sizeRows, settings.lineSpacing).pitch;
  const { alphabet } = font;
  const block = Math.max(1, Math.round(settings.sizeRows / alphabet.height) || 1);
  return alphabet.height * block + alphabet.leading + (Math.round(settings.lineSpacing) || 0);
}

function bitmapMask(alphabet: StitchAlphabet, settings: TextSettings, turn: ReturnType<typeof normalizeTurn>) {
  const layout = layoutBitmapText(alphabet, settings.text, {
    size: settings.sizeRows,
    letterSpacing: settings.letterSpacing,
    lineSpacing: settings.lineSpacing,
    align: settings.align,
  });
  const upright = drawBitmapLayout(layout);
  const mask = turn.degrees
    ? turnPieces(upright, turn.degrees, layout.block).mask
    : turnQuarter(upright, turn.quarterTurns);
  return { mask, missing: layout.missing, threshold: null, exact: turn.degrees === 0 };
}

function outlineMask(
  font: OutlineFont,
  settings: TextSettings,
  g: OffsetGeometry,
  turn: ReturnType<typeof normalizeTurn>,
  keep: LetteringKeep | undefined,
) {
  return outlineToCells(font, settings.text, outlineOptions(settings, turn), settings.edges, g, keep);
}

/** The outline path's options for the settings at the turn. */
export function outlineOptions(settings: TextSettings, turn: ReturnType<typeof normalizeTurn>) {
  return {
    sizeRows: settings.sizeRows,
    bold: settings.bold,
    letterSpacing: settings.letterSpacing,
    lineSpacing: settings.lineSpacing,
    align: settings.align,
    ...turn,
  };
}

/**
 * At least how many columns (or rows) `textToCells` would give the words,
 * told without drawing them; null where this cannot be told (a stitch
 * alphabet, effects on, or what `outlineSpanAtLeast` leaves out). Bold,
 * outlines and boxes only add cells.
 */
export function textSpanAtLeast(
  font: LetteringFont,
  settings: TextSettings,
  g: OffsetGeometry,
  axis: "cols" | "rows",
): number | null {
  if (!("outline" in font) || effectsOn(settings)) return null;
  const turn = normalizeTurn(settings.quarterTurns, settings.angle);
  return outlineSpanAtLeast(font.outline, settings.text, outlineOptions(settings, turn), settings.edges, g, axis);
}

/** A fill, or any effect whose `enabled` is true. */
const effectsOn = (settings: TextSettings): boolean =>
  settings.effects !== undefined &&
  Object.entries(settings.effects).some(([name, v]) =>
    name === "fill" ? v !== undefined && v !== null : (v as { enabled?: unknown } | null)?.enabled === true,
  );

/**
 * Draws words into cells with a stitch alphabet or an outline font: the
 * letters, fake bold (fonts without a bold face), the simple outline (no
 * effects on), the box, trimmed, as palette keys, then the effects. Cells
 * are numbered from the anchor, whose parities the geometry holds. The
 * settings' `sizeRows` is the size to draw at. A keep makes outline text
 * redraw only the letters that changed since the drawings it kept.
 * Throws `StampTooBig` when the cells would not fit lettering's limit.
 */
export function textToCells(
  font: LetteringFont,
  settings: TextSettings,
  g: OffsetGeometry,
  applyEffects?: ApplyTextEffects,
  keep?: LetteringKeep,
): TextRaster {
  const turn = normalizeTurn(settings.quarterTurns, settings.angle);
  const drawn =
    "outline" in font ? outlineMask(font.outline, settings, g, turn, keep) : bitmapMask(font.alphabet, settings, turn);
  let mask: Mask = drawn.mask;
  if (settings.bold && !("outline" in font && font.outline.hasRealBold)) mask = fakeBold(mask);
  const effects = effectsOn(settings);
  if (!effects && settings.outlineKey) mask = outlineAround(mask, g);
  if (settings.boxKey) mask = boxAround(mask, whole(settings.boxPadding, 0, 20));
  mask = trim(mask);
  const key = settings.key;
  let stamp = toStamp(mask, [key, settings.accentKey || key, settings.outlineKey ?? 0, settings.boxKey ?? 0]);
  const [lettersDx, lettersDy] = [mask.col, mask.row];
  let [dx, dy] = [lettersDx, lettersDy];
  if (effects && applyEffects && stamp.cols > 0) {
    const done = applyEffects(stamp, settings.effects!, { cellAspect: g.cellW, offset: g.offset });
    stamp = done.stamp;
    dx += done.dx;
    dy += done.dy;
  }
  return {
    stamp,
    dx,
    dy,
    lettersDx,
    lettersDy,
    missing: drawn.missing,
    threshold: drawn.threshold,
    exact: drawn.exact,
  };
}
