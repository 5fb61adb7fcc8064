// A C++ yardstick of the drafting benches: its source under bench/garments
// built with g++ -O2 (no fused multiply-adds, so its sums round as ours do)
// and started, then spoken to a line at a time.
import { spawn, spawnSync } from "node:child_process";
import { mkdtempSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { createInterface } from "node:readline";
import type { GarmentInput } from "../framework";

/** A yardstick as the benches use it. */
export interface DraftingYardstick {
  /** Throws at the first input whose drafting differs from ours. */
  check(): Promise<void>;
  /** How long the yardstick takes to draft an input's geometry and profiles, in ms. */
  time(input: GarmentInput): Promise<number>;
  close(): void;
}

export interface YardstickProcess {
  /** One line to the yardstick and its answer. */
  ask(line: string): Promise<string>;
  close(): void;
}

/** Builds `bench/garments/<source>` and starts it. */
export function startYardstickProcess(source: string): YardstickProcess {
  const file = join(import.meta.dirname, "../../../bench/garments", source);
  const binary = join(mkdtempSync(join(tmpdir(), "drafting-bench-")), "yardstick");
  const built = spawnSync("g++", ["-O2", "-std=c++17", "-ffp-contract=off", "-o", binary, file], {
    encoding: "utf8",
  });
  if (built.status !== 0) throw new Error(`the yardstick did not build: ${built.stderr}`);
  const yardstick = spawn(binary, [], { stdio: ["pipe", "pipe", "inherit"] });
  const answers = createInterface({ input: yardstick.stdout })[Symbol.asyncIterator]();
  return {
    async ask(line) {
      yardstick.stdin.write(`${line}\n`);
      const answer = await answers.next();
      if (answer.done) throw new Error("the yardstick stopped");
      return answer.value;
    },
    close: () => yardstick.stdin.end(),
  };
}

/** Every row interval of a profile as the yardsticks write them: rows split by ";", intervals a-b,c-d. */
export const rowsText = (rows: readonly (readonly (readonly [number, number])[])[]) =>
  rows.map((row) => row.map(([start, end]) => `${start}-${end}`).join(",")).join(";");

/** A case's numbers as the yardsticks read them: every digit a double holds, split by spaces. */
export const caseText = (values: readonly number[]) => values.map((value) => value.toPrecision(17)).join(" ");

/** The gauges every size is compared at before anything is timed: the default, the finest and the coarsest. */
export const COMPARED_GAUGES = [
  { stitchesPer4in: 14, rowsPer4in: 16 },
  { stitchesPer4in: 24, rowsPer4in: 30 },
  { stitchesPer4in: 8, rowsPer4in: 8 },
];

/** Throws at the first of the yardstick's profiles that is not ours, or when it has not as many. */
export function checkSameProfiles(name: string, ours: readonly string[], theirs: readonly string[]): void {
  if (ours.length !== theirs.length) throw new Error(`${name}: ${ours.length} profiles against ${theirs.length}`);
  ours.forEach((text, p) => {
    if (text !== theirs[p]) throw new Error(`${name}: the row intervals of profile ${p + 1} differ`);
  });
}
