// Names for files the user is offered: made only of safe parts and within
// the lengths every file system takes.
const UNSAFE = /[\\/:*?"<>|\u0000-\u001f\u007f-\u009f]/g;
const RESERVED = /^(con|prn|aux|nul|com[1-9]|lpt[1-9])$/i;
const encoder = new TextEncoder();

/** A name part no file system refuses: separators, wildcards and control characters become spaces; device names get "_". */
export function safeFileNamePart(text: string): string {
  const safe = text
    .replace(UNSAFE, " ")
    .replace(/\s+/g, " ")
    .trim()
    .replace(/^[. ]+|[. ]+$/g, "");
  return RESERVED.test(safe) ? `${safe}_` : safe;
}

/** The leading code points of the text that fit in `maxBytes` of UTF-8, without dots or spaces left at the end. */
export function cutFileName(text: string, maxBytes: number): string {
  let bytes = 0;
  let out = "";
  for (const point of text) {
    bytes += encoder.encode(point).length;
    if (bytes > maxBytes) break;
    out += point;
  }
  return out.replace(/[. ]+$/, "");
}
