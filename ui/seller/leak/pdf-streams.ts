// The parts of a PDF file the mark reader looks at, found in its bytes
// without parsing the file's structure: a copy rebuilt by another program,
// cut short or damaged still gives up what it holds.

/**
 * The bytes as text, one character per byte, built in slices so no call
 * takes too many arguments. `apply` hands the typed array over as it is:
 * spreading it walks an iterator and is many times slower on large files.
 */
export function byteText(bytes: Uint8Array): string {
  const parts: string[] = [];
  for (let i = 0; i < bytes.length; i += 8_192)
    parts.push(
      String.fromCharCode.apply(null, bytes.subarray(i, Math.min(bytes.length, i + 8_192)) as unknown as number[]),
    );
  return parts.join("");
}

export interface PdfStream {
  /** The object's dictionary text, from after "obj" up to "stream". */
  readonly dict: string;
  readonly data: Uint8Array;
}

const STREAM = /stream(?:\r\n|\n)/g;
const DIRECT_LENGTH = /\/Length\s+(\d+)(?!\s+\d+\s+R)/;

/** Every stream object's dictionary and data, in file order. */
export function findPdfStreams(bytes: Uint8Array, text: string): PdfStream[] {
  const streams: PdfStream[] = [];
  STREAM.lastIndex = 0;
  for (let match = STREAM.exec(text); match; match = STREAM.exec(text)) {
    const at = match.index;
    const start = at + match[0].length;
    if (text.startsWith("end", at - 3)) continue;
    const obj = text.lastIndexOf(" obj", at);
    if (obj < 0) continue;
    const dict = text.slice(obj + 4, at);
    if (!dict.includes("<<")) continue;
    let end = -1;
    const length = DIRECT_LENGTH.exec(dict);
    if (length) {
      const after = start + Number(length[1]);
      if (after <= bytes.length && /^\s*endstream/.test(text.slice(after, after + 64))) end = after;
    }
    if (end < 0) {
      const next = text.indexOf("endstream", start);
      if (next < 0) continue;
      end = next;
      if (text[end - 1] === "\n") end--;
      if (text[end - 1] === "\r") end--;
      end = Math.max(start, end);
    }
    streams.push({ dict, data: bytes.subarray(start, end) });
    STREAM.lastIndex = end;
  }
  return streams;
}

/** Inflates zlib data; what came out before an error is kept, and no output at all is nothing. */
export type Inflater = (data: Uint8Array) => Promise<Uint8Array | undefined>;

/** Stops a stream that would inflate past its limit, keeping what came out before. */
export interface InflateLimits {
  /** At most this many bytes out of one stream. */
  readonly perStream: number;
  /** Shared by every stream of one file: bytes still allowed; lowered as streams inflate. */
  readonly budget: { left: number };
}

/** The web view's decompression stream, or nothing where it has none. */
export function makeInflater(limits?: InflateLimits): Inflater | undefined {
  if (typeof DecompressionStream === "undefined") return undefined;
  return async (data) => {
    const chunks: Uint8Array[] = [];
    let total = 0;
    const cap = Math.max(0, Math.min(limits?.perStream ?? Infinity, limits?.budget.left ?? Infinity));
    const stream = new Blob([data as BlobPart]).stream().pipeThrough(new DecompressionStream("deflate"));
    const reader = stream.getReader();
    try {
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        const room = cap - total;
        const chunk = value.length > room ? value.subarray(0, Math.max(0, room)) : value;
        chunks.push(chunk);
        total += chunk.length;
        if (total >= cap) break;
      }
    } catch {
      // A stream cut short or damaged: keep what came out before.
    } finally {
      reader.cancel().catch(() => undefined);
    }
    if (limits) limits.budget.left -= total;
    if (total === 0) return undefined;
    const out = new Uint8Array(total);
    let at = 0;
    for (const c of chunks) {
      out.set(c, at);
      at += c.length;
    }
    return out;
  };
}

const ESCAPES: Record<string, string> = { n: "\n", r: "\r", t: "\t", b: "\b", f: "\f", "(": "(", ")": ")", "\\": "\\" };

/** The text of a PDF literal string "(…)" or hexadecimal string "<…>"; UTF-16BE when it starts with FE FF. */
export function decodePdfString(source: string): string {
  const bytes: number[] = [];
  if (source.startsWith("<")) {
    const digits = source.slice(1, source.endsWith(">") ? -1 : undefined).replace(/[^0-9a-fA-F]/g, "");
    for (let i = 0; i < digits.length; i += 2) bytes.push(parseInt(digits[i] + (digits[i + 1] ?? "0"), 16));
  } else {
    const body = source.slice(1, source.endsWith(")") ? -1 : undefined);
    for (let i = 0; i < body.length; i++) {
      const c = body[i];
      if (c !== "\\") {
        bytes.push(body.charCodeAt(i) & 0xff);
        continue;
      }
      const next = body[++i];
      if (next === undefined) break;
      if (next in ESCAPES) bytes.push(ESCAPES[next].charCodeAt(0));
      else if (/[0-7]/.test(next)) {
        let octal = next;
        while (octal.length < 3 && /[0-7]/.test(body[i + 1] ?? "")) octal += body[++i];
        bytes.push(parseInt(octal, 8) & 0xff);
      } else if (next === "\r") {
        if (body[i + 1] === "\n") i++;
      } else if (next !== "\n") bytes.push(body.charCodeAt(i) & 0xff);
    }
  }
  if (bytes[0] === 0xfe && bytes[1] === 0xff) {
    let text = "";
    for (let i = 2; i + 1 < bytes.length; i += 2) text += String.fromCharCode((bytes[i] << 8) | bytes[i + 1]);
    return text;
  }
  return String.fromCharCode(...bytes);
}
