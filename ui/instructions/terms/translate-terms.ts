import { CROCHET_KINDS, selectTerms, type TermsLabel } from "./stitch-terms";

const escape = (text: string) => text.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");

interface Translation {
  readonly pattern: RegExp;
  readonly targets: ReadonlyMap<string, string>;
}

const cache = new Map<string, Translation>();

function translation(from: TermsLabel, to: TermsLabel): Translation {
  const cacheKey = `${from}>${to}`;
  let found = cache.get(cacheKey);
  if (found) return found;
  const source = selectTerms(from);
  const target = selectTerms(to);
  const targets = new Map<string, string>();
  for (const kind of CROCHET_KINDS) {
    targets.set(source.abbr[kind].toLowerCase(), target.abbr[kind]);
    targets.set(source.name[kind].toLowerCase(), target.name[kind]);
  }
  targets.set(source.yarnOver.toLowerCase(), target.yarnOver);
  targets.set(source.yarnOverAbbr.toLowerCase(), target.yarnOverAbbr);
  const keys = [...targets.keys()].sort((a, b) => b.length - a.length);
  const alternatives = keys.map((key) => key.split(" ").map(escape).join("\\s+"));
  const pattern = new RegExp(`(?<![A-Za-z])(?:${alternatives.join("|")})(?![A-Za-z])`, "gi");
  found = { pattern, targets };
  cache.set(cacheKey, found);
  return found;
}

/** The target word written in the case the matched word was written in. */
function inCaseOf(match: string, target: string): string {
  const letters = match.replace(/[^A-Za-z]/g, "");
  if (letters.length > 1 && match === match.toUpperCase()) return target.toUpperCase();
  if (/^[A-Z]/.test(match)) return target.charAt(0).toUpperCase() + target.slice(1);
  return target;
}

/**
 * Rewrites crochet stitch words of free text from one convention to the
 * other in a single pass, so a US "dc" becomes "tr" and never "dtr". A
 * word matches only as a whole (not inside a longer word), but a digit may
 * follow it: "Sc2tog" becomes "Dc2tog".
 */
export function translateTerms(text: string, from: TermsLabel, to: TermsLabel): string {
  if (selectTerms(from) === selectTerms(to)) return text;
  const { pattern, targets } = translation(selectTerms(from).terms, selectTerms(to).terms);
  return text.replace(pattern, (match) => inCaseOf(match, targets.get(match.toLowerCase().replace(/\s+/g, " "))!));
}
