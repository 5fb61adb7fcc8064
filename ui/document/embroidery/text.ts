// Text helpers the embroidery and chart-file readers share.

/** Code points of the bytes 0x80..0x9F; the five bytes the code page leaves unassigned keep their own value. */
const CP1252_HIGH = [
  0x20ac, 0x81, 0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021, 0x02c6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8d, 0x017d,
  0x8f, 0x90, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022, 0x2013, 0x2014, 0x02dc, 0x2122, 0x0161, 0x203a, 0x0153, 0x9d,
  0x017e, 0x0178,
];

export function windows1252Char(byte: number): string {
  return String.fromCharCode(byte >= 0x80 && byte < 0xa0 ? CP1252_HIGH[byte - 0x80] : byte);
}

/** Longest text decoded at once: a field can be no longer than the largest file read. */
const MAX_DECODE = 33_554_432;

/**
 * `length` bytes from `offset` decoded as Windows-1252; a position past the
 * end counts as a zero byte. A length that is not a whole number up to
 * 32 MiB is refused, so a stated length cannot make unbounded text.
 */
export function decodeWindows1252(bytes: Uint8Array, offset: number, length: number): string {
  if (!Number.isSafeInteger(offset) || !Number.isSafeInteger(length) || length < 0 || length > MAX_DECODE) {
    throw new RangeError(`Cannot decode ${length} bytes at offset ${offset}.`);
  }
  const parts: string[] = [];
  for (let i = 0; i < length; i++) {
    const at = offset + i;
    parts.push(windows1252Char(at >= 0 && at < bytes.length ? bytes[at] : 0));
  }
  return parts.join("");
}

/**
 * A text field as stored by a machine format: cut at the first NUL, without
 * control characters (C0, DEL and C1) and without trailing white space.
 * Leading white space stays: some writers indent on purpose.
 */
export function cleanFieldText(text: string): string {
  const nul = text.indexOf("\0");
  const cut = nul >= 0 ? text.slice(0, nul) : text;
  return cut.replace(/[\u0000-\u001f\u007f-\u009f]/g, "").trimEnd();
}
