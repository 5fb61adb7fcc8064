// The benchmarks' one line per figure: "name: median unit (min–max, N runs)",
// and the time of one run.

/** Prints the figure's line and answers its median. */
export function summary(name: string, unit: string, values: readonly number[], digits = 1): number {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  const median = sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
  const f = (v: number) => v.toFixed(digits);
  console.log(`${name}: ${f(median)} ${unit} (${f(sorted[0])}–${f(sorted[sorted.length - 1])}, ${values.length} runs)`);
  return median;
}

/** Prints "name vs yardstick: ratio" of two medians from the same run. */
export function vsYardstick(name: string, ours: number, yardstick: number): void {
  console.log(`${name} vs yardstick: ${(ours / yardstick).toFixed(2)}`);
}

/** How long `run` takes (awaited), in ms. */
export async function timeMs(run: () => unknown): Promise<number> {
  const start = performance.now();
  await run();
  return performance.now() - start;
}
