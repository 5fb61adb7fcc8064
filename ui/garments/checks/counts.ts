// What a case drafts to, kept small enough to compare between runtimes and
// with the golden record: the digest of the whole chart set (every piece with
// its chart and record, the recipe and the yarn estimate) and, to find where
// two drafts part, a digest of each of those parts with each piece's stitch
// count per row.
import { draftGarmentAsWorn, type GarmentChartSet } from "../draft";
import { DraftError, type GarmentInput } from "../framework";
import type { SameCountsCase } from "./cases";
import { canonicalJson, sha256Hex } from "./canonical";

export interface PartCounts {
  /** SHA-256 of the part's canonical JSON. */
  readonly digest: string;
  /** A piece's stitch count per row from the first worked row, runs written as "count*rows". */
  readonly rowCounts?: string;
}

export interface DraftedCounts {
  readonly input: GarmentInput;
  /** SHA-256 of the chart set's canonical JSON. */
  readonly digest: string;
  /** By piece id in chart order, then "recipe" and "estimate". */
  readonly parts: Readonly<Record<string, PartCounts>>;
}

/** A case the engine refuses to draft, by the code of its error. */
export interface RefusedCounts {
  readonly input: GarmentInput;
  readonly refused: string;
}

export type CaseCounts = DraftedCounts | RefusedCounts;

/** By engine id, then by case name. */
export type SameCountsRecord = Readonly<Record<string, Readonly<Record<string, CaseCounts>>>>;

/** A stitch count per row as runs: [68, 68, 70] is "68*2 70". */
export function rowCountsText(counts: readonly number[]): string {
  const runs: string[] = [];
  for (let i = 0; i < counts.length; ) {
    let end = i + 1;
    while (end < counts.length && counts[end] === counts[i]) end++;
    runs.push(end - i > 1 ? `${counts[i]}*${end - i}` : `${counts[i]}`);
    i = end;
  }
  return runs.join(" ");
}

export function rowCountsOf(text: string): number[] {
  if (text === "") return [];
  return text.split(" ").flatMap((run) => {
    const [count, times = "1"] = run.split("*");
    return Array<number>(Number(times)).fill(Number(count));
  });
}

/** The digests of a chart set and of its parts. */
export async function chartSetCounts(set: GarmentChartSet): Promise<Omit<DraftedCounts, "input">> {
  const charts = set.patterns.pieces.flatMap(({ piece, pattern, bust }) => [
    { piece, pattern },
    ...(bust ? [{ piece: bust.piece, pattern: bust.pattern }] : []),
  ]);
  const texts = charts.map((chart) => canonicalJson(chart));
  const recipe = canonicalJson(set.patterns.assembly);
  const estimate = canonicalJson(set.yarn);
  const parts: Record<string, PartCounts> = {};
  for (const [i, { piece }] of charts.entries()) {
    if (Object.hasOwn(parts, piece.id)) throw new Error(`Two pieces are named ${piece.id}`);
    parts[piece.id] = { digest: await sha256Hex(texts[i]), rowCounts: rowCountsText(piece.rowCounts) };
  }
  parts.recipe = { digest: await sha256Hex(recipe) };
  parts.estimate = { digest: await sha256Hex(estimate) };
  // The canonical JSON of { charts, estimate, recipe }, put together from the parts' texts.
  const whole = `{"charts":[${texts.join(",")}],"estimate":${estimate},"recipe":${recipe}}`;
  return { digest: await sha256Hex(whole), parts };
}

/** A case drafted as worn with export metadata, at a fixed time and with the piece ids as chart ids. */
export async function caseCounts({ engine, input }: SameCountsCase): Promise<CaseCounts> {
  let set: GarmentChartSet;
  try {
    set = draftGarmentAsWorn(engine, input, {}, { exportMetadata: true, now: new Date(0), idFor: (id) => id });
  } catch (error) {
    if (error instanceof DraftError) return { input, refused: error.code };
    throw error;
  }
  return { input, ...(await chartSetCounts(set)) };
}

