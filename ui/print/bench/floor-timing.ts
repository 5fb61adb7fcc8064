// Timing a piece of our work beside its own floor (the same rows written
// alone), alternating the two run by run after two uncounted warm-up runs,
// and printing both lines, the ratio and whether the target was met.
import { summary, vsYardstick } from "../../bench-support/summary";

export interface FloorTiming {
  /** Names the work in every printed line. */
  readonly label: string;
  readonly floorLabel: string;
  readonly work: () => unknown;
  readonly floor: () => unknown;
  readonly runs: number;
  readonly targetMs: number;
}

export function timeAgainstFloor({ label, floorLabel, work, floor, runs, targetMs }: FloorTiming): void {
  const ours: number[] = [];
  const theirs: number[] = [];
  // Runs before 0 warm the JIT up and are not counted.
  for (let run = -2; run < runs; run++) {
    let start = performance.now();
    work();
    const a = performance.now() - start;
    start = performance.now();
    floor();
    const b = performance.now() - start;
    if (run < 0) continue;
    ours.push(a);
    theirs.push(b);
  }
  const median = summary(`${label} (target under ${targetMs} ms)`, "ms", ours, 1);
  const yardstick = summary(floorLabel, "ms", theirs, 1);
  vsYardstick(`${label} (our own floor: the rows written alone)`, median, yardstick);
  console.log(`${label} target: under ${targetMs} ms, ${median < targetMs ? "met" : "missed"}`);
}
