import type { FontkitFont, FontkitGlyph } from "fontkit";
import type { OutlineCommand } from "../../base/outline";
import { detectPixelGrid, type PixelGrid } from "./grid";
import { fontNameRecord, parseFontFile, type ParsedFont } from "./parse";

export interface LineLayout {
  /** The line's outline in the regular file's units, y growing downward from the baseline. */
  readonly commands: OutlineCommand[];
  readonly advance: number;
  /** Caret positions: 0, the middle of every gap between letters, and the pen position after the last letter. */
  readonly carets: number[];
}

/** An opened font as lettering draws it; every length is in units of the regular file. */
export interface OutlineFont {
  readonly id: string;
  readonly family: string;
  readonly unitsPerEm: number;
  readonly capHeight: number;
  readonly descenderDepth: number;
  readonly grid: PixelGrid | null;
  readonly hasRealBold: boolean;
  hasChar(ch: string): boolean;
  layoutLine(line: string, options?: { readonly bold?: boolean; readonly extraAdvance?: number }): LineLayout;
}

export interface OpenOutlineOptions {
  readonly id: string;
  readonly family?: string;
  readonly boldBytes?: Uint8Array | null;
  readonly capHeight?: number;
  /** Given (also null) it is used as it is; absent, the grid is detected. */
  readonly grid?: PixelGrid | null;
}

const CAP_CHARACTERS = "HIEFTZXKLN";
const DESCENDER_CHARACTERS = "gjpqy";

/** The font drawn at a weight: the weight axis at that value (clamped), every other axis at its default. */
function atWeight(font: ParsedFont, weight: number): ParsedFont {
  const axes = font.variationAxes ?? {};
  if (Object.keys(axes).length === 0) return font;
  const settings: Record<string, number> = {};
  for (const [tag, axis] of Object.entries(axes))
    settings[tag] = tag === "wght" ? Math.min(axis.max, Math.max(axis.min, weight)) : axis.default;
  return font.getVariation(settings);
}

const glyphsOf = (font: ParsedFont, chars: string): FontkitGlyph[] =>
  [...chars]
    .filter((ch) => font.hasGlyphForCodePoint(ch.codePointAt(0)!))
    .map((ch) => font.glyphForCodePoint(ch.codePointAt(0)!));

/** The lower middle of the capitals' tops above 0; else the OS/2 cap height; else 0.7 of the ascender. */
export function measureCapHeight(font: ParsedFont): number {
  const tops = glyphsOf(font, CAP_CHARACTERS)
    .map((g) => g.bbox.maxY)
    .filter((top) => top > 0)
    .sort((a, b) => a - b);
  if (tops.length > 0) return tops[Math.floor((tops.length - 1) / 2)]!;
  const os2 = font["OS/2"]?.capHeight;
  return os2 && os2 > 0 ? os2 : Math.max(1, Math.round(font.ascent * 0.7));
}

/** The deepest bottom of g, j, p, q and y as a positive depth; else 0.8 of the descender. */
export function measureDescenderDepth(font: ParsedFont): number {
  const glyphs = glyphsOf(font, DESCENDER_CHARACTERS);
  if (glyphs.length === 0) return Math.max(0, -font.descent * 0.8);
  return Math.max(...glyphs.map((g) => -g.bbox.minY));
}

export const familyOf = (font: ParsedFont): string =>
  fontNameRecord(font, "typoFamilyName") ??
  fontNameRecord(font, "preferredFamily") ??
  fontNameRecord(font, "fontFamily") ??
  "Font";

function pushGlyph(out: OutlineCommand[], glyph: FontkitGlyph, penX: number, scale: number): void {
  const x = (v: number) => penX + v * scale;
  const y = (v: number) => -v * scale;
  for (const { command, args: a } of glyph.path.commands) {
    if (command === "moveTo") out.push({ c: "M", x: x(a[0]!), y: y(a[1]!) });
    else if (command === "lineTo") out.push({ c: "L", x: x(a[0]!), y: y(a[1]!) });
    else if (command === "quadraticCurveTo") out.push({ c: "Q", x1: x(a[0]!), y1: y(a[1]!), x: x(a[2]!), y: y(a[3]!) });
    else if (command === "bezierCurveTo")
      out.push({ c: "C", x1: x(a[0]!), y1: y(a[1]!), x2: x(a[2]!), y2: y(a[3]!), x: x(a[4]!), y: y(a[5]!) });
    else out.push({ c: "Z" });
  }
}

/** Draws lines of one font file at one set of coordinates; kerning pairs are read once each. */
class Drawing {
  private readonly kerning = new Map<string, number>();

  constructor(
    private readonly font: FontkitFont,
    private readonly scale: number,
  ) {}

  private kern(a: string, b: string, first: FontkitGlyph): number {
    const pair = a + b;
    let value = this.kerning.get(pair);
    if (value === undefined) {
      try {
        const laid = this.font.layout(pair, { kern: true, liga: false, clig: false, calt: false, rlig: false });
        value = laid.glyphs.length === 2 ? laid.positions[0]!.xAdvance - first.advanceWidth : 0;
      } catch {
        value = 0;
      }
      this.kerning.set(pair, value);
    }
    return value * this.scale;
  }

  layout(line: string, extraAdvance: number): LineLayout {
    const commands: OutlineCommand[] = [];
    const carets = [0];
    let pen = 0;
    let previous: { ch: string; glyph: FontkitGlyph } | undefined;
    for (const ch of line) {
      const glyph = this.font.glyphForCodePoint(ch.codePointAt(0)!);
      if (previous) {
        const gap = this.kern(previous.ch, ch, previous.glyph) + extraAdvance;
        carets.push(pen + gap / 2);
        pen += gap;
      }
      pushGlyph(commands, glyph, pen, this.scale);
      pen += glyph.advanceWidth * this.scale;
      previous = { ch, glyph };
    }
    if (previous) carets.push(pen);
    return { commands, advance: pen, carets };
  }
}

/** Opens a font for lettering from its regular file and, when the family has one, its bold file. */
export function openOutlineFont(regularBytes: Uint8Array, options: OpenOutlineOptions): OutlineFont {
  const regularFile = parseFontFile(regularBytes);
  const boldFile = options.boldBytes ? parseFontFile(options.boldBytes) : null;
  const regular = atWeight(regularFile, 400);
  const bold = atWeight(boldFile ?? regularFile, 700);
  const unitsPerEm = regularFile.unitsPerEm;
  const capHeight = options.capHeight && options.capHeight > 0 ? options.capHeight : measureCapHeight(regular);
  const grid = options.grid !== undefined ? options.grid : detectPixelGrid(regular, capHeight);
  const weightAxis = regularFile.variationAxes?.wght;
  const regularDrawing = new Drawing(regular, 1);
  const boldDrawing = new Drawing(bold, unitsPerEm / (boldFile ?? regularFile).unitsPerEm);
  return {
    id: options.id,
    family: options.family || familyOf(regularFile),
    unitsPerEm,
    capHeight,
    descenderDepth: measureDescenderDepth(regular),
    grid,
    hasRealBold: boldFile !== null || (weightAxis !== undefined && weightAxis.max >= 600),
    hasChar: (ch) => ch === "\n" || regularFile.hasGlyphForCodePoint(ch.codePointAt(0) ?? -1),
    layoutLine: (line, { bold: wantBold = false, extraAdvance = 0 } = {}) =>
      (wantBold ? boldDrawing : regularDrawing).layout(line, extraAdvance),
  };
}
