// The PDF target of a painting that many copies are written from: each page's
// content stream kept as its unchanged stretches and the parts that differ
// between copies, which are painted again with each copy's value.
import type { CopyPartPaint, FontKey, Rgb } from "../core/target";
import { ContentBytes } from "./content-bytes";
import { PdfPageCanvas, type PenState } from "./page-canvas";
import type { PdfResources } from "./resources";
import type { TextFontUse } from "./uses";

/** A glyph's first character and how many parts had begun before it was drawn. */
interface GlyphUse {
  readonly ch: string;
  readonly part: number;
}

/** The glyphs drawn with each text font, by glyph id. */
export type GlyphUses = Map<FontKey, Map<number, GlyphUse>>;

const noteFirst = (uses: GlyphUses, key: FontKey, glyph: number, use: GlyphUse) => {
  let glyphs = uses.get(key);
  if (!glyphs) uses.set(key, (glyphs = new Map()));
  if (!glyphs.has(glyph)) glyphs.set(glyph, use);
};

/** One part as the first painting drew it. */
interface Part {
  /** The part's number in painting order over all pages. */
  readonly index: number;
  readonly paint: CopyPartPaint;
  readonly before: PenState;
  readonly after: PenState;
  /** How many text fonts were in use when it began. */
  readonly fontsBefore: number;
  /** The text fonts it was the first to use, in order. */
  readonly newFonts: readonly FontKey[];
}

/** What the pages of one painting share: the part count and what was drawn outside the parts. */
export class CopyPainting {
  parts = 0;
  /** Each glyph drawn outside the parts, with its first character. */
  readonly staticGlyphs: GlyphUses = new Map();
  hiddenTextOutside = false;
  hiddenTextInParts = false;
  /** A part drew something that is kept once per file (a symbol, a picture, an opacity). */
  partUsesSharedResource = false;
  /** The copy being painted: its glyphs, whether it drew hidden text, and whether it drew what the first painting did. */
  copy: { glyphs: GlyphUses; hiddenText: boolean; matches: boolean } | null = null;

  constructor(readonly first: unknown) {}
}

/**
 * The canvas of one page. While painted first it writes the page as it is
 * for the first copy and keeps every part; `partsFor` then paints the
 * parts again for another copy, from the colours and line style each part
 * began with, and reports through the painting whether that copy drew what
 * the first one did around them (the same fonts first used in each part, the
 * same colours and line style left behind).
 */
export class PdfCopyCanvas extends PdfPageCanvas {
  private readonly kept: Array<{ part: Part; start: number; end: number }> = [];
  private inPart: { index: number; fontsBefore: number; newFonts: FontKey[] } | null = null;

  constructor(
    resources: PdfResources,
    pageHeight: number,
    private readonly painting: CopyPainting,
  ) {
    super(resources, pageHeight);
    this.copyPart = (paint) => this.keepPart(paint);
  }

  get hasParts(): boolean {
    return this.kept.length > 0;
  }

  /** The content stream's unchanged stretches: before the first part, between parts, after the last. */
  stretches(): Uint8Array[] {
    const out: Uint8Array[] = [];
    let from = 0;
    for (const { start, end } of this.kept) {
      out.push(this.out.bytes(from, start));
      from = end;
    }
    out.push(this.out.bytes(from));
    return out;
  }

  /** The page's parts painted with the copy's value, each as its content bytes, in order. */
  partsFor(value: unknown): Uint8Array[] {
    const painted = this.out;
    const pen = this.pen;
    try {
      return this.kept.map(({ part }) => {
        this.out = new ContentBytes();
        this.pen = part.before;
        this.inPart = { index: part.index, fontsBefore: part.fontsBefore, newFonts: [] };
        part.paint(value);
        const copy = this.painting.copy!;
        if (!samePen(this.pen, part.after) || !sameList(this.inPart.newFonts, part.newFonts)) copy.matches = false;
        return this.out.finish();
      });
    } finally {
      this.out = painted;
      this.pen = pen;
      this.inPart = null;
    }
  }

  private keepPart(paint: CopyPartPaint): void {
    const index = this.painting.parts++;
    const before = this.pen;
    const fontsBefore = this.resources.textFontUses.length;
    const start = this.out.length;
    this.inPart = { index, fontsBefore, newFonts: [] };
    try {
      paint(this.painting.first);
    } finally {
      this.inPart = null;
    }
    const newFonts = this.resources.textFontUses.slice(fontsBefore).map((use) => use.key);
    this.kept.push({
      part: { index, paint, before, after: this.pen, fontsBefore, newFonts },
      start,
      end: this.out.length,
    });
  }

  protected override fontUse(key: FontKey): TextFontUse {
    const copy = this.painting.copy;
    if (!copy || !this.inPart) return super.fontUse(key);
    const uses = this.resources.textFontUses;
    const at = uses.findIndex((use) => use.key === key);
    // A font the first painting never used has no objects in the file: this copy needs a painting of its own.
    if (at < 0) {
      copy.matches = false;
      return this.resources.detachedFont(key);
    }
    if (at >= this.inPart.fontsBefore && !this.inPart.newFonts.includes(key)) this.inPart.newFonts.push(key);
    return uses[at];
  }

  protected override noteGlyph(use: TextFontUse, glyph: number, ch: string): void {
    const copy = this.painting.copy;
    if (copy && this.inPart) {
      noteFirst(copy.glyphs, use.key, glyph, { ch, part: this.inPart.index });
      return;
    }
    super.noteGlyph(use, glyph, ch);
    if (!this.inPart) noteFirst(this.painting.staticGlyphs, use.key, glyph, { ch, part: this.painting.parts });
  }

  override hiddenText(text: string, x: number, y: number, size: number): void {
    if (text === "" || !(size > 0)) return;
    const copy = this.painting.copy;
    if (copy) copy.hiddenText = true;
    else if (this.inPart) this.painting.hiddenTextInParts = true;
    else this.painting.hiddenTextOutside = true;
    super.hiddenText(text, x, y, size);
  }

  override fillRect(x: number, y: number, w: number, h: number, rgb: Rgb, alpha = 1): void {
    if (alpha < 1) this.sharedResourceUse();
    super.fillRect(x, y, w, h, rgb, alpha);
  }

  override polygon(points: readonly number[], rgb: Rgb, alpha = 1): void {
    if (alpha < 1) this.sharedResourceUse();
    super.polygon(points, rgb, alpha);
  }

  override symbol(symbolIndex: number, x: number, y: number, size: number, rgb: Rgb): void {
    this.sharedResourceUse();
    super.symbol(symbolIndex, x, y, size, rgb);
  }

  override cellsImage(x: number, y: number, w: number, h: number, cols: number, rows: number, rgb: Uint8Array): void {
    this.sharedResourceUse();
    super.cellsImage(x, y, w, h, cols, rows, rgb);
  }

  override image(
    x: number,
    y: number,
    w: number,
    h: number,
    pixelWidth: number,
    pixelHeight: number,
    rgba: Uint8Array,
    alpha = 1,
  ): void {
    this.sharedResourceUse();
    super.image(x, y, w, h, pixelWidth, pixelHeight, rgba, alpha);
  }

  /** What is kept once per file may not be drawn by a part: copies then need paintings of their own. */
  private sharedResourceUse(): void {
    if (this.inPart) this.painting.partUsesSharedResource = true;
  }
}

const samePen = (a: PenState, b: PenState) =>
  a.fill === b.fill && a.stroke === b.stroke && a.width === b.width && a.dash === b.dash;

const sameList = <T>(a: readonly T[], b: readonly T[]) => a.length === b.length && a.every((v, i) => v === b[i]);