/** Every case drafted, by engine and case name. */
export async function sameCountsRecord(cases: readonly SameCountsCase[]): Promise<SameCountsRecord> {
  const record: Record<string, Record<string, CaseCounts>> = {};
  for (const found of cases) (record[found.engine.id] ??= {})[found.name] = await caseCounts(found);
  return record;
}

const keysOf = (a: object | undefined, b: object | undefined) => [
  ...new Set([...Object.keys(a ?? {}), ...Object.keys(b ?? {})]),
];

/** Where a drafted part first parts from the golden one, or nothing when they agree. */
function partMismatch(name: string, golden: PartCounts | undefined, here: PartCounts | undefined): string | undefined {
  if (golden?.digest === here?.digest) return undefined;
  if (!golden) return `${name} is not in the golden record`;
  if (!here) return `${name} is not drafted here`;
  if (golden.rowCounts === undefined || here.rowCounts === undefined) return `${name} differs`;
  const [was, is] = [rowCountsOf(golden.rowCounts), rowCountsOf(here.rowCounts)];
  const stitches = (count: number | undefined) => (count === undefined ? "no row" : `${count} stitches`);
  for (let row = 0; row < Math.max(was.length, is.length); row++) {
    if (was[row] !== is[row]) return `${name}, row ${row + 1}: ${stitches(is[row])}, golden ${stitches(was[row])}`;
  }
  return `${name}: every row has its golden stitch count, but the chart or its record differs`;
}

function caseMismatch(golden: CaseCounts | undefined, here: CaseCounts | undefined): string | undefined {
  if (!golden) return "not in the golden record";
  if (!here) return "not drafted here";
  const [was, is] = [canonicalJson(golden.input), canonicalJson(here.input)];
  if (was !== is) return `drafted from ${is}, golden from ${was}`;
  if ("refused" in golden || "refused" in here) {
    const outcome = (counts: CaseCounts) => ("refused" in counts ? `refused with ${counts.refused}` : "drafted");
    return outcome(golden) === outcome(here) ? undefined : `${outcome(here)}, golden ${outcome(golden)}`;
  }
  for (const part of keysOf(golden.parts, here.parts)) {
    const found = partMismatch(part, golden.parts[part], here.parts[part]);
    if (found) return found;
  }
  return golden.digest === here.digest ? undefined : "the pieces come in another order";
}

/**
 * Every case drafted here that does not match the golden record, one line each naming the engine, the
 * case and the first part (and row of a piece) that differs.
 */
export function sameCountsMismatches(golden: SameCountsRecord, here: SameCountsRecord): string[] {
  return keysOf(golden, here).flatMap((engine) =>
    keysOf(golden[engine], here[engine]).flatMap((name) => {
      const found = caseMismatch(golden[engine]?.[name], here[engine]?.[name]);
      return found ? [`${engine}, ${name}: ${found}`] : [];
    }),
  );
}

/** The record as the golden file keeps it: a case a line, and a drafted case's parts a line each. */
export function sameCountsText(record: SameCountsRecord): string {
  const caseText = (name: string, counts: CaseCounts) => {
    if ("refused" in counts) return `    ${JSON.stringify(name)}: ${JSON.stringify(counts)}`;
    const head = `{"input":${JSON.stringify(counts.input)},"digest":${JSON.stringify(counts.digest)},"parts":{`;
    const parts = Object.entries(counts.parts).map(
      ([part, found]) => `      ${JSON.stringify(part)}: ${JSON.stringify(found)}`,
    );
    return `    ${JSON.stringify(name)}: ${head}\n${parts.join(",\n")}\n    }}`;
  };
  const engines = Object.entries(record).map(([engine, cases]) => {
    const lines = Object.entries(cases).map(([name, counts]) => caseText(name, counts));
    return `  ${JSON.stringify(engine)}: {\n${lines.join(",\n")}\n  }`;
  });
  return `{\n${engines.join(",\n")}\n}\n`;
}
