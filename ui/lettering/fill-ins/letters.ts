// Letters of fill-in words: white space does not count.

const isSpace = (ch: string) => /\s/u.test(ch);

/** The number of characters that are not white space. */
export function countLetters(text: string): number {
  let n = 0;
  for (const ch of text) if (!isSpace(ch)) n++;
  return n;
}

/** The text up to the letter that would pass `maxLetters`; spaces are kept. Unchanged without a limit. */
export function cutToLetters(placeholder: { readonly maxLetters?: number }, text: string): string {
  const max = placeholder.maxLetters;
  if (max === undefined) return text;
  let n = 0;
  let end = 0;
  for (const ch of text) {
    if (!isSpace(ch) && ++n > max) break;
    end += ch.length;
  }
  return text.slice(0, end);
}

/** The first `count` letters of a text, with the spaces between them. */
export const firstLetters = (text: string, count: number): string => cutToLetters({ maxLetters: count }, text);
