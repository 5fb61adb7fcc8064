/** The file formats a font file may be in. */
export type FontFormat = "truetype" | "opentype" | "woff" | "woff2" | "collection" | "unknown";

const tag = (bytes: Uint8Array): string => String.fromCharCode(bytes[0]!, bytes[1]!, bytes[2]!, bytes[3]!);

/** The format the first four bytes name. */
export function sniffFontFormat(bytes: Uint8Array): FontFormat {
  if (bytes.length < 4) return "unknown";
  const t = tag(bytes);
  if (t === "\0\x01\0\0" || t === "true") return "truetype";
  if (t === "OTTO") return "opentype";
  if (t === "wOFF") return "woff";
  if (t === "wOF2") return "woff2";
  if (t === "ttcf") return "collection";
  return "unknown";
}

export const isWoff2 = (bytes: Uint8Array): boolean => bytes.length >= 4 && tag(bytes) === "wOF2";
