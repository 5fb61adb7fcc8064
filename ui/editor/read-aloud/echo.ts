/** How long after a phrase ends the microphone may still hear it. */
export const ECHO_WINDOW_MS = 1200;

/** Lower-cased words: every run of characters other than letters, digits, apostrophes and spaces is a space. */
export function echoWords(text: string): string[] {
  const cleaned = text
    .toLowerCase()
    .replace(/[^\p{L}\p{N}' ]+/gu, " ")
    .trim();
  return cleaned === "" ? [] : cleaned.split(/\s+/);
}

/** Whether the heard words occur, whole and in order, as a run inside the spoken words. An empty heard text never does. */
export function heardInSpoken(heard: string, spoken: string): boolean {
  const words = echoWords(heard);
  if (words.length === 0) return false;
  return ` ${echoWords(spoken).join(" ")} `.includes(` ${words.join(" ")} `);
}
