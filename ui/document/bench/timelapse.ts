// Times the time-lapse recorder on a 2000 × 2000 chart: the flush of one
// 100-cell stroke beside a bare-array diff of the same cells, the flush of a
// whole-chart fill (recorded as a snapshot) beside the least a snapshot takes
// on bare arrays (a copy of the cells and a count of their runs); and writing a journal of about 2,000,000 estimated bytes
// beside plain JSON.stringify of the same journal without run-length coding.
// Run through bench/document.
import { ChartDocument } from "../chart-document/document";
import { setCells } from "../commands/cell-commands";
import { createPattern } from "../pattern/create";
import type { PaletteKey } from "../pattern/types";
import { random } from "../testing/random";
import { writeTimelapseJournal } from "../timelapse/codec";
import { frozenJournal, journalEstimate, stepEstimate, type JournalStep } from "../timelapse/journal";
import { TimelapseRecorder } from "../timelapse/recorder";
import { summary } from "../../bench-support/summary";

const SIDE = 2000;
const RUNS = Number(process.env.BENCH_RUNS ?? 21);
const next = random(7);

/** The same comparison without a recorder: chart cells against a copy, pairs of the ones that differ. */
function bareDiff(chart: Uint16Array, copy: Uint16Array, indices: ArrayLike<number>): number {
  const pairs: [number, number][] = [];
  for (let j = 0; j < indices.length; j++) {
    const i = indices[j];
    if (chart[i] !== copy[i]) {
      copy[i] = chart[i];
      pairs.push([i, chart[i]]);
    }
  }
  return pairs.length;
}

/** The least a whole step costs: a copy of the cells and a count of their runs. */
function bareSnapshot(chart: Uint16Array): number {
  const cells = chart.slice();
  let runs = 1;
  for (let i = 1; i < cells.length; i++) if (cells[i] !== cells[i - 1]) runs++;
  return runs;
}

const pattern = createPattern({ craft: "c2c", cols: SIDE, rows: SIDE, id: "bench", now: new Date(0) });
const keys = pattern.palette.map((e) => e.key);
const doc = new ChartDocument(pattern);
const recorder = new TimelapseRecorder(doc, undefined, { schedule: () => undefined });
doc.execute(setCells([0], keys[0]));
recorder.flush();
const copy = pattern.cells.slice();
const everyCell = Uint32Array.from({ length: SIDE * SIDE }, (_, i) => i);

const strokes: number[] = [];
const strokeYard: number[] = [];
const fills: number[] = [];
const fillYard: number[] = [];
for (let run = -1; run < RUNS; run++) {
  // A diagonal stroke of 100 cells somewhere on the chart.
  const row = Math.floor(next() * (SIDE - 100));
  const col = Math.floor(next() * (SIDE - 100));
  const stroke = Array.from({ length: 100 }, (_, k) => (row + k) * SIDE + col + k);
  doc.execute(setCells(stroke, keys[(run + 2) % keys.length]));
  let t = performance.now();
  recorder.flush();
  const stroked = performance.now() - t;
  const last = recorder.journal.steps.at(-1);
  if (last?.kind !== "cells" || last.changes.length !== 100)
    throw new Error("the stroke was not recorded as 100 cells");
  t = performance.now();
  bareDiff(pattern.cells, copy, stroke);
  const strokeBare = performance.now() - t;

  doc.execute(setCells(everyCell, keys[(run + 2) % keys.length] as PaletteKey));
  t = performance.now();
  recorder.flush();
  const filled = performance.now() - t;
  if (recorder.journal.steps.at(-1)?.kind !== "snapshot") throw new Error("the fill was not recorded as a snapshot");
  t = performance.now();
  bareSnapshot(pattern.cells);
  const fillBare = performance.now() - t;
  if (run < 0) continue;
  strokes.push(stroked);
  strokeYard.push(strokeBare);
  fills.push(filled);
  fillYard.push(fillBare);
}

const stroke = summary("timelapse flush of a 100-cell stroke 2000x2000", "ms", strokes, 3);
const strokeBare = summary("bare-array diff of a 100-cell stroke 2000x2000", "ms", strokeYard, 3);
console.log(`timelapse flush of a 100-cell stroke vs bare-array diff: ${(stroke / strokeBare).toFixed(2)}`);
const fill = summary("timelapse flush of a whole-chart fill 2000x2000", "ms", fills);
const fillBare = summary("bare-array snapshot of a whole-chart fill 2000x2000", "ms", fillYard);
console.log(`timelapse flush of a whole-chart fill vs bare-array snapshot: ${(fill / fillBare).toFixed(2)}`);

// A journal of about 2,000,000 estimated bytes: strokes of random cells and
// whole steps of a 400 × 400 chart in broad bands (where run-length coding pays).
const steps: JournalStep[] = [];
const bands = new Uint16Array(400 * 400).map((_, i) => 1 + (Math.floor(i / 4000) % 5));
let estimate = 32 + 48 * pattern.palette.length;
for (let t = 0; estimate < 2_000_000; t += 500) {
  const step: JournalStep =
    steps.length % 40 === 39
      ? { kind: "snapshot", t, cols: 400, rows: 400, cellAspect: 1, cells: bands, palette: pattern.palette }
      : {
          kind: "cells",
          t,
          changes: Array.from(
            { length: 60 },
            () => [Math.floor(next() * 160_000), 1 + Math.floor(next() * 5)] as const,
          ),
        };
  steps.push(step);
  estimate += stepEstimate(step);
}
const journal = frozenJournal({ cols: 400, rows: 400, cellAspect: 1, palette: pattern.palette }, steps);
const plain = () =>
  new TextEncoder().encode(
    JSON.stringify({
      ...journal,
      steps: journal.steps.map((s) =>
        s.kind === "cells" || s.kind === "palette" ? s : { ...s, cells: Array.from(s.cells) },
      ),
    }),
  );
const writes: number[] = [];
const plainWrites: number[] = [];
let written = 0;
let plainBytes = 0;
// Plain writing takes seconds: fewer runs.
for (let run = -1; run < Math.min(RUNS, 7); run++) {
  let t = performance.now();
  written = writeTimelapseJournal(journal).length;
  const w = performance.now() - t;
  t = performance.now();
  plainBytes = plain().length;
  const p = performance.now() - t;
  if (run < 0) continue;
  writes.push(w);
  plainWrites.push(p);
}
const write = summary(`timelapse write of a ${journalEstimate(journal)}-estimated-byte journal`, "ms", writes);
const bare = summary("plain JSON.stringify of the same journal without run-length coding", "ms", plainWrites);
console.log(`timelapse write vs plain JSON.stringify: ${(write / bare).toFixed(2)}`);
console.log(`timelapse written bytes vs plain JSON.stringify bytes: ${(written / plainBytes).toFixed(2)}`);
