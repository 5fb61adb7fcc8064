import { hex4Upper } from "./format";

const BFCHAR_BLOCK = 100;

/**
 * A ToUnicode CMap: codes (two-byte or one-byte) to the characters they were
 * drawn for, in ascending code order, in blocks of at most 100 mappings.
 */
export function toUnicodeCMap(mappings: ReadonlyArray<readonly [number, string]>, twoByte: boolean): string {
  const digits = twoByte ? 4 : 2;
  const code = (c: number) => `<${c.toString(16).padStart(digits, "0")}>`;
  const lines = [
    "/CIDInit /ProcSet findresource begin",
    "12 dict begin",
    "begincmap",
    "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def",
    "/CMapName /Adobe-Identity-UCS def",
    "/CMapType 2 def",
    "1 begincodespacerange",
    twoByte ? "<0000> <FFFF>" : "<00> <FF>",
    "endcodespacerange",
  ];
  const sorted = [...mappings].sort((a, b) => a[0] - b[0]);
  for (let start = 0; start < sorted.length; start += BFCHAR_BLOCK) {
    const block = sorted.slice(start, start + BFCHAR_BLOCK);
    lines.push(`${block.length} beginbfchar`);
    for (const [c, text] of block) lines.push(`${code(c)} <${utf16Hex(text)}>`);
    lines.push("endbfchar");
  }
  lines.push("endcmap", "CMapName currentdict /CMap defineresource pop", "end", "end");
  return lines.join("\n");
}

function utf16Hex(text: string): string {
  let out = "";
  for (let i = 0; i < text.length; i++) out += hex4Upper(text.charCodeAt(i));
  return out;
}
