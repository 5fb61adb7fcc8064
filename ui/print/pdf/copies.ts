// Many copies of one set of pages that differ only in some parts (buyer
// copies, each with its own mark): the pages are painted and everything
// that stays the same is written once; each copy then paints only its parts
// and writes the objects they change.
import type { FontKey } from "../core/target";
import type { PrintFontSet } from "../fonts/print-fonts";
import { CopyPainting, PdfCopyCanvas, type GlyphUses } from "./copy-canvas";
import { writeTextFont } from "./font-objects";
import { type Deflater, PdfObjectTable, type PdfObjectSink } from "./object-table";
import { PdfResources } from "./resources";
import type { TextFontUse, SymbolPathSource } from "./uses";
import { checkRequest, finishPdf, writePages, writePdf, type PdfPage, type WritePdfOptions } from "./write-pdf";

/** Text fonts written for copies whose glyphs differ from the first copy's, kept for the copies after them. */
const FONT_CACHE_SIZE = 32;

export interface PdfCopiesOptions<C> {
  readonly symbolPath: SymbolPathSource;
  readonly deflate?: Deflater | null;
  /** The copy the pages are painted for first. */
  readonly first: C;
}

/** The file-wide entries of one copy. */
export type PdfCopyFile = Pick<WritePdfOptions, "info" | "metadataXml">;

export interface PdfCopies<C> {
  /** One copy's file: the bytes `writePdf` writes for the pages painted with `copy`. */
  write(copy: C, file: PdfCopyFile): Promise<Uint8Array>;
}

interface PageParts {
  readonly canvas: PdfCopyCanvas;
  readonly contentNumber: number;
  readonly stretches: readonly Uint8Array[];
}

/**
 * Paints the pages once, for the first copy, and keeps the file's objects.
 * A copy then costs painting its parts, compressing the content streams of
 * the pages that have parts, the text fonts when its parts drew glyphs the
 * first copy's did not, and the file-wide entries. A copy whose parts use
 * the fonts differently from the first copy's (another font first used in
 * a part) or whose parts draw what is kept once per file is written whole,
 * so every copy has the bytes of its own painting.
 */
export async function preparePdfCopies<C>(
  pages: readonly PdfPage[],
  fonts: PrintFontSet,
  options: PdfCopiesOptions<C>,
): Promise<PdfCopies<C>> {
  checkRequest(pages, undefined);
  const deflate = options.deflate ?? null;
  const table = new PdfObjectTable();
  const resources = new PdfResources(table, fonts, options.symbolPath);
  const painting = new CopyPainting(options.first);
  const canvases: PdfCopyCanvas[] = [];
  const contentNumbers = await writePages(table, resources, pages, deflate, (page) => {
    const canvas = new PdfCopyCanvas(resources, page.height, painting);
    page.draw(canvas);
    canvases.push(canvas);
    return canvas.content();
  });
  const withParts: PageParts[] = [];
  canvases.forEach((canvas, i) => {
    if (canvas.hasParts) withParts.push({ canvas, contentNumber: contentNumbers[i], stretches: canvas.stretches() });
  });
  const fontObjects = new Map<string, Map<number, readonly Uint8Array[] | undefined>>();

  /** The four objects of a text font with the copy's glyphs, written once for each set of glyphs. */
  const textFontFor = async (use: TextFontUse, chars: Map<number, string>) => {
    const key = `${use.key}:${JSON.stringify([...chars])}`;
    let objects = fontObjects.get(key);
    if (!objects) {
      objects = await writeFontObjects(resources, use, chars, deflate);
      if (fontObjects.size >= FONT_CACHE_SIZE) fontObjects.delete(fontObjects.keys().next().value!);
      fontObjects.set(key, objects);
    }
    return objects;
  };

  return {
    async write(copy, file) {
      painting.copy = { glyphs: new Map(), hiddenText: false, matches: true };
      const parts = painting.partUsesSharedResource ? [] : withParts.map((page) => page.canvas.partsFor(copy));
      const { glyphs, hiddenText, matches } = painting.copy;
      painting.copy = null;
      const sameHiddenText = (painting.hiddenTextOutside || hiddenText) === resources.usesHiddenText;
      if (!matches || !sameHiddenText || painting.partUsesSharedResource)
        return writePdf(pages, fonts, { ...options, ...file, copy: { value: copy } });

      const out = table.clone();
      await Promise.all(
        withParts.map((page, i) => out.stream(page.contentNumber, "", interleave(page.stretches, parts[i]), deflate)),
      );
      for (const use of resources.textFontUses) {
        const chars = copyChars(painting.staticGlyphs, glyphs, use.key);
        if (sameChars(chars, use.chars)) continue;
        for (const [number, chunks] of await textFontFor(use, chars)) out.setChunks(number, chunks);
      }
      return finishPdf(out, file);
    },
  };
}

/** The stretches with the copy's parts between them, as one content stream. */
function interleave(stretches: readonly Uint8Array[], parts: readonly Uint8Array[]): Uint8Array {
  const pieces: Uint8Array[] = [stretches[0]];
  parts.forEach((part, i) => pieces.push(part, stretches[i + 1]));
  const out = new Uint8Array(pieces.reduce((n, piece) => n + piece.length, 0));
  let at = 0;
  for (const piece of pieces) {
    out.set(piece, at);
    at += piece.length;
  }
  return out;
}

/**
 * A font's glyphs with the character each was first drawn with in the
 * copy's painting: a glyph drawn outside the parts before a part drew it
 * keeps the character drawn there.
 */
function copyChars(staticGlyphs: GlyphUses, copyGlyphs: GlyphUses, key: FontKey): Map<number, string> {
  const outside = staticGlyphs.get(key) ?? new Map();
  const inParts = copyGlyphs.get(key) ?? new Map();
  const chars = new Map<number, string>();
  for (const [glyph, use] of outside) {
    const part = inParts.get(glyph);
    chars.set(glyph, part && part.part < use.part ? part.ch : use.ch);
  }
  for (const [glyph, use] of inParts) if (!chars.has(glyph)) chars.set(glyph, use.ch);
  return chars;
}

const sameChars = (a: ReadonlyMap<number, string>, b: ReadonlyMap<number, string>) =>
  a.size === b.size && [...a].every(([glyph, ch]) => b.get(glyph) === ch);

/** Writes the font's objects with those glyphs under the numbers the first copy's have; gives their bodies by number. */
async function writeFontObjects(
  resources: PdfResources,
  use: TextFontUse,
  chars: Map<number, string>,
  deflate: Deflater | null,
): Promise<Map<number, readonly Uint8Array[] | undefined>> {
  let next = resources.textFontObjectsOf(use.key)!;
  // Each body passes through a table of one object, which makes it as the file's table would.
  const holder = new PdfObjectTable();
  holder.alloc();
  const written = new Map<number, readonly Uint8Array[] | undefined>();
  const sink: PdfObjectSink = {
    alloc: () => next++,
    set: (number, body) => {
      holder.set(1, body);
      written.set(number, holder.body(1));
    },
    stream: async (number, entries, data, compress) => {
      await holder.stream(1, entries, data, compress);
      written.set(number, holder.body(1));
    },
  };
  await writeTextFont(sink, { ...use, chars }, deflate);
  return written;
}
