// Times the finished look on a random 2000 × 2000 chart of 200 colours:
// 256-pixel tiles at 8, 24 and 48 pixels per cell once the masks exist and
// a pass over 40 other tiles has coloured the sprites of most colours
// (target: median under 6 ms, the first 0.75 of the live renderer's 8 ms
// frame), the reduced picture built in 8 ms slices (no slice over 16 ms), an
// export of a 200 × 200 chart at 24 pixels with the process's peak memory,
// and the renderer's memory after a pan over the whole chart. No outside
// program draws these looks, so the figures are compared with the targets
// and with earlier runs of this script.
//   FINISHED_BENCH_RUNS changes the timed runs (default 15).
import type { Craft } from "../../base/vocabulary";
import { FINISHED_TILE_CACHE_BYTES, FinishedLookRenderer } from "../finished";
import { randomChart } from "../testing/random-chart";

const RUNS = Number(process.env.FINISHED_BENCH_RUNS ?? 15);
const TILE_TARGET_MS = 6;
const FRAME_MS = 8;
const WARM_TILES = 40;

const chart = (cols: number, rows: number, craft: Craft) => ({ ...randomChart(cols, rows, 200), craft });
const ms = (v: number): string => v.toFixed(1);
const line = (name: string, times: number[], unit = "ms"): string => {
  const sorted = [...times].sort((a, b) => a - b);
  return `${name}: ${ms(sorted[Math.floor(sorted.length / 2)])} ${unit} (${ms(sorted[0])}–${ms(sorted[sorted.length - 1])} ${unit}, ${sorted.length} runs)`;
};
const median = (times: number[]): number => [...times].sort((a, b) => a - b)[Math.floor(times.length / 2)];

function tiles(): void {
  const big = { crossStitch: "cross", graphghan: "crochet", knitStranded: "knit", c2c: "c2c" } as const;
  for (const [craft, name] of Object.entries(big) as [Craft, string][]) {
    const renderer = new FinishedLookRenderer(chart(2000, 2000, craft), {});
    for (const cellPx of [8, 24, 48]) {
      renderer.prepare(cellPx);
      // A first pass over other tiles makes the masks and the sprites of most colours, as panning does.
      for (let i = 0; i < WARM_TILES; i++) renderer.tile(cellPx, i % 20, 40 + Math.floor(i / 20));
      const times: number[] = [];
      for (let i = 1; i <= RUNS; i++) {
        // a new tile each run, across the chart, so that nothing comes from the tile cache
        const start = performance.now();
        renderer.tile(cellPx, (i * 7) % 39, (i * 13) % 39);
        times.push(performance.now() - start);
      }
      console.log(line(`${name} tile 256 at ${cellPx} px`, times));
      console.log(
        `${name} tile 256 at ${cellPx} px vs target ${TILE_TARGET_MS} ms: ${(median(times) / TILE_TARGET_MS).toFixed(2)}`,
      );
    }
  }
}

function mip(): void {
  const totals: number[] = [];
  const worst: number[] = [];
  const over: number[] = [];
  for (let run = 0; run < 3; run++) {
    const renderer = new FinishedLookRenderer(chart(2000, 2000, "crossStitch"), {});
    let total = 0;
    let slowest = 0;
    let late = 0;
    for (;;) {
      const start = performance.now();
      const picture = renderer.mip(1, start + FRAME_MS);
      const took = performance.now() - start;
      total += took;
      slowest = Math.max(slowest, took);
      if (took > 2 * FRAME_MS) late++;
      if (picture?.complete) break;
    }
    totals.push(total);
    worst.push(slowest);
    over.push(late);
  }
  console.log(line("mip of 2000 × 2000 cross, total", totals));
  console.log(line("mip of 2000 × 2000 cross, slowest 8 ms slice", worst));
  console.log(line("mip of 2000 × 2000 cross, slices over 16 ms", over, "slices"));
}

function pan(): void {
  const renderer = new FinishedLookRenderer(chart(2000, 2000, "graphghan"), {});
  const cellPx = 8;
  const { width, height } = renderer.pieceSize(cellPx);
  const mib = (bytes: number): string => ms(bytes / 1048576);
  let most = 0;
  let held = 0;
  const visited: [number, number][] = [];
  // Every fourth tile across and down: the pan covers the whole chart without holding all of it.
  for (let ty = 0; ty * 256 < height; ty += 4)
    for (let tx = 0; tx * 256 < width; tx += 4) {
      renderer.tile(cellPx, tx, ty);
      visited.push([tx, ty]);
      most = Math.max(most, renderer.memoryBytes());
      held = Math.max(held, visited.filter(([x, y]) => renderer.hasTile(cellPx, x, y)).length);
    }
  console.log(`memoryBytes during a pan over 2000 × 2000 crochet at ${cellPx} px: ${mib(most)} MiB at most`);
  console.log(
    `tiles held during that pan: ${mib(held * 256 * 256 * 4)} MiB at most (budget ${mib(FINISHED_TILE_CACHE_BYTES)} MiB with the mip)`,
  );
}

function exportPeak(): void {
  const renderer = new FinishedLookRenderer(chart(200, 200, "crossStitch"), {});
  const start = performance.now();
  const out = renderer.export({ cellPx: 24 });
  const took = performance.now() - start;
  console.log(
    `export of 200 × 200 cross at 24 px (${out.image.width} × ${out.image.height}, downscaled ${out.downscaled}): ${ms(took)} ms`,
  );
  console.log(
    `export of 200 × 200 cross at 24 px, peak memory: ${ms(process.resourceUsage().maxRSS / 1024)} MiB (resident, whole process)`,
  );
}

const part = process.argv[2];
if (part === "export") exportPeak();
else {
  tiles();
  mip();
  pan();
}
