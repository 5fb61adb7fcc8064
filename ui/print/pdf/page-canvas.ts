import type { CopyPartPaint, FontKey, PrintTarget, Rgb } from "../core/target";
import { ContentBytes } from "./content-bytes";
import { pdfNumber as n } from "./format";
import type { PdfResources } from "./resources";
import type { TextFontUse } from "./uses";

/** The colours and line style in force: what decides which state operators a drawing writes. */
export interface PenState {
  readonly fill: string;
  readonly stroke: string;
  readonly width: string;
  readonly dash: string;
}

const SOLID = "[] 0";

/**
 * The print target that writes a page's PDF content stream. Page space
 * (y downwards) becomes PDF space by y' = page height - y. Colour, width and
 * dash operators are written only when they change, which keeps chart pages
 * with thousands of grid lines small; everything else the page uses is
 * registered with the file's shared resources.
 */
export class PdfPageCanvas implements PrintTarget {
  protected out = new ContentBytes();
  private fill = "";
  private stroke = "";
  private width = "";
  private dash = SOLID;
  copyPart?: (paint: CopyPartPaint) => void;

  /** With `copy`, the parts that differ between copies are painted at once with its value. */
  constructor(
    protected readonly resources: PdfResources,
    private readonly pageHeight: number,
    copy?: { readonly value: unknown },
  ) {
    if (copy) this.copyPart = (paint) => paint(copy.value);
  }

  /** The content stream's bytes. */
  content(): Uint8Array {
    return this.out.finish();
  }

  fillRect(x: number, y: number, w: number, h: number, rgb: Rgb, alpha = 1): void {
    if (!(w > 0 && h > 0)) return;
    const out = this.out;
    if (alpha < 1) {
      out.ascii(`q /${this.resources.alpha(alpha)} gs ${color(rgb)} rg `);
      this.rect(x, y, w, h);
      out.ascii("re f Q\n");
    } else {
      this.setFill(rgb);
      this.rect(x, y, w, h);
      out.ascii("re f\n");
    }
  }

  strokeRect(x: number, y: number, w: number, h: number, rgb: Rgb, lineWidth: number): void {
    this.setStroke(rgb, lineWidth, SOLID);
    this.rect(x, y, w, h);
    this.out.ascii("re S\n");
  }

  line(x1: number, y1: number, x2: number, y2: number, rgb: Rgb, width: number, dash?: readonly number[]): void {
    this.setStroke(rgb, width, dash && dash.length > 0 ? `[${dash.map(n).join(" ")}] 0` : SOLID);
    const out = this.out;
    out.number(x1);
    out.number(this.pageHeight - y1);
    out.ascii("m ");
    out.number(x2);
    out.number(this.pageHeight - y2);
    out.ascii("l S\n");
  }

  polygon(points: readonly number[], rgb: Rgb, alpha = 1): void {
    if (points.length < 6) return;
    const out = this.out;
    if (alpha < 1) out.ascii(`q /${this.resources.alpha(alpha)} gs ${color(rgb)} rg `);
    else this.setFill(rgb);
    out.number(points[0]);
    out.number(this.pageHeight - points[1]);
    out.ascii("m");
    for (let i = 2; i + 1 < points.length; i += 2) {
      out.byte(32);
      out.number(points[i]);
      out.number(this.pageHeight - points[i + 1]);
      out.ascii("l");
    }
    out.ascii(alpha < 1 ? " h f Q\n" : " h f\n");
  }

  text(text: string, x: number, y: number, fontKey: FontKey, size: number, rgb: Rgb): void {
    if (text === "") return;
    const use = this.fontUse(fontKey);
    const glyphs: number[] = [];
    for (const ch of text) {
      const glyph = use.font.glyphId(ch.codePointAt(0)!);
      this.noteGlyph(use, glyph, ch);
      glyphs.push(glyph);
    }
    this.setFill(rgb);
    const out = this.out;
    out.ascii(`BT /${fontKey} `);
    out.number(size);
    out.ascii("Tf 1 0 0 1 ");
    out.number(x);
    out.number(this.pageHeight - y);
    out.ascii("Tm <");
    for (const glyph of glyphs) out.hex(glyph, 4);
    out.ascii("> Tj ET\n");
  }

  symbol(symbolIndex: number, x: number, y: number, size: number, rgb: Rgb): void {
    // An unknown symbol (index -1) has no code in any symbol font.
    if (!(size > 0) || !Number.isInteger(symbolIndex) || symbolIndex < 0) return;
    const { name, code } = this.resources.symbolFont(symbolIndex);
    this.setFill(rgb);
    const out = this.out;
    out.ascii(`BT /${name} `);
    out.number(size);
    out.ascii("Tf 1 0 0 1 ");
    out.number(x);
    out.number(this.pageHeight - (y + size));
    out.ascii("Tm <");
    out.hex(code, 2);
    out.ascii("> Tj ET\n");
  }

