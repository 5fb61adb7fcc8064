/** The words cut to at most `max` characters, never inside a surrogate pair. */
export function cutWords(words: string, max: number): string {
  if (words.length <= max) return words;
  const code = words.charCodeAt(max - 1);
  return words.slice(0, code >= 0xd800 && code <= 0xdbff ? max - 1 : max);
}
