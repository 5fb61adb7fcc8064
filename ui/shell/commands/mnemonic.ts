export interface ParsedLabel {
  readonly text: string;
  /** Index of the mnemonic letter in `text`, −1 when none. */
  readonly index: number;
  /** The mnemonic letter in lower case, "" when none. */
  readonly letter: string;
}

/**
 * Reads a label's "&" marker: the first one marks the next character, later
 * single ones are dropped, "&&" is a literal "&" and a trailing "&" is dropped.
 */
export function parseMnemonic(label: string): ParsedLabel {
  let text = "";
  let index = -1;
  for (let i = 0; i < label.length; i++) {
    const c = label[i];
    if (c !== "&") {
      text += c;
      continue;
    }
    const next = label[i + 1];
    if (next === "&") {
      text += "&";
      i++;
    } else if (next !== undefined && index < 0) {
      index = text.length;
    }
  }
  return { text, index, letter: index >= 0 ? text[index].toLowerCase() : "" };
}

export const stripMnemonic = (label: string): string => parseMnemonic(label).text;
