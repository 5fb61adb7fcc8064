// Matching to real yarn, in node: the yarn-line picker's list for each
// keystroke of typed queries over a made library of 40 lines × 150 shades
// (6,000 shades; target: under 8 ms a keystroke), and a preview's conversion
// of real photographs (python3-skimage's coffee.png and astronaut.png) to a
// 200-column chart of 12 colours snapped to a 6,000-shade yarn catalogue,
// against the same conversion without a catalogue. The catalogue's making,
// once per set of lines, is timed too. Last, the stash matching of a
// 40-colour preview of coffee.png against 300 stash entries and a
// 2,000-shade line to fill the gaps (target: under 15 ms, so a slider move
// stays smooth), against the same match by a scan of every shade with
// deltaE2000. Run through bench/photo-yarn; YARN_PICKER_BENCH_RUNS sets the
// runs (default 7).
import { spawnSync } from "node:child_process";
import { createYarnCatalog } from "../../../document/yarn-library";
import { madeYarnTable } from "../../../document/yarn-library/testing/made-table";
import { DEFAULT_CLOSENESS, deltaE2000, rgbToLab } from "../../../document";
import { convertPicture, runSteps, type RgbaPicture } from "../../../photo";
import { summary, vsYardstick } from "../../../bench-support/summary";
import { TypicalYardage, fallbackShades, type MatchShade, type StashEntry } from "../../../yarn";
import { stashMatchView, stashUse } from "../colors/stash";
import { chosenLines, yarnCatalog } from "../colors/yarn";
import { pickerGroups } from "../colors/yarn-picker";

const RUNS = Number(process.env.YARN_PICKER_BENCH_RUNS ?? 7);
const DATA = "/usr/lib/python3/dist-packages/skimage/data";

function photo(name: string): RgbaPicture {
  const size = spawnSync("identify", ["-format", "%w %h", `${DATA}/${name}`], { encoding: "utf8" });
  if (size.status !== 0) throw new Error(`identify failed: ${size.stderr}`);
  const [width, height] = size.stdout.split(" ").map(Number);
  const decoded = spawnSync("convert", [`${DATA}/${name}`, "-depth", "8", "rgba:-"], { maxBuffer: 1 << 26 });
  if (decoded.status !== 0) throw new Error(`convert failed: ${decoded.stderr}`);
  return { width, height, data: new Uint8ClampedArray(decoded.stdout) };
}

function time(run: () => unknown): number {
  const start = performance.now();
  run();
  return performance.now() - start;
}

// The picker: each prefix of the typed queries is one keystroke, the list made afresh as the picker makes it.
const mixed = createYarnCatalog(madeYarnTable(40, 150)).defaultLibrary;
const TYPED = ["shade 17-4", "#0120", "line 3", "zzz"];
const keystrokes = TYPED.flatMap((query) => Array.from({ length: query.length }, (_, i) => query.slice(0, i + 1)));
const perKeystroke: number[] = [];
for (let run = 0; run < RUNS; run++) {
  const total = time(() => keystrokes.forEach((query) => pickerGroups(mixed, 4, query)));
  perKeystroke.push(total / keystrokes.length);
}
const worst: number[] = [];
for (let run = 0; run < RUNS; run++)
  worst.push(Math.max(...keystrokes.map((query) => time(() => pickerGroups(mixed, 4, query)))));
console.log(
  `# ${mixed.stats.currentShades} current shades of ${mixed.lines.length} lines, ${keystrokes.length} keystrokes`,
);
summary("picker keystroke, mean of the typed queries", "ms", perKeystroke, 3);
summary("picker keystroke, slowest of the typed queries", "ms", worst, 3);

// The catalogue of every line's shades, and a preview run with it.
const plain = createYarnCatalog(madeYarnTable(40, 150, true)).defaultLibrary;
const lines = chosenLines(
  plain,
  plain.lines.map((l) => l.id),
);
const making: number[] = [];
for (let run = 0; run < RUNS; run++) making.push(time(() => yarnCatalog(lines)));
const catalog = yarnCatalog(lines)!;
console.log(`# catalogue ${catalog.colors.length} shades`);
summary("making the yarn catalogue", "ms", making, 2);

