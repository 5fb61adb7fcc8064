// The materials part of bench/yarn-amounts: chartMaterials of a 2000 × 2000
// graphghan of 200 colours, each a shade of two made yarn lines, with a
// stash of those lines' 300 shades (some "a bit left") and a price for each
// line (target: under 50 ms, the materials panel works it out again on every
// edit). The yardstick is the NumPy one (numpy_yardstick.py, "materials"),
// given the same cells, skein sizes, stash and prices as raw arrays: bincount
// of the cells, the estimate, the stock of each colour found by a sorted
// search of the stash's shade ids, what to buy and the cost. Both answers
// are compared (yards to 1e-9, skeins, skeins to buy and money exactly)
// before anything is timed; then the runs alternate, ours and NumPy's.
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { summary, vsYardstick } from "../../bench-support/summary";
import { createPattern, type PaletteEntry, type PaletteKey } from "../../document";
import { createYarnLibrary, readYarnTable } from "../../document/yarn-library";
import { madeYarnTable } from "../../document/yarn-library/testing/made-table";
import {
  TypicalYardage,
  chartMaterials,
  checkStashEntry,
  ownedSkeins,
  priceKey,
  type ChartMaterials,
  type StashEntry,
} from "..";

const SIDE = 2000;
const COLORS = 200;
const SHADES_PER_LINE = 150;
const TOLERANCE = 1e-9;
const SETTINGS = { bitLeftPercent: 33 };

export interface MaterialsAnswer {
  readonly keys: number[];
  readonly yards: number[];
  readonly skeins: number[];
  readonly toBuy: number[];
  readonly costMinor: number[];
  readonly yarnMinor: number;
  readonly spendMinor: number;
}

/** The chart, its inputs and the raw arrays the yardstick reads, written into `folder`. */
export function materialsBench(folder: string, cells: (colours: number) => Uint16Array) {
  const library = createYarnLibrary(readYarnTable(madeYarnTable(2, SHADES_PER_LINE, true)));
  const shades = library.lines.flatMap((line, l) => line.shades.map((shade) => ({ line, l, shade })));
  const palette: PaletteEntry[] = shades.slice(0, COLORS).map(({ line, shade }, i) => ({
    key: (i + 1) as PaletteKey,
    name: shade.name,
    abbrev: `C${i + 1}`,
    rgb: shade.rgb!,
    symbolId: "",
    order: i,
    yarn: {
      lineId: line.id,
      colorCode: shade.code,
      colorName: shade.name,
      weight: "4",
      yardsPerSkein: 200 + (i % 3) * 90,
    },
  }));
  const pattern = createPattern({
    craft: "graphghan",
    cols: SIDE,
    rows: SIDE,
    palette,
    gauge: { stitchesPer4in: 16, rowsPer4in: 18, cellStitches: 1, cellRows: 1, yardsPerCell: 0.03, wastePercent: 15 },
  });
  pattern.cells.set(cells(COLORS));
  // Every shade of both lines, 1 to 5 skeins, every seventh "a bit left".
  const stash = shades.map(
    ({ line, shade }, i) =>
      checkStashEntry({
        kind: "library",
        lineId: line.id,
        code: shade.code,
        count: i % 7 === 0 ? "bitLeft" : 1 + (i % 5),
      }) as StashEntry,
  );
  const prices = new Map(
    library.lines.map((line, l) => [`line:${line.id}`, { amount: 4.5 + l * 1.75, currency: "USD" }]),
  );
  const input = {
    typical: TypicalYardage,
    stash,
    stashSettings: SETTINGS,
    library,
    priceOf: (entry: PaletteEntry) => prices.get(priceKey(entry)),
    currency: "USD",
  };

  // The yardstick's arrays: shade ids (line × 1000 + code) of the palette and of the stash.
  const shadeId = (l: number, code: string) => l * 1000 + Number(code);
  const ids = new Int32Array(palette.map((_, i) => shadeId(shades[i].l, shades[i].shade.code)));
  const stashIds = new Int32Array(stash.map((_, i) => shadeId(shades[i].l, shades[i].shade.code)));
  const owned = new Float64Array(stash.map((entry) => ownedSkeins(entry.count, SETTINGS)));
  const priceMinor = new Int32Array(palette.map((_, i) => Math.round((4.5 + shades[i].l * 1.75) * 100)));
  const bytes = (array: ArrayBufferView) => new Uint8Array(array.buffer, array.byteOffset, array.byteLength);
  writeFileSync(join(folder, "materials.cells"), bytes(pattern.cells));
  writeFileSync(join(folder, "materials.ids"), bytes(ids));
  writeFileSync(join(folder, "materials.stashIds"), bytes(stashIds));
  writeFileSync(join(folder, "materials.owned"), bytes(owned));
  writeFileSync(join(folder, "materials.prices"), bytes(priceMinor));
  const spec = {
    name: "materials",
    kind: "materials",
    yardsPerSkein: Object.fromEntries(palette.map((e) => [e.key, e.yarn!.yardsPerSkein])),
    yardsPerCell: pattern.gauge!.yardsPerCell,
    wastePercent: pattern.gauge!.wastePercent,
  };
  const name = `chartMaterials graphghan ${SIDE}x${SIDE}, ${COLORS} colours, stash of ${stash.length}, prices`;
  return { spec, name, run: (): ChartMaterials => chartMaterials(pattern, input) };
}

/** Every colour's figures agree with NumPy's, or the benchmark stops. */
export function compareMaterials(name: string, ours: ChartMaterials, theirs: MaterialsAnswer): void {
  const differ = (what: string) => {
    throw new Error(`bench/yarn-amounts: ${name}: ${what} differs from NumPy's`);
  };
  if (ours.rows.length !== theirs.keys.length || !ours.cost) differ("the number of colours");
  let largest = 0;
  ours.rows.forEach((row, i) => {
    if (row.entry.key !== theirs.keys[i]) differ(`colour ${row.entry.key}`);
    if (row.skeins !== theirs.skeins[i] || row.toBuy !== theirs.toBuy[i]) differ(`colour ${row.entry.key}'s skeins`);
    if (row.costMinor !== theirs.costMinor[i]) differ(`colour ${row.entry.key}'s cost`);
    largest = Math.max(largest, Math.abs(row.yards! - theirs.yards[i]));
  });
  if (ours.cost!.yarnMinor !== theirs.yarnMinor || ours.cost!.spendMinor !== theirs.spendMinor) differ("the cost");
  if (largest > TOLERANCE) differ(`a length (by ${largest})`);
  console.log(
    `# ${name}: ${ours.rows.length} colours, ${ours.cost!.yarnMinor / 100} USD, alike to ${largest.toExponential(1)}`,
  );
}

/** Times ours against NumPy's, alternating, and prints both and their ratio. */
export async function timeMaterials(
  name: string,
  run: () => ChartMaterials,
  theirs: () => Promise<number>,
  runs: number,
): Promise<void> {
  const ours: number[] = [];
  const numpys: number[] = [];
  // Runs before 0 warm both up and are not counted.
  for (let i = -3; i < runs; i++) {
    const start = performance.now();
    run();
    const elapsed = performance.now() - start;
    const ms = await theirs();
    if (i < 0) continue;
    ours.push(elapsed);
    numpys.push(ms);
  }
  const median = summary(`${name} (target 50 ms)`, "ms", ours, 2);
  const yardstick = summary(`${name} NumPy yardstick`, "ms", numpys, 2);
  vsYardstick(name, median, yardstick);
}
