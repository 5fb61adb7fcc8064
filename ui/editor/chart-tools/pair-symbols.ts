/**
 * Two new chart symbols for a pair of colours that are hard to tell apart:
 * symbols that no other colour uses nor looks like, of different families
 * and as different in weight as can be, the denser one on the darker colour,
 * so the pair reads apart on paper whatever the colours do.
 */
import { lightnessOf, type PaletteEntry } from "../../document";
import { CHART_SYMBOLS, confusableSymbolPairs, type ChartSymbol } from "../../render";

/** The symbols tried first: the start of the table, the plainest shapes. */
const FIRST_TRIED = 30;

const CONFUSABLE = new Set(confusableSymbolPairs.flatMap(([x, y]) => [`${x}|${y}`, `${y}|${x}`]));
const confusable = (x: string, y: string) => CONFUSABLE.has(`${x}|${y}`);

/** The two symbols of different families, not alike, whose densities differ most; the first such pair on ties. */
function mostDifferent(symbols: readonly ChartSymbol[]): [ChartSymbol, ChartSymbol] | null {
  let best: [ChartSymbol, ChartSymbol] | null = null;
  let gap = -1;
  for (let i = 0; i < symbols.length; i++) {
    for (let j = i + 1; j < symbols.length; j++) {
      const [s, u] = [symbols[i]!, symbols[j]!];
      if (s.family === u.family || confusable(s.id, u.id)) continue;
      const d = Math.abs(s.density - u.density);
      if (d > gap) [best, gap] = [[s, u], d];
    }
  }
  return best;
}

/** New symbol ids for colours a and b, or null when either is not in the palette or no two free symbols differ enough. */
export function pickPairSymbols(
  palette: readonly PaletteEntry[],
  a: number,
  b: number,
): { readonly a: string; readonly b: string } | null {
  const entryA = palette.find((e) => e.key === a);
  const entryB = palette.find((e) => e.key === b);
  if (!entryA || !entryB) return null;
  const taken = palette.filter((e) => e.key !== a && e.key !== b && e.symbolId).map((e) => e.symbolId);
  const free = CHART_SYMBOLS.filter((s) => !taken.some((t) => t === s.id || confusable(t, s.id)));
  const pair = mostDifferent(free.filter((s) => CHART_SYMBOLS.indexOf(s) < FIRST_TRIED)) ?? mostDifferent(free);
  if (!pair) return null;
  const [denser, lighter] = pair[0].density >= pair[1].density ? pair : [pair[1], pair[0]];
  return lightnessOf(entryA.rgb) <= lightnessOf(entryB.rgb)
    ? { a: denser.id, b: lighter.id }
    : { a: lighter.id, b: denser.id };
}
