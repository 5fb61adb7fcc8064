// The combined-text benchmark, run through bench/print-sizes: the written
// rows of both fronts of the men's varsity jacket in all nine sizes (every
// row on a line of its own, about 280 to 330 lines a size) combined into one
// text (target: under 100 ms), beside Python's difflib.SequenceMatcher
// (Debian's python3, junk heuristic off) aligning the same line signatures,
// the first size against each other size as the combination does. The real
// sizes part in many places, where difflib's longest-block-first matching
// shares fewer lines than a longest common subsequence; so before timing,
// each size combined with the first alone must share at least the lines
// difflib matches, and on a second set, nine sizes that differ only in
// their numbers and a few lines of their own, exactly the lines it matches.
// Runs alternate, ours then difflib's, difflib timed inside its own process.
// BENCH_RUNS sets the runs (default 11).
import { spawnSync } from "node:child_process";
import { draftGarmentAsWorn, mensJacketEngine } from "../../garments";
import { generateInstructions, instructionsText } from "../../instructions";
import { summary, vsYardstick } from "../../bench-support/summary";
import { SYSTEM_PYTHON } from "../testing/tools";
import { translatePrintEnglish } from "../wording/default-wording";
import { combineSizeTexts, lineTokens, sizeLines, type CombinedText, type SizeText } from "../sizes/combined-text";

const RUNS = Number(process.env.BENCH_RUNS ?? 11);

/** Both fronts of one size, written in their garment wording with every row on its own line. */
function frontsText(size: string): string {
  const pieces = draftGarmentAsWorn(mensJacketEngine, { size }).patterns.pieces;
  return pieces
    .filter(({ pattern }) => / front$/.test(pattern.meta.title))
    .map(({ pattern }) =>
      instructionsText(generateInstructions(pattern, { mode: "garment" }), undefined, { unfoldRows: true }),
    )
    .join("\n");
}

/** Every size's lines as signature numbers, one number per distinct signature. */
function signaturesOf(entries: readonly SizeText[]): number[][] {
  const ids = new Map<string, number>();
  return entries.map((entry) =>
    sizeLines(entry.text).map((line) => {
      const signature = lineTokens(line).signature;
      if (!ids.has(signature)) ids.set(signature, ids.size);
      return ids.get(signature)!;
    }),
  );
}

const DIFFLIB = `
import difflib, json, sys, time
data = json.load(sys.stdin)
sizes = data["sizes"]
def align(a, b):
    return difflib.SequenceMatcher(None, a, b, autojunk=False).get_matching_blocks()
if data["mode"] == "pairs":
    out = []
    for b in sizes[1:]:
        out.append([[m.a + k, m.b + k] for m in align(sizes[0], b) for k in range(m.size)])
    print(json.dumps(out))
else:
    start = time.perf_counter()
    for b in sizes[1:]:
        align(sizes[0], b)
    print((time.perf_counter() - start) * 1000)
`;

function difflib(mode: "pairs" | "time", signatures: readonly number[][]): string {
  const run = spawnSync(SYSTEM_PYTHON, ["-c", DIFFLIB], {
    input: JSON.stringify({ mode, sizes: signatures }),
    encoding: "utf8",
    maxBuffer: 64 << 20,
  });
  if (run.status !== 0) throw new Error(`difflib failed: ${run.stderr}`);
  return run.stdout;
}

/** The pairs of line indices (first size, other size) a combined text of two sizes prints once. */
function sharedPairs(result: CombinedText, sizes: readonly string[]): number[][] {
  const at = [0, 0];
  const pairs: number[][] = [];
  for (const block of result.blocks) {
    if (block.kind === "label") continue;
    if (block.sizes.length === 2) pairs.push([...at]);
    for (const size of block.sizes) at[sizes.indexOf(size)]++;
  }
  return pairs;
}

/**
 * Checks the first size combined with each other size against difflib's
 * matching of the same pair: the same line pairs ("same"), or, where the
 * sizes part in many places and difflib's longest-block-first matching is
 * no longest common subsequence, at least as many ("atLeast"); then times
 * the nine sizes combined against difflib's eight alignments, in turn.
 */
function bench(name: string, entries: readonly SizeText[], check: "same" | "atLeast"): void {
  const signatures = signaturesOf(entries);
  const matched = JSON.parse(difflib("pairs", signatures)) as number[][][];
  entries.slice(1).forEach((entry, k) => {
    const pair = [entries[0], entry];
    const pairs = sharedPairs(combineSizeTexts(pair, translatePrintEnglish), [pair[0].size, pair[1].size]);
    const agrees =
      check === "same" ? JSON.stringify(pairs) === JSON.stringify(matched[k]) : pairs.length >= matched[k].length;
    if (!agrees)
      throw new Error(`${name}, sizes ${entries[0].size} and ${entry.size}: the lines shared differ from difflib's`);
  });
  const combine = () => combineSizeTexts(entries, translatePrintEnglish);
  const lines = signatures.map((own) => own.length);
  const blocks = combine().blocks.length;
  const ours: number[] = [];
  const theirs: number[] = [];
  // Runs before 0 warm the JIT up and are not counted.
  for (let run = -3; run < RUNS; run++) {
    const start = performance.now();
    combine();
    const a = performance.now() - start;
    const b = Number(difflib("time", signatures));
    if (run < 0) continue;
    ours.push(a);
    theirs.push(b);
  }
  const label = `${name} (${Math.min(...lines)}-${Math.max(...lines)} lines a size, ${blocks} blocks)`;
  const median = summary(`${label} (target under 100 ms)`, "ms", ours, 2);
  const yardstick = summary(`difflib SequenceMatcher, ${name} (8 alignments)`, "ms", theirs, 2);
  vsYardstick(label, median, yardstick);
}

const sizes = mensJacketEngine.sizes.map((size) => ({ size, text: frontsText(size) }));

/**
 * Nine sizes that differ only in their numbers and a few lines of their
 * own: the smallest size's rows with every whole number raised by twice the
 * size's place, and that many marker lines spread through them.
 */
const near = sizes.map(({ size }, k) => {
  const bump = (n: string) => (/^\d+$/.test(n) ? String(Number(n) + 2 * k) : n);
  const own = sizeLines(sizes[0].text).map((line) => {
    const { parts, numbers } = lineTokens(line);
    return parts.map((part, i) => part + (i < numbers.length ? bump(numbers[i]) : "")).join("");
  });
  for (let j = 0; j < k; j++)
    own.splice(Math.round(((j + 1) * own.length) / (k + 1)), 0, `Place marker ${"ABCDEFGH"[j]} here.`);
  return { size, text: own.join("\n") };
});

bench("9 varsity jacket front sizes", sizes, "atLeast");
bench("9 sizes of numbers and a few lines apart", near, "same");