  cellsImage(x: number, y: number, w: number, h: number, cols: number, rows: number, rgb: Uint8Array): void {
    if (!(w > 0 && h > 0) || !isPixelCount(cols) || !isPixelCount(rows) || rgb.length < cols * rows * 3) return;
    const name = this.resources.image(rgb, cols, rows);
    this.out.ascii(`q ${this.placement(x, y, w, h)} /${name} Do Q\n`);
  }

  image(
    x: number,
    y: number,
    w: number,
    h: number,
    pixelWidth: number,
    pixelHeight: number,
    rgba: Uint8Array,
    alpha = 1,
  ): void {
    if (!(w > 0 && h > 0 && alpha > 0) || !isPixelCount(pixelWidth) || !isPixelCount(pixelHeight)) return;
    if (rgba.length < pixelWidth * pixelHeight * 4) return;
    const name = this.resources.imageRgba(rgba, pixelWidth, pixelHeight);
    const state = alpha < 1 ? `/${this.resources.alpha(alpha)} gs ` : "";
    this.out.ascii(`q ${state}${this.placement(x, y, w, h)} /${name} Do Q\n`);
  }

  /** Invisible Helvetica text (rendering mode 3): found by search and copy, never seen. */
  hiddenText(text: string, x: number, y: number, size: number): void {
    if (text === "" || !(size > 0)) return;
    let literal = "";
    for (const ch of text) {
      const c = ch.codePointAt(0)!;
      if (c < 32 || c > 126) literal += "?";
      else if (ch === "\\" || ch === "(" || ch === ")") literal += `\\${ch}`;
      else literal += ch;
    }
    this.resources.markHiddenText();
    this.out.ascii(`q BT 3 Tr /VQH ${n(size)} Tf 1 0 0 1 ${n(x)} ${n(this.pageHeight - y)} Tm (${literal}) Tj ET Q\n`);
  }

  protected get pen(): PenState {
    return { fill: this.fill, stroke: this.stroke, width: this.width, dash: this.dash };
  }

  protected set pen(state: PenState) {
    ({ fill: this.fill, stroke: this.stroke, width: this.width, dash: this.dash } = state);
  }

  protected fontUse(key: FontKey): TextFontUse {
    return this.resources.font(key);
  }

  /** Keeps the first character drawn with each glyph, for copying text out. */
  protected noteGlyph(use: TextFontUse, glyph: number, ch: string): void {
    if (!use.chars.has(glyph)) use.chars.set(glyph, ch);
  }

  /** The rectangle in PDF space, "X Y W H ", before its painting operator. */
  private rect(x: number, y: number, w: number, h: number): void {
    const out = this.out;
    out.number(x);
    out.number(this.pageHeight - (y + h));
    out.number(w);
    out.number(h);
  }

  private placement(x: number, y: number, w: number, h: number): string {
    return `${n(w)} 0 0 ${n(h)} ${n(x)} ${n(this.pageHeight - (y + h))} cm`;
  }

  private setFill(rgb: Rgb): void {
    const text = color(rgb);
    if (text !== this.fill) {
      this.fill = text;
      this.out.ascii(text);
      this.out.ascii(" rg\n");
    }
  }

  private setStroke(rgb: Rgb, width: number, dash: string): void {
    const text = color(rgb);
    if (text !== this.stroke) {
      this.stroke = text;
      this.out.ascii(text);
      this.out.ascii(" RG\n");
    }
    const w = n(width);
    if (w !== this.width) {
      this.width = w;
      this.out.ascii(w);
      this.out.ascii(" w\n");
    }
    if (dash !== this.dash) {
      this.dash = dash;
      this.out.ascii(dash);
      this.out.ascii(" d\n");
    }
  }
}

function isPixelCount(v: number): boolean {
  return Number.isInteger(v) && v > 0;
}

const colors = new Map<number, string>();

/**
 * "r g b" with each channel over 255; remembered, as pages reuse a few
 * colours thousands of times. Channels outside 0..255 are clamped (NaN is 0),
 * as a component outside 0..1 is not a colour.
 */
function color(rgb: Rgb): string {
  const { r, g, b } = rgb;
  const byteChannels = (r & 255) === r && (g & 255) === g && (b & 255) === b;
  const key = byteChannels ? (r << 16) | (g << 8) | b : -1;
  let text = colors.get(key);
  if (text === undefined) {
    text = `${n(channel(r))} ${n(channel(g))} ${n(channel(b))}`;
    if (byteChannels && colors.size < 4096) colors.set(key, text);
  }
  return text;
}

function channel(value: number): number {
  return value > 0 ? Math.min(value, 255) / 255 : 0;
}
