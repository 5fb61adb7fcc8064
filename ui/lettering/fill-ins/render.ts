// Drawing a text layer's words again for fill-ins: the stored settings made
// whole, and the words at a size and anchor in the chart's cell shape.
import type { GridOffset } from "../../base/vocabulary";
import type { LetteringSettings, TextContent } from "../../document";
import { applyTextEffects } from "../effects/apply";
import { StampTooBig } from "../cells/limits";
import { defaultTextSpec } from "../objects/rasterize";
import { offsetGeometry, type OffsetGeometry } from "../raster/geometry";
import { cutText, textSpanAtLeast, textToCells } from "../raster/text";
import type { CellPoint, LetteringFont, TextAlign, TextEffects, TextRaster, TextSettings } from "../raster/types";

/** What fill-ins need of the chart: its size and cell shape. */
export interface FillChart {
  readonly cols: number;
  readonly rows: number;
  readonly cellAspect?: number;
  readonly offset?: GridOffset | "none";
}

const num = (v: unknown, fallback: number): number => (typeof v === "number" && Number.isFinite(v) ? v : fallback);
const keyOrNull = (v: unknown): number | null => (typeof v === "number" && Number.isInteger(v) ? v : null);
const ALIGNS: readonly TextAlign[] = ["left", "center", "right", "justify"];

/** A text layer's stored settings with the defaults for whatever is missing or not of its kind. */
export function readTextSettings(s: LetteringSettings): TextSettings {
  const base = defaultTextSpec();
  return {
    text: typeof s.text === "string" ? s.text : "",
    sizeRows: num(s.sizeRows, base.sizeRows),
    bold: s.bold === true,
    italic: s.italic === true,
    letterSpacing: num(s.letterSpacing, 0),
    lineSpacing: num(s.lineSpacing, 0),
    align: ALIGNS.includes(s.align as TextAlign) ? (s.align as TextAlign) : "left",
    edges: typeof s.edges === "number" ? s.edges : "auto",
    quarterTurns: num(s.quarterTurns, 0),
    angle: num(s.angle, 0),
    key: num(s.key, 0),
    accentKey: keyOrNull(s.accentKey),
    outlineKey: keyOrNull(s.outlineKey),
    boxKey: keyOrNull(s.boxKey),
    boxPadding: num(s.boxPadding, 1),
    ...(s.effects && typeof s.effects === "object" ? { effects: s.effects as TextEffects } : {}),
  };
}

/** A size as the font draws it: stitch alphabets at a whole multiple of their height. */
export function drawnSize(font: LetteringFont, size: number): number {
  if (!("alphabet" in font)) return size;
  const h = font.alphabet.height;
  return Math.max(1, Math.round(size / h)) * h;
}

/**
 * What `work` makes of the words' settings at a size and anchor and their
 * cell geometry, or `tooBig` where the letters would pass the cell cap.
 */
function atSize<T>(
  text: TextContent,
  words: string,
  size: number,
  anchor: CellPoint,
  font: LetteringFont,
  chart: FillChart,
  tooBig: T,
  work: (settings: TextSettings, g: OffsetGeometry) => T,
): T {
  const settings = { ...readTextSettings(text.settings), text: cutText(words), sizeRows: drawnSize(font, size) };
  const g =
    "outline" in font ? offsetGeometry(chart.cellAspect, chart.offset, anchor) : offsetGeometry(1, "none", anchor);
  try {
    return work(settings, g);
  } catch (error) {
    if (error instanceof StampTooBig) return tooBig;
    throw error;
  }
}

/**
 * The layer's words drawn again with other words and size at an anchor:
 * outline fonts in the chart's cell shape, stitch alphabets in square cells.
 * Null when the letters would pass the lettering cell cap.
 */
export const renderWords = (
  text: TextContent,
  words: string,
  size: number,
  anchor: CellPoint,
  font: LetteringFont,
  chart: FillChart,
): TextRaster | null =>
  atSize(text, words, size, anchor, font, chart, null, (settings, g) =>
    textToCells(font, settings, g, applyTextEffects),
  );

/**
 * At least how many columns (or rows) `renderWords` would give the words,
 * told without drawing them: Infinity where the drawing would pass the cell
 * cap, null where it cannot be told.
 */
export const wordsSpanAtLeast = (
  text: TextContent,
  words: string,
  size: number,
  anchor: CellPoint,
  font: LetteringFont,
  chart: FillChart,
  axis: "cols" | "rows",
): number | null =>
  atSize(text, words, size, anchor, font, chart, Infinity, (settings, g) => textSpanAtLeast(font, settings, g, axis));
