// A chart of one's own in every size of its size sheet, run through
// bench/print-sizes: buildOwnDesignSizes of all twelve blanket sizes for a
// 130 x 130 design (target: under 3 s, within the grading budget), beside
// generateInstructions of the twelve made charts alone, the floor of that
// work (our own floor, not an outside yardstick). Before timing, every size
// must be kept and the floor's rows must be the rows each size keeps. Runs
// alternate, building then the floor. BENCH_RUNS sets the runs (default 11).
import { generateInstructions } from "../../instructions";
import { sameStable } from "../garment/stable-form";
import { timeAgainstFloor } from "./floor-timing";
import { buildOwnDesignSizes, ownDesignSizes } from "../sizes/own-design";
import { BLANKET_SHEET, blanketChart } from "../testing/own-design-chart";

const RUNS = Number(process.env.BENCH_RUNS ?? 11);
const TARGET_MS = 3000;

const offered = ownDesignSizes(blanketChart({ motif: { col: 30, row: 90, width: 70, height: 30 } }), []);
if (!offered.available) throw new Error(`The blanket is not offered in other sizes: ${offered.reason.code}`);
const ids = BLANKET_SHEET.sizes.map((size) => size.id);
const build = () => buildOwnDesignSizes(offered, ids);
const made = build();
if (made.sizes.length !== ids.length) throw new Error(`Sizes left out: ${made.excluded.map((i) => i.size).join(", ")}`);
const floor = () => made.sizes.map((size) => generateInstructions(size.pattern));
floor().forEach((result, i) => {
  if (!sameStable(result.rows, made.sizes[i].instructions.rows))
    throw new Error(`${made.sizes[i].label}: the rows written alone differ`);
});

const cells = made.sizes.reduce((sum, size) => sum + size.pattern.cells.length, 0);
const label = `buildOwnDesignSizes, 130 x 130 design in twelve blanket sizes (${cells} cells)`;
timeAgainstFloor({
  label,
  floorLabel: "generateInstructions of the twelve made charts (the floor)",
  work: build,
  floor,
  runs: RUNS,
  targetMs: TARGET_MS,
});
