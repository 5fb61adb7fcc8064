// The stash-matching part of bench/yarn-amounts: matchStash of 256 colours
// against a stash of 4,250 library shades (17 made lines of 250; target:
// under 30 ms, the materials panel and the photo screen match on every
// change), beside scikit-image's vectorised deltaE_ciede2000 over the same
// 1,088,000 pairs with argmin per colour (skimage_yardstick.py, a process
// of its own). Both are given the same L*a*b* values; the nearest shade of
// every colour is compared (index, and difference to 1e-6) before anything
// is timed. Ours is timed from the stash's shades, their Lab conversion
// included; the yardstick from the Lab values.
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { createInterface } from "node:readline";
import { fileURLToPath } from "node:url";
import { summary, vsYardstick } from "../../bench-support/summary";
import { rgbToLab } from "../../document";
import { createYarnLibrary, readYarnTable } from "../../document/yarn-library";
import { madeYarnTable } from "../../document/yarn-library/testing/made-table";
import { checkStashEntry, matchStash, stashShades, type MatchColor, type StashEntry } from "..";

const COLORS = 256;
const TOLERANCE = 1e-6;

export async function benchMatchStash(runs: number): Promise<void> {
  const library = createYarnLibrary(readYarnTable(madeYarnTable(17, 250, true)));
  const entries = library.lines.flatMap((line) =>
    line.shades.map(
      (shade, i) =>
        checkStashEntry({ kind: "library", lineId: line.id, code: shade.code, count: 1 + (i % 4) }) as StashEntry,
    ),
  );
  const shades = stashShades(entries, { bitLeftPercent: 33 }, library);
  let seed = 20_250_314;
  const byte = () => (seed = (Math.imul(seed, 1103515245) + 12345) >>> 0) >>> 24;
  const colors: MatchColor[] = Array.from({ length: COLORS }, (_, i) => ({
    key: i + 1,
    rgb: { r: byte(), g: byte(), b: byte() },
    cells: 100 + byte() * 40,
  }));
  const options = { yardsPerCell: 0.03 };
  const name = `matchStash ${COLORS} colours against ${shades.length.toLocaleString("en")} stash shades`;

  const folder = mkdtempSync(join(tmpdir(), "marrowlace-bench-match-stash-"));
  const labs = (rgbs: readonly { readonly rgb: MatchColor["rgb"] }[]) =>
    rgbs.map(({ rgb }) => {
      const { L, a, b } = rgbToLab(rgb);
      return [L, a, b];
    });
  writeFileSync(join(folder, "match.json"), JSON.stringify({ colors: labs(colors), shades: labs(shades) }));
  const yardstick = spawn(
    "/usr/bin/python3",
    [fileURLToPath(new URL("./skimage_yardstick.py", import.meta.url)), join(folder, "match.json")],
    {
      stdio: ["pipe", "pipe", "inherit"],
    },
  );
  const answers = createInterface({ input: yardstick.stdout })[Symbol.asyncIterator]();
  const ask = async <T>(request: string): Promise<T> => {
    yardstick.stdin.write(`${request}\n`);
    const reply = await answers.next();
    if (reply.done) throw new Error("bench/yarn-amounts: the scikit-image yardstick stopped before answering");
    return JSON.parse(reply.value) as T;
  };

  try {
    const match = matchStash(colors, shades, options);
    const theirs = await ask<{ nearest: number[]; deltaE: number[] }>("result");
    const index = new Map(shades.map((shade, i) => [shade.id, i]));
    let largest = 0;
    match.assignments.forEach((assignment, i) => {
      if (index.get(assignment.nearestShadeId!) !== theirs.nearest[i]) {
        throw new Error(`bench/yarn-amounts: colour ${assignment.key}'s nearest shade differs from scikit-image's`);
      }
      largest = Math.max(largest, Math.abs(assignment.deltaE - theirs.deltaE[i]));
    });
    if (largest > TOLERANCE)
      throw new Error(`bench/yarn-amounts: a difference differs from scikit-image's by ${largest}`);
    console.log(`# ${name}: every nearest shade as scikit-image's, differences alike to ${largest.toExponential(1)}`);

    const ours: number[] = [];
    const skimage: number[] = [];
    for (let run = -3; run < runs; run++) {
      const start = performance.now();
      matchStash(colors, shades, options);
      const elapsed = performance.now() - start;
      const { ms } = await ask<{ ms: number }>("time");
      if (run < 0) continue;
      ours.push(elapsed);
      skimage.push(ms);
    }
    const median = summary(`${name} (target 30 ms)`, "ms", ours, 2);
    const theirMedian = summary(`${name} scikit-image deltaE_ciede2000 yardstick`, "ms", skimage, 2);
    vsYardstick(name, median, theirMedian);
  } finally {
    yardstick.stdin.end();
    rmSync(folder, { recursive: true, force: true });
  }
}
