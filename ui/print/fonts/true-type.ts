import { FontError } from "../core/errors";
import { readUnicodeCmap } from "./cmap";
import type { OutlineCommand } from "../../base/outline";
import { glyphOutline } from "./outline";
import { readTableDirectory, type TableRecord } from "./sfnt";
import { subsetTrueType } from "./subset";

export interface FontMetrics {
  readonly unitsPerEm: number;
  /** xMin, yMin, xMax, yMax in font units. */
  readonly bbox: readonly [number, number, number, number];
  readonly ascender: number;
  readonly descender: number;
  readonly capHeight: number;
  readonly weight: number;
  readonly italicAngle: number;
  readonly fixedPitch: boolean;
}

const REQUIRED_TABLES = ["head", "hhea", "maxp", "hmtx", "loca", "glyf"] as const;
const FALLBACK_NAME = "MarrowlaceFont";

/**
 * A TrueType font (outlines in `glyf`) read straight from its bytes: metrics,
 * the Unicode character map, advance widths, glyph outlines and subsets. The
 * same object measures text for layout, draws glyphs and is embedded in PDF
 * files, so all three agree. Each thread parses its own copy.
 */
export class TrueTypeFont {
  readonly bytes: Uint8Array;
  readonly tables: ReadonlyMap<string, TableRecord>;
  readonly numGlyphs: number;
  readonly metrics: FontMetrics;
  readonly postScriptName: string;
  private readonly view: DataView;
  private readonly advances: Uint16Array;
  private readonly cmap: ReadonlyMap<number, number>;
  /** Byte offsets into `glyf`, numGlyphs + 1 of them. */
  private readonly loca: Uint32Array;
  private readonly glyf: TableRecord;
  private readonly outlines = new Map<number, OutlineCommand[]>();

  constructor(bytes: Uint8Array) {
    if (bytes.length < 12) throw new FontError("Font file is too short.");
    this.bytes = bytes;
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    this.view = view;
    const version = view.getUint32(0);
    if (version !== 0x00010000 && version !== 0x74727565 /* "true" */) {
      throw new FontError("Only TrueType (glyf) fonts are supported.");
    }
    try {
      this.tables = readTableDirectory(view);
      for (const tag of REQUIRED_TABLES) {
        if (!this.tables.has(tag)) throw new FontError(`Font is missing the ${tag} table.`);
      }
      const head = this.table("head");
      const hhea = this.table("hhea");
      this.numGlyphs = view.getUint16(this.table("maxp").offset + 4);
      this.advances = readAdvances(view, this.table("hmtx").offset, view.getUint16(hhea.offset + 34), this.numGlyphs);
      this.loca = readLoca(view, this.table("loca").offset, view.getInt16(head.offset + 50) === 1, this.numGlyphs);
      this.glyf = this.table("glyf");
      const cmap = this.tables.get("cmap");
      this.cmap = cmap ? readUnicodeCmap(view, cmap.offset) : new Map();
      this.metrics = this.readMetrics(head.offset, hhea.offset);
      this.postScriptName = this.readPostScriptName();
    } catch (e) {
      throw damaged(e);
    }
  }

  /** The glyph of a code point, 0 when the font has none (or maps it past its last glyph). */
  glyphId(codePoint: number): number {
    const glyph = this.cmap.get(codePoint) ?? 0;
    return glyph < this.numGlyphs ? glyph : 0;
  }

  hasGlyph(codePoint: number): boolean {
    return this.glyphId(codePoint) !== 0;
  }

  /** Advance width in font units; 0 outside the font. */
  advance(glyph: number): number {
    return glyph >= 0 && glyph < this.numGlyphs ? this.advances[glyph] : 0;
  }

  /** Width of the text at `size`: the sum of its glyphs' advances, no kerning. */
  measure(text: string, size: number): number {
    let units = 0;
    for (const ch of text) units += this.advance(this.glyphId(ch.codePointAt(0)!));
    return (units * size) / this.metrics.unitsPerEm;
  }

  /** Glyph ids of the text, one per code point. */
  glyphs(text: string): number[] {
    const ids: number[] = [];
    for (const ch of text) ids.push(this.glyphId(ch.codePointAt(0)!));
    return ids;
  }

