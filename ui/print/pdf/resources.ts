import type { FontKey } from "../core/target";
import type { PrintFontSet } from "../fonts/print-fonts";
import { pdfDict, pdfNumber, pdfRef } from "./format";
import { writeSymbolFont, writeTextFont } from "./font-objects";
import { writeImage } from "./image-objects";
import type { Deflater, PdfObjectTable } from "./object-table";
import type { ImageUse, SymbolGroupUse, SymbolPathSource, TextFontUse } from "./uses";

export const SYMBOLS_PER_FONT = 256;

/**
 * What the pages of one file use, each kept once however many pages use it:
 * text fonts with their glyphs, symbol groups, pictures (keyed by the byte
 * array's identity) and alpha states. A resource gets its object number at
 * its first use, before the content stream of that page.
 */
export class PdfResources {
  private readonly textFonts = new Map<FontKey, TextFontUse>();
  private readonly symbolGroups = new Map<number, SymbolGroupUse>();
  private readonly cellImages = new Map<Uint8Array, ImageUse>();
  private readonly rgbaImages = new Map<Uint8Array, ImageUse>();
  private readonly imagesInOrder: ImageUse[] = [];
  private readonly alphas = new Map<string, string>();
  private hiddenTextUsed = false;
  /** The first of the four objects `write` gave each text font, by key. */
  private readonly textFontObjects = new Map<FontKey, number>();

  constructor(
    private readonly table: PdfObjectTable,
    private readonly fonts: PrintFontSet,
    private readonly symbolPath: SymbolPathSource,
  ) {}

  font(key: FontKey): TextFontUse {
    let use = this.textFonts.get(key);
    if (!use) {
      use = { key, font: this.fonts[key], chars: new Map(), objectNumber: this.table.alloc() };
      this.textFonts.set(key, use);
    }
    return use;
  }

  /** A use of the font that is no part of this file: it measures and numbers glyphs, and nothing of it is written. */
  detachedFont(key: FontKey): TextFontUse {
    return { key, font: this.fonts[key], chars: new Map(), objectNumber: 0 };
  }

  symbolFont(symbolIndex: number): { name: string; code: number } {
    const group = Math.floor(symbolIndex / SYMBOLS_PER_FONT);
    const code = symbolIndex % SYMBOLS_PER_FONT;
    let use = this.symbolGroups.get(group);
    if (!use) {
      use = { group, name: `SY${group}`, objectNumber: this.table.alloc(), codes: new Set() };
      this.symbolGroups.set(group, use);
    }
    use.codes.add(code);
    return { name: use.name, code };
  }

  /** An opaque picture of RGB bytes, one pixel per cell: drawn sharp. */
  image(rgb: Uint8Array, columns: number, rows: number): string {
    let use = this.cellImages.get(rgb);
    if (!use) {
      const bytes = rgb.subarray(0, columns * rows * 3);
      use = this.addImage({ columns, rows, rgb: bytes, alpha: null, interpolate: false });
      this.cellImages.set(rgb, use);
    }
    return use.name;
  }

  /** An RGBA picture: its alpha becomes a soft mask; drawn smoothed. */
  imageRgba(rgba: Uint8Array, width: number, height: number): string {
    let use = this.rgbaImages.get(rgba);
    if (!use) {
      const pixels = width * height;
      const rgb = new Uint8Array(pixels * 3);
      const alpha = new Uint8Array(pixels);
      for (let p = 0; p < pixels; p++) {
        rgb[3 * p] = rgba[4 * p];
        rgb[3 * p + 1] = rgba[4 * p + 1];
        rgb[3 * p + 2] = rgba[4 * p + 2];
        alpha[p] = rgba[4 * p + 3];
      }
      use = this.addImage({ columns: width, rows: height, rgb, alpha, interpolate: true });
      this.rgbaImages.set(rgba, use);
    }
    return use.name;
  }

  /** The graphics state of an opacity, clamped to 0..1 (NaN is 0). */
  alpha(value: number): string {
    const key = pdfNumber(value > 0 ? Math.min(value, 1) : 0);
    let name = this.alphas.get(key);
    if (!name) {
      name = `GA${this.alphas.size + 1}`;
      this.alphas.set(key, name);
    }
    return name;
  }

  markHiddenText(): void {
    this.hiddenTextUsed = true;
  }

  get usesHiddenText(): boolean {
    return this.hiddenTextUsed;
  }

  /** The text fonts in use, in order of first use. */
  get textFontUses(): readonly TextFontUse[] {
    return [...this.textFonts.values()];
  }

  /** The first object number of the text font's program, descriptor, CID font and ToUnicode, once written. */
  textFontObjectsOf(key: FontKey): number | undefined {
    return this.textFontObjects.get(key);
  }

  /** Writes every collected resource: text fonts, then symbol fonts, then pictures, each in order of first use. */
  async write(deflate: Deflater | null): Promise<void> {
    for (const use of this.textFonts.values()) {
      this.textFontObjects.set(use.key, this.table.count + 1);
      await writeTextFont(this.table, use, deflate);
    }
    for (const use of this.symbolGroups.values()) await writeSymbolFont(this.table, use, this.symbolPath, deflate);
    for (const use of this.imagesInOrder) await writeImage(this.table, use, deflate);
  }

  /** The one resource dictionary all pages share. */
  dictionary(): string {
    const fonts = [
      ...[...this.textFonts.values()].map((use) => `/${use.key} ${pdfRef(use.objectNumber)}`),
      ...[...this.symbolGroups.values()].map((use) => `/${use.name} ${pdfRef(use.objectNumber)}`),
    ];
    if (this.hiddenTextUsed) {
      fonts.push(
        `/VQH ${pdfDict(["/Type /Font", "/Subtype /Type1", "/BaseFont /Helvetica", "/Encoding /WinAnsiEncoding"])}`,
      );
    }
    const images = this.imagesInOrder.map((use) => `/${use.name} ${pdfRef(use.objectNumber)}`);
    const alphas = [...this.alphas].map(
      ([value, name]) => `/${name} ${pdfDict(["/Type /ExtGState", `/ca ${value}`, `/CA ${value}`])}`,
    );
    return pdfDict([
      "/ProcSet [/PDF /Text /ImageC]",
      `/Font ${pdfDict(fonts)}`,
      `/XObject ${pdfDict(images)}`,
      `/ExtGState ${pdfDict(alphas)}`,
    ]);
  }

  private addImage(picture: {
    columns: number;
    rows: number;
    rgb: Uint8Array;
    alpha: Uint8Array | null;
    interpolate: boolean;
  }): ImageUse {
    const objectNumber = this.table.alloc();
    const softMask = picture.alpha ? { objectNumber: this.table.alloc(), alpha: picture.alpha } : null;
    const use: ImageUse = {
      name: `Im${this.imagesInOrder.length + 1}`,
      objectNumber,
      columns: picture.columns,
      rows: picture.rows,
      rgb: picture.rgb,
      softMask,
      interpolate: picture.interpolate,
    };
    this.imagesInOrder.push(use);
    return use;
  }
}
