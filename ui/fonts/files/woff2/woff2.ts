import { Reader, tableChecksum, Woff2Error, Writer } from "./bytes";
import { glyphXMins, rebuildGlyphs } from "./glyf";

/** The Brotli decoder: the unpacked data of `expectedLength` bytes (it may give less). */
export type Decompress = (data: Uint8Array, expectedLength: number) => Uint8Array;

/** The largest font this reader unpacks or writes (64 MiB). */
export const MAX_SFNT_BYTES = 67_108_864;

// The format's table of known tags, by index.
const KNOWN_TAGS = [
  "cmap",
  "head",
  "hhea",
  "hmtx",
  "maxp",
  "name",
  "OS/2",
  "post",
  "cvt ",
  "fpgm",
  "glyf",
  "loca",
  "prep",
  "CFF ",
  "VORG",
  "EBDT",
  "EBLC",
  "gasp",
  "hdmx",
  "kern",
  "LTSH",
  "PCLT",
  "VDMX",
  "vhea",
  "vmtx",
  "BASE",
  "GDEF",
  "GPOS",
  "GSUB",
  "EBSC",
  "JSTF",
  "MATH",
  "CBDT",
  "CBLC",
  "COLR",
  "CPAL",
  "SVG ",
  "sbix",
  "acnt",
  "avar",
  "bdat",
  "bloc",
  "bsln",
  "cvar",
  "fdsc",
  "feat",
  "fmtx",
  "fvar",
  "gvar",
  "hsty",
  "just",
  "lcar",
  "mort",
  "morx",
  "opbd",
  "prop",
  "trak",
  "Zapf",
  "Silf",
  "Glat",
  "Gloc",
  "Feat",
  "Sill",
];

interface TableEntry {
  readonly tag: string;
  readonly transformed: boolean;
  readonly origLength: number;
  /** Bytes of the table in the unpacked stream. */
  readonly streamLength: number;
}

const tagText = (v: number): string =>
  String.fromCharCode((v >>> 24) & 0xff, (v >>> 16) & 0xff, (v >>> 8) & 0xff, v & 0xff);
const tagNumber = (tag: string): number =>
  ((tag.charCodeAt(0) << 24) | (tag.charCodeAt(1) << 16) | (tag.charCodeAt(2) << 8) | tag.charCodeAt(3)) >>> 0;

function readDirectory(r: Reader, count: number): TableEntry[] {
  const tables: TableEntry[] = [];
  for (let i = 0; i < count; i++) {
    const flags = r.u8();
    const tag = (flags & 0x3f) === 0x3f ? tagText(r.u32()) : KNOWN_TAGS[flags & 0x3f]!;
    const version = flags >> 6;
    const origLength = r.base128();
    const glyphTable = tag === "glyf" || tag === "loca";
    let transformed: boolean;
    if (glyphTable) transformed = version === 0;
    else transformed = version !== 0;
    if (
      (glyphTable && version !== 0 && version !== 3) ||
      (!glyphTable && transformed && !(tag === "hmtx" && version === 1))
    ) {
      throw new Woff2Error(`table ${tag} uses a transform this reader does not know`);
    }
    const transformLength = transformed ? r.base128() : origLength;
    if (tag === "loca" && transformed && transformLength !== 0) throw new Woff2Error("the loca table is damaged");
    tables.push({ tag, transformed, origLength, streamLength: transformLength });
  }
  return tables;
}

/** The metrics table rebuilt from advances and, where left out, the glyphs' minimum x. */
function rebuildMetrics(data: Uint8Array, tables: Map<string, Uint8Array>, xMins: () => Int16Array): Uint8Array {
  const hhea = tables.get("hhea");
  const maxp = tables.get("maxp");
  if (!hhea || hhea.length < 36 || !maxp || maxp.length < 6) throw new Woff2Error("the hmtx table cannot be rebuilt");
  const metricCount = new Reader(hhea, "the hhea table", 34).u16();
  const numGlyphs = new Reader(maxp, "the maxp table", 4).u16();
  if (metricCount === 0 || metricCount > numGlyphs) throw new Woff2Error("the metrics table is damaged");
  const r = new Reader(data, "the metrics table");
  const flags = r.u8();
  const advances = Array.from({ length: metricCount }, () => r.u16());
  const mins = flags & 3 ? xMins() : null;
  const lsbs = Array.from({ length: numGlyphs }, (_, i) => {
    const given = i < metricCount ? !(flags & 1) : !(flags & 2);
    return given ? r.i16() : mins![i]!;
  });
  const out = new Writer();
  for (let i = 0; i < numGlyphs; i++) {
    if (i < metricCount) out.u16(advances[i]!);
    out.u16(lsbs[i]! & 0xffff);
  }
  return out.result();
}

