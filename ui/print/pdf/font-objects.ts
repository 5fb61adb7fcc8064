import { fnv1aText, pdfDict, pdfNumber, pdfRef } from "./format";
import type { Deflater, PdfObjectSink, PdfObjectTable } from "./object-table";
import type { SymbolGroupUse, SymbolPathSource, TextFontUse } from "./uses";
import { toUnicodeCMap } from "./to-unicode";

const encoder = new TextEncoder();

/**
 * The six-letter tag of a subset: it changes with the glyphs it holds, so
 * two subsets of one font in different files never pass for each other.
 */
export function subsetTag(postScriptName: string, glyphs: readonly number[]): string {
  let h = fnv1aText(`${postScriptName}:${glyphs.join(",")}`);
  let tag = "";
  for (let i = 0; i < 6; i++) {
    tag += String.fromCharCode(65 + (h % 26));
    h = Math.floor(h / 26) + (i + 1) * 7919;
  }
  return tag;
}

/**
 * A text font as an Identity-H Type0 font over a CIDFontType2 with the
 * TrueType subset of the glyphs drawn; codes are glyph ids.
 */
export async function writeTextFont(table: PdfObjectSink, use: TextFontUse, deflate: Deflater | null): Promise<void> {
  const { font } = use;
  const metrics = font.metrics;
  const scale = 1000 / metrics.unitsPerEm;
  const glyphs = [...use.chars.keys()].sort((a, b) => a - b);
  const name = `${subsetTag(font.postScriptName, glyphs)}+${font.postScriptName}`;
  const fileNumber = table.alloc();
  const descriptorNumber = table.alloc();
  const cidNumber = table.alloc();
  const toUnicodeNumber = table.alloc();

  const program = font.subset(glyphs);
  // /Length1 gives readers the size of the font program once decompressed.
  await table.stream(fileNumber, `/Length1 ${program.length}`, program, deflate);

  const flags = 4 + (metrics.fixedPitch ? 1 : 0) + (metrics.italicAngle !== 0 ? 64 : 0);
  const scaled = (v: number) => Math.round(v * scale);
  table.set(
    descriptorNumber,
    pdfDict([
      "/Type /FontDescriptor",
      `/FontName /${name}`,
      `/Flags ${flags}`,
      `/FontBBox [${metrics.bbox.map(scaled).join(" ")}]`,
      `/ItalicAngle ${pdfNumber(metrics.italicAngle)}`,
      `/Ascent ${scaled(metrics.ascender)}`,
      `/Descent ${scaled(metrics.descender)}`,
      `/CapHeight ${scaled(metrics.capHeight)}`,
      `/StemV ${metrics.weight >= 600 ? 120 : 80}`,
      `/FontFile2 ${pdfRef(fileNumber)}`,
    ]),
  );

  const runs: string[] = [];
  for (let i = 0; i < glyphs.length; ) {
    let j = i + 1;
    while (j < glyphs.length && glyphs[j] === glyphs[j - 1] + 1) j++;
    const widths = glyphs.slice(i, j).map((g) => scaled(font.advance(g)));
    runs.push(`${glyphs[i]} [${widths.join(" ")}]`);
    i = j;
  }
  table.set(
    cidNumber,
    pdfDict([
      "/Type /Font",
      "/Subtype /CIDFontType2",
      `/BaseFont /${name}`,
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>",
      `/FontDescriptor ${pdfRef(descriptorNumber)}`,
      "/DW 1000",
      `/W [${runs.join(" ")}]`,
      "/CIDToGIDMap /Identity",
    ]),
  );

  const mappings = [...use.chars].filter(([glyph]) => glyph !== 0);
  await table.stream(toUnicodeNumber, "", encoder.encode(toUnicodeCMap(mappings, true)), deflate);

  table.set(
    use.objectNumber,
    pdfDict([
      "/Type /Font",
      "/Subtype /Type0",
      `/BaseFont /${name}`,
      "/Encoding /Identity-H",
      `/DescendantFonts [${pdfRef(cidNumber)}]`,
      `/ToUnicode ${pdfRef(toUnicodeNumber)}`,
    ]),
  );
}

/** The private-use character a symbol copies out as. */
export function symbolCharacter(symbolIndex: number): string {
  return String.fromCodePoint(0xe000 + symbolIndex);
}

/**
 * A group of 256 chart symbols as a Type3 font: each used code's glyph is the
 * symbol's outline in a 100-unit box, filled even-odd in the colour in force.
 */
export async function writeSymbolFont(
  table: PdfObjectTable,
  use: SymbolGroupUse,
  symbolPath: SymbolPathSource,
  deflate: Deflater | null,
): Promise<void> {
  const codes = [...use.codes].sort((a, b) => a - b);
  const first = codes[0];
  const last = codes[codes.length - 1];
  const base = use.group * 256;
  const procs: string[] = [];
  for (const code of codes) {
    const number = table.alloc();
    await table.stream(number, "", encoder.encode(glyphProcedure(symbolPath(base + code))), deflate);
    procs.push(`/s${code} ${pdfRef(number)}`);
  }
  const widths: number[] = [];
  for (let c = first; c <= last; c++) widths.push(use.codes.has(c) ? 100 : 0);
  const toUnicodeNumber = table.alloc();
  const cmap = toUnicodeCMap(
    codes.map((code) => [code, symbolCharacter(base + code)] as const),
    false,
  );
  await table.stream(toUnicodeNumber, "", encoder.encode(cmap), deflate);
  table.set(
    use.objectNumber,
    pdfDict([
      "/Type /Font",
      "/Subtype /Type3",
      `/Name /${use.name}`,
      "/FontBBox [0 0 100 100]",
      "/FontMatrix [0.01 0 0 0.01 0 0]",
      `/CharProcs ${pdfDict(procs)}`,
      `/Encoding << /Type /Encoding /Differences [${codes.map((c) => `${c} /s${c}`).join(" ")}] >>`,
      `/FirstChar ${first}`,
      `/LastChar ${last}`,
      `/Widths [${widths.join(" ")}]`,
      `/Resources ${pdfDict([])}`,
      `/ToUnicode ${pdfRef(toUnicodeNumber)}`,
    ]),
  );
}

/** The outline with y turned upwards (100 - y); d1 leaves the colour to the text that draws it. */
function glyphProcedure(path: ReturnType<SymbolPathSource>): string {
  const n = pdfNumber;
  let out = "100 0 0 0 100 100 d1\n";
  for (const p of path) {
    switch (p.c) {
      case "M":
        out += `${n(p.x)} ${n(100 - p.y)} m\n`;
        break;
      case "L":
        out += `${n(p.x)} ${n(100 - p.y)} l\n`;
        break;
      case "C":
        out += `${n(p.x1)} ${n(100 - p.y1)} ${n(p.x2)} ${n(100 - p.y2)} ${n(p.x)} ${n(100 - p.y)} c\n`;
        break;
      case "Z":
        out += "h\n";
        break;
    }
  }
  return `${out}f*\n`;
}