for (const name of ["coffee.png", "astronaut.png"]) {
  const picture = photo(name);
  const base = {
    craft: "graphghan" as const,
    cols: 200,
    rows: Math.round((200 * picture.height) / picture.width),
    maxColors: 12,
  };
  const plainRuns: number[] = [];
  const yarnRuns: number[] = [];
  runSteps(convertPicture(picture, { ...base, catalog }));
  for (let run = 0; run < RUNS; run++) {
    plainRuns.push(time(() => runSteps(convertPicture(picture, base))));
    yarnRuns.push(time(() => runSteps(convertPicture(picture, { ...base, catalog }))));
  }
  const without = summary(`${name} preview run without a catalogue`, "ms", plainRuns);
  const withCatalog = summary(`${name} preview run with the 6,000-shade catalogue`, "ms", yarnRuns);
  vsYardstick(`${name} preview run with the catalogue`, withCatalog, without);
}

// Stash matching after a preview: 40 colours, 300 own yarns of the project's weight, a 2,000-shade line.
const coffee = photo("coffee.png");
const preview = runSteps(
  convertPicture(coffee, {
    craft: "graphghan",
    cols: 200,
    rows: Math.round((200 * coffee.height) / coffee.width),
    maxColors: 40,
  }),
);
const entries: StashEntry[] = Array.from({ length: 300 }, (_, i) => ({
  id: `own:${i}`,
  kind: "own",
  name: `Yarn ${i}`,
  rgb: { r: (i * 67) % 256, g: (i * 29 + 80) % 256, b: (i * 151) % 256 },
  weight: 4,
  yardsPerSkein: 200,
  count: 2,
}));
const fill = createYarnCatalog(madeYarnTable(1, 2000, true)).defaultLibrary;
const use = stashUse(entries, { bitLeftPercent: 33 }, fill, "graphghan", 4, false);
const match = () =>
  stashMatchView({
    chart: preview,
    entries,
    use,
    lines: fill.lines,
    closeness: DEFAULT_CLOSENESS,
    typical: TypicalYardage,
    craft: "graphghan",
    weight: 4,
    anyWeight: false,
    on: true,
  });
// The yardstick: every colour against every shade, the stash first, then the line.
const toBuy = fallbackShades(fill.lines);
const scan = () => {
  const nearest = (lab: ReturnType<typeof rgbToLab>, shades: readonly MatchShade[]) => {
    let best = { shade: shades[0], deltaE: Infinity };
    for (const shade of shades) {
      const deltaE = deltaE2000(lab, shade.lab ?? rgbToLab(shade.rgb));
      if (deltaE < best.deltaE) best = { shade, deltaE };
    }
    return best;
  };
  return preview.colors.map((color) => {
    const lab = rgbToLab(color.rgb);
    const mine = nearest(lab, use.usable);
    return (mine.deltaE <= DEFAULT_CLOSENESS.close ? mine : nearest(lab, toBuy)).shade.id;
  });
};
const ours = match().match!.assignments.map((a) => a.shadeId);
const theirs = scan();
if (JSON.stringify(ours) !== JSON.stringify(theirs)) throw new Error(`the matches differ: ${ours} / ${theirs}`);
console.log(`# ${preview.colors.length} colours, ${use.usable.length} stash shades, ${toBuy.length} shades to buy`);
const matching: number[] = [];
const scanning: number[] = [];
for (let run = 0; run < RUNS; run++) {
  matching.push(time(match));
  scanning.push(time(scan));
}
const matched = summary("stash matching of a 40-colour preview", "ms", matching, 2);
const scanned = summary("the same match by a scan of every shade", "ms", scanning, 2);
vsYardstick("stash matching of a 40-colour preview", matched, scanned);
