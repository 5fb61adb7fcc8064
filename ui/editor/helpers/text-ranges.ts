/** A range of UTF-16 indexes into a text, `start` ≤ `end`. */
export interface TextRange {
  readonly start: number;
  readonly end: number;
}

const clamp = (index: number, length: number) => Math.min(Math.max(0, Math.round(index) || 0), length);

/** The line holding the index (clamped to the text): after the previous line break up to the next. */
export function lineRange(text: string, index: number): TextRange {
  const at = clamp(index, text.length);
  const start = at === 0 ? 0 : text.lastIndexOf("\n", at - 1) + 1;
  const next = text.indexOf("\n", at);
  return { start, end: next < 0 ? text.length : next };
}

/** The platform's word breaker, when it has one. */
export const platformWordSegmenter: Intl.Segmenter | null =
  typeof Intl.Segmenter === "function" ? new Intl.Segmenter(undefined, { granularity: "word" }) : null;

/**
 * The word a double click at the index selects. An empty text gives 0..0
 * and a blank line the caret itself. The platform's word breaker decides
 * what a word is; a click just after a word (on the blank or mark that ends
 * it) takes the word. Without a breaker, letters, digits, "_" and
 * apostrophes make words, and any other run of one repeated character
 * (several spaces, "---") is selected as one.
 */
export function wordRange(
  text: string,
  index: number,
  segmenter: Intl.Segmenter | null = platformWordSegmenter,
): TextRange {
  if (text === "") return { start: 0, end: 0 };
  const at = clamp(index, text.length);
  const line = lineRange(text, at);
  const lineText = text.slice(line.start, line.end);
  if (lineText.trim() === "") return { start: at, end: at };
  const inLine = segmenter ? segmentAt(lineText, at - line.start, segmenter) : runAt(lineText, at - line.start);
  return { start: line.start + inLine.start, end: line.start + inLine.end };
}

function segmentAt(line: string, pos: number, segmenter: Intl.Segmenter): TextRange {
  const segments = [...segmenter.segment(line)];
  let i = segments.findIndex((s) => pos >= s.index && pos < s.index + s.segment.length);
  if (i < 0) i = segments.length - 1;
  if (pos === segments[i].index && !segments[i].isWordLike && segments[i - 1]?.isWordLike) i -= 1;
  const { index, segment } = segments[i];
  return { start: index, end: index + segment.length };
}

const WORD_CHAR = /^[\p{L}\p{N}_'\u2019]$/u;

function runAt(line: string, pos: number): TextRange {
  // Whole code points, so a letter outside the basic plane counts as one character.
  const chars = [...line];
  const offsets = [0];
  for (const char of chars) offsets.push(offsets[offsets.length - 1] + char.length);
  let k = offsets.findIndex((offset) => offset >= pos);
  if (offsets[k] > pos) k -= 1;
  const isWord = (c: string) => WORD_CHAR.test(c);
  if (k === chars.length || (!isWord(chars[k]) && k > 0 && isWord(chars[k - 1]))) k -= 1;
  const same = isWord(chars[k]) ? isWord : (c: string) => c === chars[k];
  let first = k;
  let last = k;
  while (first > 0 && same(chars[first - 1])) first -= 1;
  while (last + 1 < chars.length && same(chars[last + 1])) last += 1;
  return { start: offsets[first], end: offsets[last + 1] };
}
