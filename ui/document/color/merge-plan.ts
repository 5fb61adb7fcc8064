import type { Rgb } from "../../base/vocabulary";
import { rgbToLab, type Lab } from "./convert";
import { deltaE2000 } from "./delta-e";

export interface MergePlanEntry {
  readonly key: number;
  readonly rgb: Rgb;
  readonly count: number;
  readonly order?: number;
}

export interface PaletteMerge {
  readonly from: number;
  readonly into: number;
  readonly deltaE: number;
  /** Colours left after this merge. */
  readonly remaining: number;
}

export interface PaletteMergePlan {
  readonly keys: readonly number[];
  readonly merges: readonly PaletteMerge[];
}

/**
 * Greedy merge order of a palette: repeatedly fold the closest pair, the
 * colour with fewer cells into the other. Colours are never averaged.
 */
export function paletteMergePlan(entries: readonly MergePlanEntry[]): PaletteMergePlan {
  const live = entries
    .filter((e) => e.count > 0)
    .sort((x, y) => (x.order ?? x.key) - (y.order ?? y.key) || x.key - y.key);
  const n = live.length;
  const labs: Lab[] = live.map((e) => rgbToLab(e.rgb));
  const counts = live.map((e) => e.count);
  const alive = new Array<boolean>(n).fill(true);
  const partner = new Int32Array(n).fill(-1);
  const distance = new Float64Array(n).fill(Infinity);

  const findPartner = (i: number): void => {
    partner[i] = -1;
    distance[i] = Infinity;
    for (let j = 0; j < n; j++) {
      if (j === i || !alive[j]) continue;
      const d = deltaE2000(labs[i], labs[j]);
      if (d < distance[i]) {
        distance[i] = d;
        partner[i] = j;
      }
    }
  };
  for (let i = 0; i < n; i++) findPartner(i);

  const merges: PaletteMerge[] = [];
  for (let liveCount = n; liveCount > 1; ) {
    let pick = -1;
    for (let i = 0; i < n; i++) {
      if (alive[i] && (pick < 0 || distance[i] < distance[pick])) pick = i;
    }
    const other = partner[pick];
    const [survivor, dead] =
      counts[pick] > counts[other] || (counts[pick] === counts[other] && pick < other) ? [pick, other] : [other, pick];
    alive[dead] = false;
    counts[survivor] += counts[dead];
    liveCount--;
    merges.push({ from: live[dead].key, into: live[survivor].key, deltaE: distance[pick], remaining: liveCount });
    for (let i = 0; i < n; i++) {
      if (alive[i] && partner[i] === dead) findPartner(i);
    }
  }
  return { keys: live.map((e) => e.key), merges };
}

/** Colours left once every merge closer than the threshold has been made. */
export function colorsAfterMerging(plan: PaletteMergePlan, threshold = 5): number {
  let remaining = plan.keys.length;
  for (const merge of plan.merges) {
    if (merge.deltaE >= threshold) break;
    remaining = merge.remaining;
  }
  return remaining;
}
