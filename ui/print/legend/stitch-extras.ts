import type { StitchObjects } from "./types";

/** Part-stitch quarters and backstitch length (in squares) per palette key. */
export function countStitchExtras(objects: StitchObjects | null | undefined): {
  quarters: Map<number, number>;
  backstitch: Map<number, number>;
} {
  const quarters = new Map<number, number>();
  const backstitch = new Map<number, number>();
  const add = (map: Map<number, number>, key: number, n: number) => {
    if (key !== 0) map.set(key, (map.get(key) ?? 0) + n);
  };
  for (const [, cell] of objects?.fractional?.entries() ?? []) {
    for (const k of cell.quarters) add(quarters, k, 1);
    for (const k of cell.halves) add(quarters, k, 2);
  }
  for (const l of objects?.backstitch?.lines() ?? []) add(backstitch, l.key, Math.hypot(l.x1 - l.x0, l.y1 - l.y0) / 2);
  return { quarters, backstitch };
}