  /** The glyph's outline in font units, y upwards; parsed once per glyph. */
  outline(glyph: number): readonly OutlineCommand[] {
    let commands = this.outlines.get(glyph);
    if (!commands) {
      try {
        commands = glyphOutline((g) => this.glyphData(g), glyph);
      } catch (e) {
        throw damaged(e);
      }
      this.outlines.set(glyph, commands);
    }
    return commands;
  }

  /** A TrueType file holding glyph 0, the given glyphs and their components, with ids unchanged. */
  subset(glyphs: Iterable<number>): Uint8Array {
    try {
      return subsetTrueType(this, glyphs);
    } catch (e) {
      throw damaged(e);
    }
  }

  /** The bytes of a table, or null when the font lacks it. */
  tableBytes(tag: string): Uint8Array | null {
    const record = this.tables.get(tag);
    return record ? this.bytes.subarray(record.offset, record.offset + record.length) : null;
  }

  /** The bytes of one glyph's data, or null when the glyph is empty or outside the font. */
  glyphData(glyph: number): DataView | null {
    if (!(glyph >= 0 && glyph < this.numGlyphs)) return null;
    const start = this.loca[glyph];
    const end = this.loca[glyph + 1];
    if (end <= start) return null;
    if (end > this.glyf.length) throw new FontError(`Glyph ${glyph} lies outside the glyf table.`);
    return new DataView(this.view.buffer, this.view.byteOffset + this.glyf.offset + start, end - start);
  }

  private table(tag: string): TableRecord {
    return this.tables.get(tag)!;
  }

  private readMetrics(head: number, hhea: number): FontMetrics {
    const view = this.view;
    const ascender = view.getInt16(hhea + 4);
    const os2 = this.tables.get("OS/2");
    const post = this.tables.get("post");
    const hasCapHeight = os2 !== undefined && view.getUint16(os2.offset) >= 2 && os2.length >= 90;
    return {
      unitsPerEm: view.getUint16(head + 18),
      bbox: [view.getInt16(head + 36), view.getInt16(head + 38), view.getInt16(head + 40), view.getInt16(head + 42)],
      ascender,
      descender: view.getInt16(hhea + 6),
      capHeight: hasCapHeight ? view.getInt16(os2.offset + 88) : Math.round(ascender * 0.7),
      weight: os2 ? view.getUint16(os2.offset + 4) : 400,
      italicAngle: post ? view.getInt32(post.offset + 4) / 65536 : 0,
      fixedPitch: post ? view.getUint32(post.offset + 12) !== 0 : false,
    };
  }

  private readPostScriptName(): string {
    const name = this.tables.get("name");
    if (!name) return FALLBACK_NAME;
    const view = this.view;
    const count = view.getUint16(name.offset + 2);
    const strings = name.offset + view.getUint16(name.offset + 4);
    for (let i = 0; i < count; i++) {
      const record = name.offset + 6 + 12 * i;
      if (view.getUint16(record + 6) !== 6) continue;
      const platform = view.getUint16(record);
      const length = view.getUint16(record + 8);
      const at = strings + view.getUint16(record + 10);
      let text = "";
      if (platform === 3 || platform === 0) {
        for (let k = 0; k + 1 < length; k += 2) text += String.fromCharCode(view.getUint16(at + k));
      } else {
        for (let k = 0; k < length; k++) text += String.fromCharCode(view.getUint8(at + k));
      }
      const clean = text.replace(/[^\x21-\x7e]|[()<>[\]{}/%]/g, "");
      if (clean) return clean;
    }
    return FALLBACK_NAME;
  }
}

/**
 * A read past the end of the font's data means the file is cut short or its
 * offsets are wrong: to callers that is an unusable font like any other.
 */
function damaged(error: unknown): unknown {
  if (error instanceof RangeError) return new FontError("Font file is damaged: its data ends early.", { cause: error });
  return error;
}

function readAdvances(view: DataView, hmtx: number, metrics: number, numGlyphs: number): Uint16Array {
  const advances = new Uint16Array(numGlyphs);
  let last = 0;
  for (let g = 0; g < numGlyphs; g++) {
    if (g < metrics) last = view.getUint16(hmtx + 4 * g);
    advances[g] = last;
  }
  return advances;
}

function readLoca(view: DataView, loca: number, long: boolean, numGlyphs: number): Uint32Array {
  const offsets = new Uint32Array(numGlyphs + 1);
  for (let g = 0; g <= numGlyphs; g++) {
    offsets[g] = long ? view.getUint32(loca + 4 * g) : view.getUint16(loca + 2 * g) * 2;
  }
  return offsets;
}
