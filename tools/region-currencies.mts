// Writes the table of each region's one current currency (ui/yarn/cost/
// region-currencies.ts) from the Unicode CLDR's currency data in the npm
// package cldr-core: a currency in use (no end date) that is legal tender;
// a region with none, or with two in use side by side, is left out, so the
// program asks instead of guessing. Run again after updating the package;
// the output is the same for the same input.
//   cd ui && npx tsx ../tools/region-currencies.mts
import { readFileSync, writeFileSync } from "node:fs";
import { join, resolve } from "node:path";

const UI = resolve(import.meta.dirname, "../ui");
const PACKAGE = join(UI, "node_modules/cldr-core");
const OUT = join(UI, "yarn/cost/region-currencies.ts");

type Spans = Readonly<Record<string, { readonly _to?: string; readonly _tender?: string }>>;

/** Each region's one current legal tender, by region code, in code order. */
function regionCurrencies(data: { supplemental: { currencyData: { region: Record<string, Spans[]> } } }) {
  const table: Record<string, string> = {};
  for (const [region, spans] of Object.entries(data.supplemental.currencyData.region).sort(([a], [b]) =>
    a < b ? -1 : a > b ? 1 : 0,
  )) {
    const current = spans.flatMap((span) =>
      Object.entries(span)
        .filter(([, info]) => info._to === undefined && info._tender !== "false")
        .map(([code]) => code),
    );
    if (current.length === 1) table[region] = current[0];
  }
  return table;
}

{
  const { version } = JSON.parse(readFileSync(join(PACKAGE, "package.json"), "utf8")) as { version: string };
  const table = regionCurrencies(JSON.parse(readFileSync(join(PACKAGE, "supplemental/currencyData.json"), "utf8")));
  const rows = Object.entries(table).map(([region, code]) => `  ${region}: "${code}",`);
  writeFileSync(
    OUT,
    [
      `// Written by tools/region-currencies.mts from the Unicode CLDR's currency data`,
      `// (npm package cldr-core ${version}; licence in legal/licenses/cldr-Unicode-3.0.txt):`,
      `// each region's one current legal tender. Do not edit by hand.`,
      ``,
      `export const REGION_CURRENCY: Readonly<Record<string, string>> = {`,
      ...rows,
      `};`,
      ``,
    ].join("\n"),
  );
  console.log(`${rows.length} regions written to ${OUT}`);
}
