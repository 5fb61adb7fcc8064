import { STITCH_KINDS, type StitchVocabulary } from "./stitch-terms";

/** One abbreviation and what it means. */
export interface AbbreviationEntry {
  readonly abbr: string;
  readonly meaning: string;
  /** The abbreviation may follow a digit and still count ("5blk", "K5"). */
  readonly afterDigit?: boolean;
}

/** The general abbreviations of English written instructions. */
export const GENERAL_ABBREVIATIONS: Readonly<Record<string, string>> = {
  RS: "right side",
  WS: "wrong side",
  inc: "increase",
  dec: "decrease",
  "inc/dec": "increase at the start, decrease at the end",
  "dec/inc": "decrease at the start, increase at the end",
  Rnd: "round",
  st: "stitch",
  sts: "stitches",
  blk: "block",
  blks: "blocks",
  sp: "space",
  sps: "spaces",
  C2C: "corner to corner",
  sk: "skip",
  tog: "together",
  rep: "repeat",
  beg: "beginning",
  CO: "cast on",
  BO: "bind off",
  k2tog: "knit 2 together",
  p2tog: "purl 2 together",
  ssk: "slip, slip, knit",
};

/** The stitch abbreviations of a vocabulary that differ from their names. */
export function termsAbbreviations(terms: StitchVocabulary): AbbreviationEntry[] {
  const entries: AbbreviationEntry[] = [];
  for (const kind of STITCH_KINDS) {
    const abbr = terms.abbr[kind];
    const name = terms.name[kind];
    if (!abbr || !name || abbr.toLowerCase() === name.toLowerCase()) continue;
    entries.push(
      kind === "knit" || kind === "purl" ? { abbr, meaning: name, afterDigit: true } : { abbr, meaning: name },
    );
  }
  if (terms.yarnOverAbbr && terms.yarnOverAbbr !== terms.yarnOver) {
    entries.push({ abbr: terms.yarnOverAbbr, meaning: terms.yarnOver });
  }
  return entries;
}

const escape = (text: string) => text.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");

function occurrences(entry: AbbreviationEntry): RegExp {
  const body = entry.abbr.split(/\s+/).map(escape).join("\\s+");
  const before = entry.afterDigit ? "(?<![\\p{L}\\p{M}_])" : "(?<![\\p{L}\\p{M}\\p{N}_])";
  const after = /[\p{L}\p{N}]$/u.test(entry.abbr) ? "(?![\\p{L}\\p{M}_'’])" : "";
  return new RegExp(before + body + after, "gu");
}

/**
 * The entries whose abbreviation occurs in the text, sorted by the locale's
 * collation. Longer abbreviations are looked for first and blanked out, so
 * "st" does not count where the text only says "sts".
 */
export function buildAbbreviationGlossary(
  text: string,
  entries: readonly AbbreviationEntry[],
  locale: string,
): AbbreviationEntry[] {
  const unique = new Map<string, AbbreviationEntry>();
  for (const entry of entries) {
    const abbr = entry.abbr.trim();
    if (!abbr || !entry.meaning || unique.has(abbr)) continue;
    unique.set(abbr, { ...entry, abbr });
  }
  const candidates = [...unique.values()].sort((a, b) => b.abbr.length - a.abbr.length);
  const found: AbbreviationEntry[] = [];
  let rest = text;
  for (const entry of candidates) {
    const pattern = occurrences(entry);
    if (!pattern.test(rest)) continue;
    found.push(entry);
    rest = rest.replace(pattern, (match) => " ".repeat(match.length));
  }
  const collator = new Intl.Collator(locale, { sensitivity: "base", numeric: true });
  return found.sort((a, b) => collator.compare(a.abbr, b.abbr) || (a.abbr < b.abbr ? -1 : a.abbr > b.abbr ? 1 : 0));
}
