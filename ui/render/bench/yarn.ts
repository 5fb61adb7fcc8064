// Times the yarn models' masks: for each model and cell size, one run builds
// and rasterises the mask of every variant and orientation. Target: under
// 50 ms per model at 24 pixels. No outside yardstick exists for these models
// (they are this program's own), so the numbers are only compared with the
// target and with earlier runs of this script.
import { NAMED_YARN_MODELS, stitchMask } from "../testing/yarn-sheet";

const SIZES = [8, 24, 48];
const RUNS = Number(process.env.YARN_BENCH_RUNS ?? 7);
const SEED = 5707716;

function timeRuns(run: () => void): number[] {
  run();
  const times: number[] = [];
  for (let i = 0; i < RUNS; i++) {
    const start = performance.now();
    run();
    times.push(performance.now() - start);
  }
  return times.sort((a, b) => a - b);
}

for (const { name, model, maskKey } of NAMED_YARN_MODELS) {
  for (const z of SIZES) {
    const times = timeRuns(() => {
      for (let o = 0; o < model.orientations; o++)
        for (let v = 0; v < model.variants; v++) stitchMask(model, maskKey, SEED, v, o, z, z);
    });
    const median = times[Math.floor(times.length / 2)];
    const masks = model.variants * model.orientations;
    console.log(
      `${name} at ${z} px, ${masks} masks: ${median.toFixed(1)} ms (${times[0].toFixed(1)}–${times[times.length - 1].toFixed(1)} ms, ${RUNS} runs)`,
    );
  }
}
