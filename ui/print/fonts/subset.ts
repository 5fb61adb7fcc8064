import { compositeComponents } from "./outline";
import { align4, encodeTrueTypeFile } from "./sfnt";

/** Tables a subset keeps, each only when the font has it; `cmap` is dropped (PDF maps codes to glyph ids). */
const KEPT_TABLES = ["OS/2", "cvt ", "fpgm", "glyf", "head", "hhea", "hmtx", "loca", "maxp", "name", "post", "prep"];

/** What subsetting reads of a parsed font (a `TrueTypeFont`). */
export interface SubsetSource {
  readonly numGlyphs: number;
  tableBytes(tag: string): Uint8Array | null;
  glyphData(glyph: number): DataView | null;
}

/**
 * A TrueType file with only the kept glyphs' outlines: glyph 0, the requested
 * ids inside the font, and every component of a kept composite. Glyph ids,
 * `hhea`, `hmtx` and `maxp` stay as they are, so ids keep their meaning;
 * dropped glyphs become empty.
 */
export function subsetTrueType(font: SubsetSource, glyphs: Iterable<number>): Uint8Array {
  const kept = keptGlyphs(font, glyphs);
  const slices: Uint8Array[] = [];
  const loca = new Uint8Array(4 * (font.numGlyphs + 1));
  const locaView = new DataView(loca.buffer);
  let size = 0;
  for (let g = 0; g < font.numGlyphs; g++) {
    locaView.setUint32(4 * g, size);
    const data = kept.has(g) ? font.glyphData(g) : null;
    if (!data) continue;
    const bytes = new Uint8Array(data.buffer, data.byteOffset, data.byteLength);
    slices.push(bytes);
    size += align4(bytes.length);
  }
  locaView.setUint32(4 * font.numGlyphs, size);
  const glyf = new Uint8Array(size);
  let at = 0;
  for (const bytes of slices) {
    glyf.set(bytes, at);
    at += align4(bytes.length);
  }

  const head = font.tableBytes("head")!.slice();
  const headView = new DataView(head.buffer);
  headView.setUint32(8, 0);
  headView.setInt16(50, 1);

  const replaced = new Map<string, Uint8Array | null>([
    ["glyf", glyf],
    ["loca", loca],
    ["head", head],
    ["post", postVersion3(font.tableBytes("post"))],
  ]);
  const tables: Array<[string, Uint8Array]> = [];
  for (const tag of [...KEPT_TABLES].sort()) {
    const data = replaced.has(tag) ? replaced.get(tag)! : font.tableBytes(tag);
    if (data) tables.push([tag, data]);
  }
  return encodeTrueTypeFile(tables);
}

function keptGlyphs(font: SubsetSource, requested: Iterable<number>): Set<number> {
  const kept = new Set<number>();
  const queue = [0, ...requested];
  while (queue.length > 0) {
    const g = queue.pop()!;
    if (kept.has(g) || !Number.isInteger(g) || g < 0 || g >= font.numGlyphs) continue;
    kept.add(g);
    const data = font.glyphData(g);
    if (data && data.getInt16(0) < 0) {
      for (const component of compositeComponents(data)) queue.push(component.glyph);
    }
  }
  return kept;
}

/** The first 32 bytes of `post` as version 3.0 (no glyph names), or nothing for a short or missing table. */
function postVersion3(post: Uint8Array | null): Uint8Array | null {
  if (!post || post.length < 32) return null;
  const header = post.slice(0, 32);
  new DataView(header.buffer).setUint32(0, 0x00030000);
  return header;
}
