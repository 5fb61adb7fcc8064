import type { PrintTranslate } from "./wording";

/** The index of the brace that closes the one at `open`, or -1. */
function closing(text: string, open: number): number {
  let depth = 0;
  for (let i = open; i < text.length; i++) {
    if (text[i] === "{") depth++;
    else if (text[i] === "}" && --depth === 0) return i;
  }
  return -1;
}

function numberFormat(locale: string): Intl.NumberFormat {
  try {
    return new Intl.NumberFormat(locale);
  } catch {
    return new Intl.NumberFormat("en-US");
  }
}

function pluralRules(locale: string): Intl.PluralRules {
  try {
    return new Intl.PluralRules(locale);
  } catch {
    return new Intl.PluralRules("en-US");
  }
}

/**
 * A translator over one table of print texts in a locale: `{name}`
 * placeholders and the one/other plural forms the print texts use, "#"
 * standing for the count; numbers in the locale's format. A key the table
 * lacks answers the key itself; a missing value leaves its placeholder.
 */
export function printMessages(table: Readonly<Record<string, string>>, locale: string): PrintTranslate {
  const numbers = numberFormat(locale);
  const plurals = pluralRules(locale);
  const fill = (message: string, values: Readonly<Record<string, string | number>>): string => {
    let out = "";
    let i = 0;
    while (i < message.length) {
      const open = message.indexOf("{", i);
      const end = open < 0 ? -1 : closing(message, open);
      if (end < 0) return out + message.slice(i);
      out += message.slice(i, open);
      const inside = message.slice(open + 1, end);
      const plural = /^(\w+), plural, one \{(.*)\} other \{(.*)\}$/.exec(inside);
      if (plural) {
        const count = Number(values[plural[1]]);
        out += fill(plurals.select(count) === "one" ? plural[2] : plural[3], values).replaceAll(
          "#",
          numbers.format(count),
        );
      } else {
        const value = values[inside];
        out += value === undefined ? `{${inside}}` : typeof value === "number" ? numbers.format(value) : value;
      }
      i = end + 1;
    }
    return out;
  };
  return (key, values = {}) => (Object.prototype.hasOwnProperty.call(table, key) ? fill(table[key], values) : key);
}
