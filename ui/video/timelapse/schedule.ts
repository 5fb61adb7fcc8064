// How the fill phase spreads the plan's units over its frames.

/** "speedsUp" starts at 0.6 times the average pace and ends at 1.4 times it; anything else is linear. */
export type TimelapseSpeed = "speedsUp" | "linear";

/**
 * Entry f is the number of units shown at fill frame f: the units whose start
 * (the sum of the weights before them, negative or unusable weights counting
 * 0) lies below the progress at the frame's end. The last entry is all units,
 * so units of weight 0 at the end still appear; entries never decrease.
 */
export function timelapseSchedule(weights: readonly number[], frameCount: number, speed: string): number[] {
  const frames = Number.isFinite(frameCount) ? Math.max(1, Math.floor(frameCount)) : 1;
  const starts: number[] = [];
  let total = 0;
  for (const weight of weights) {
    starts.push(total);
    if (weight > 0 && Number.isFinite(weight)) total += weight;
  }
  const out: number[] = [];
  let shown = 0;
  for (let f = 0; f < frames; f++) {
    const c = (f + 1) / frames;
    const target = speed === "speedsUp" ? total * (0.6 * c + 0.4 * c * c) : total * c;
    while (shown < starts.length && starts[shown] < target - 1e-9) shown++;
    out.push(f === frames - 1 ? weights.length : shown);
  }
  return out;
}
