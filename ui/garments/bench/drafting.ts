// Times the drafting of the men's varsity jacket: its validation on a cache
// miss and on a hit (sizes M and 5X), the whole garment of 5X drafted as
// worn at 14 × 16 and at 24 × 30, and verifyPieceInstructions over all the
// pieces of 5X at 14 × 16 (every piece found without a mismatch first). The yardstick is the same geometry and row
// profiles in C++ (bench/garments/drafting-yardstick.cpp, built with g++
// -O2): its half bicep and every row interval are compared with ours for
// every size at three gauges before anything is timed, then the two run in
// turn. Run through bench/garments/drafting.
import { spawn, spawnSync } from "node:child_process";
import { mkdtempSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { createInterface } from "node:readline";
import { summary, timeMs, vsYardstick } from "../../bench-support/summary";
import { verifyPieceInstructions } from "../assembly";
import { draftGarmentAsWorn } from "../draft";
import type { GarmentInput } from "../framework";
import type { RowProfile } from "../maths";
import {
  MENS_JACKET_TABLE,
  mensJacketEngine,
  mensJacketFinished,
  mensJacketGeometry,
  mensJacketInputs,
  mensJacketProfiles,
} from "../engines";

const RUNS = Number(process.env.BENCH_RUNS ?? 15);
const source = join(import.meta.dirname, "../../../bench/garments/drafting-yardstick.cpp");
const binary = join(mkdtempSync(join(tmpdir(), "drafting-bench-")), "yardstick");
const built = spawnSync("g++", ["-O2", "-std=c++17", "-ffp-contract=off", "-o", binary, source], { encoding: "utf8" });
if (built.status !== 0) throw new Error(`the yardstick did not build: ${built.stderr}`);

const yardstick = spawn(binary, [], { stdio: ["pipe", "pipe", "inherit"] });
const answers = createInterface({ input: yardstick.stdout })[Symbol.asyncIterator]();

/** One line to the yardstick and its answer. */
async function ask(line: string): Promise<string> {
  yardstick.stdin.write(`${line}\n`);
  const answer = await answers.next();
  if (answer.done) throw new Error("the yardstick stopped");
  return answer.value;
}

/** The numbers the yardstick drafts a case from. */
function caseLine(input: GarmentInput): string {
  const inputs = mensJacketInputs(input)!;
  const fin = mensJacketFinished(inputs);
  const { grade } = MENS_JACKET_TABLE;
  const i = inputs.sizeIndex;
  return [
    inputs.spi,
    inputs.rpi,
    fin.D,
    fin.E,
    fin.C,
    fin.A,
    fin.J,
    fin.G,
    fin.H,
    fin.L,
    fin.armholeDepthVertical,
    fin.sleeveBottomCircumference,
    grade.shoulderSlopeRows[i],
    grade.frontNeckRows[i],
  ]
    .map((value) => value.toPrecision(17))
    .join(" ");
}

const rowsText = (profile: RowProfile) =>
  profile.rows.map((row) => row.map(([start, end]) => `${start}-${end}`).join(",")).join(";");

// Both drafts first: every size at three gauges.
const gauges = [
  { stitchesPer4in: 14, rowsPer4in: 16 },
  { stitchesPer4in: 24, rowsPer4in: 30 },
  { stitchesPer4in: 8, rowsPer4in: 8 },
];
for (const size of MENS_JACKET_TABLE.sizes) {
  for (const gauge of gauges) {
    const input = { size, gauge };
    const inputs = mensJacketInputs(input)!;
    const g = mensJacketGeometry(inputs);
    const profiles = mensJacketProfiles(inputs, g);
    const [bicep, ...theirs] = (await ask(`profile ${caseLine(input)}`)).split(" ");
    const ours = [profiles.back, profiles.frontLeft, profiles.frontRight, profiles.sleeve].map(rowsText);
    const name = `${size} at ${gauge.stitchesPer4in} × ${gauge.rowsPer4in}`;
    if (Math.abs(Number(bicep) - g.Wb2) > 1e-12) throw new Error(`${name}: half bicep ${g.Wb2} against ${bicep}`);
    ours.forEach((text, p) => {
      if (text !== theirs[p]) throw new Error(`${name}: the row intervals of profile ${p + 1} differ`);
    });
  }
}

/** Sixteen inputs of other lengths, drafted to push an input out of the geometry cache. */
const others = Array.from({ length: 16 }, (_, i): GarmentInput => ({ size: "L", lengthAdjust: -6 + i / 8 }));
const evict = () => others.forEach((other) => mensJacketEngine.validate(other));

const m = { size: "M" };
const xl5 = { size: "5X" };
const wide = { size: "5X", gauge: { stitchesPer4in: 24, rowsPer4in: 30 } };
const charts = draftGarmentAsWorn(mensJacketEngine, xl5).patterns.pieces;
const verifyAll = () => charts.map((chart) => verifyPieceInstructions(chart));
const mismatched = verifyAll().flatMap((verified) => verified.mismatches);
if (mismatched.length > 0) throw new Error(`the written rows do not match the drafted counts: ${mismatched[0]}`);

const times: Record<string, number[]> = {};
const record = (name: string, ms: number) => (times[name] ??= []).push(ms);
for (let run = 0; run < RUNS; run++) {
  for (const [name, input] of [
    ["M", m],
    ["5X", xl5],
  ] as const) {
    evict();
    record(`validate ${name}, cache miss`, await timeMs(() => mensJacketEngine.validate(input)));
    record(`validate ${name}, cache hit`, await timeMs(() => mensJacketEngine.validate(input)));
    record(`C++ geometry and profiles ${name}`, Number(await ask(`time ${caseLine(input)}`)) / 1e6);
  }
  record("draftGarmentAsWorn 5X at 14 × 16", await timeMs(() => draftGarmentAsWorn(mensJacketEngine, xl5)));
  record("draftGarmentAsWorn 5X at 24 × 30", await timeMs(() => draftGarmentAsWorn(mensJacketEngine, wide)));
  record("C++ geometry and profiles 5X at 24 × 30", Number(await ask(`time ${caseLine(wide)}`)) / 1e6);
  record("verifyPieceInstructions, all 10 pieces of 5X at 14 × 16", await timeMs(verifyAll));
}
yardstick.stdin.end();

const median: Record<string, number> = {};
for (const [name, values] of Object.entries(times)) median[name] = summary(name, "ms", values, 3);
vsYardstick("validate M, cache miss", median["validate M, cache miss"], median["C++ geometry and profiles M"]);
vsYardstick("validate 5X, cache miss", median["validate 5X, cache miss"], median["C++ geometry and profiles 5X"]);
vsYardstick(
  "draftGarmentAsWorn 5X at 24 × 30",
  median["draftGarmentAsWorn 5X at 24 × 30"],
  median["C++ geometry and profiles 5X at 24 × 30"],
);
