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

const DIRECT_LENGTH = /\/Length\s+(\d+)(?!\s+\d+\s+R)/;
const ascii = (word: string) => Uint8Array.from(word, (c) => c.charCodeAt(0));
const STREAM_WORD = ascii("stream");
const ENDSTREAM_WORD = ascii("endstream");

/** Where `word` next starts in `bytes` at or after `from`, or -1. */
function indexOfWord(bytes: Uint8Array, word: Uint8Array, from: number): number {
  for (let at = bytes.indexOf(word[0], from); at >= 0; at = bytes.indexOf(word[0], at + 1)) {
    if (at + word.length > bytes.length) return -1;
    let k = 1;
    while (k < word.length && bytes[at + k] === word[k]) k++;
    if (k === word.length) return at;
  }
  return -1;
}

/** A PDF file read for its streams: each stream's dictionary and data, and the file's text around the data. */
export interface ScannedPdf {
  /** Every stream object's dictionary and data, in file order. */
  readonly streams: readonly PdfStream[];
  /** The file as text, one character per byte, without the streams' data: a large picture is never made a string. */
  readonly text: string;
}

/** Finds the file's streams by their keywords. */
export function scanPdf(bytes: Uint8Array): ScannedPdf {
  const streams: PdfStream[] = [];
  const parts: string[] = [];
  // The text since the last stream's data, converted as far as `convertedTo`.
  let pending = "";
  let convertedTo = 0;
  for (let at = indexOfWord(bytes, STREAM_WORD, 0); at >= 0; at = indexOfWord(bytes, STREAM_WORD, at + 1)) {
    const eol = bytes[at + 6] === 13 && bytes[at + 7] === 10 ? 2 : bytes[at + 6] === 10 ? 1 : 0;
    // "endstream", or the word without its line end, is not a stream's start
    if (eol === 0 || (at >= 3 && bytes[at - 3] === 101 && bytes[at - 2] === 110 && bytes[at - 1] === 100)) continue;
    pending += byteText(bytes.subarray(convertedTo, at));
    convertedTo = at;
    const obj = pending.lastIndexOf(" obj");
    if (obj < 0) continue;
    const dict = pending.slice(obj + 4);
    if (!dict.includes("<<")) continue;
    const start = at + 6 + eol;
    let end = -1;
    const length = DIRECT_LENGTH.exec(dict);
    if (length) {
      const after = start + Number(length[1]);
      if (after <= bytes.length && /^\s*endstream/.test(byteText(bytes.subarray(after, after + 64)))) end = after;
    }
    if (end < 0) {
      const next = indexOfWord(bytes, ENDSTREAM_WORD, start);
      if (next < 0) continue;
      end = next;
      if (bytes[end - 1] === 10) end--;
      if (bytes[end - 1] === 13) end--;
      end = Math.max(start, end);
    }
    streams.push({ dict, data: bytes.subarray(start, end) });
    parts.push(pending, byteText(bytes.subarray(at, start)));
    pending = "";
    convertedTo = end;
    at = end - 1;
  }
  parts.push(pending, byteText(bytes.subarray(convertedTo)));
  return { streams, text: parts.join("") };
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