/** The font file: tables sorted by tag, 4-byte aligned, with checksums and the head adjustment. */
function writeSfnt(flavor: number, tables: Map<string, Uint8Array>): Uint8Array {
  const tags = [...tables.keys()].filter((t) => t !== "DSIG").sort();
  const count = tags.length;
  const power = count > 0 ? 2 ** Math.floor(Math.log2(count)) : 0;
  const out = new Writer();
  out.u32(flavor);
  out.u16(count);
  out.u16(power * 16);
  out.u16(power > 0 ? Math.log2(power) : 0);
  out.u16(count * 16 - power * 16);
  let offset = 12 + count * 16;
  const head = tables.get("head");
  if (head && head.length >= 12) head.fill(0, 8, 12);
  for (const tag of tags) {
    const data = tables.get(tag)!;
    out.u32(tagNumber(tag));
    out.u32(tableChecksum(data));
    out.u32(offset);
    out.u32(data.length);
    offset += (data.length + 3) & ~3;
  }
  if (offset > MAX_SFNT_BYTES) throw new Woff2Error("the font is too large");
  let headAt = -1;
  for (const tag of tags) {
    if (tag === "head") headAt = out.length;
    out.bytes(tables.get(tag)!);
    out.pad4();
  }
  const file = out.result();
  if (headAt >= 0 && head && head.length >= 12) {
    const adjustment = (0xb1b0afba - tableChecksum(file)) >>> 0;
    new DataView(file.buffer, file.byteOffset).setUint32(headAt + 8, adjustment);
  }
  return file;
}

/** Converts a WOFF2 file holding one font into the TrueType or OpenType file it packs. */
export function woff2ToSfnt(bytes: Uint8Array, decompress: Decompress): Uint8Array {
  if (bytes.length < 4 || tagText(new Reader(bytes, "the WOFF2 header").u32()) !== "wOF2")
    throw new Woff2Error("not a WOFF2 file");
  const r = new Reader(bytes, "the WOFF2 header");
  r.u32();
  const flavor = r.u32();
  if (tagText(flavor) === "ttcf") throw new Woff2Error("this WOFF2 file holds a collection of fonts, not one font");
  r.u32();
  const numTables = r.u16();
  if (numTables === 0 || numTables > 1000) throw new Woff2Error("the WOFF2 table directory is empty or damaged");
  r.u16();
  r.u32();
  const compressedSize = r.u32();
  r.take(24);
  const directory = new Reader(bytes, "the WOFF2 table directory", r.offset);
  const tables = readDirectory(directory, numTables);
  const directoryEnd = directory.offset;
  const total = tables.reduce((sum, t) => sum + t.streamLength, 0);
  if (total > MAX_SFNT_BYTES) throw new Woff2Error("the font is too large");
  if (directoryEnd + compressedSize > bytes.length) throw new Woff2Error("the WOFF2 file is cut short");
  let stream: Uint8Array;
  try {
    stream = decompress(bytes.subarray(directoryEnd, directoryEnd + compressedSize), total);
  } catch (e) {
    throw new Woff2Error(`the font data could not be unpacked (${e instanceof Error ? e.message : String(e)})`);
  }
  if (stream.length < total) throw new Woff2Error("the font data unpacked to less than it should");
  return assemble(flavor, tables, stream);
}

function assemble(flavor: number, entries: readonly TableEntry[], stream: Uint8Array): Uint8Array {
  const raw = new Map<string, { entry: TableEntry; data: Uint8Array }>();
  let at = 0;
  for (const entry of entries) {
    raw.set(entry.tag, { entry, data: stream.subarray(at, at + entry.streamLength) });
    at += entry.streamLength;
  }
  const tables = new Map<string, Uint8Array>();
  for (const [tag, { entry, data }] of raw) if (!entry.transformed) tables.set(tag, data.slice());
  let xMins: Int16Array | undefined;
  const glyf = raw.get("glyf");
  const loca = raw.get("loca");
  if (glyf?.entry.transformed) {
    if (!loca) throw new Woff2Error("the font has glyph outlines but no loca table");
    const rebuilt = rebuildGlyphs(glyf.data);
    tables.set("glyf", rebuilt.glyf);
    tables.set("loca", rebuilt.loca);
    const head = tables.get("head");
    if (head && head.length >= 54) {
      head[50] = 0;
      head[51] = rebuilt.indexFormat;
    }
    xMins = rebuilt.xMins;
  } else if (loca?.entry.transformed) {
    throw new Woff2Error("the loca table is transformed but glyf is not");
  }
  const hmtx = raw.get("hmtx");
  if (hmtx?.entry.transformed) {
    tables.set(
      "hmtx",
      rebuildMetrics(hmtx.data, tables, () => xMins ?? plainXMins(tables)),
    );
  }
  return writeSfnt(flavor, tables);
}

/** The glyphs' minimum x read from a glyph table that was not transformed. */
function plainXMins(tables: Map<string, Uint8Array>): Int16Array {
  const glyf = tables.get("glyf");
  const loca = tables.get("loca");
  const head = tables.get("head");
  const maxp = tables.get("maxp");
  if (!glyf || !loca || !head || head.length < 54 || !maxp) throw new Woff2Error("the hmtx table cannot be rebuilt");
  return glyphXMins(glyf, loca, head[51]!, new Reader(maxp, "the maxp table", 4).u16());
}
