// Measures of a stitch path.
import type { EmbroideryCommand, EmbroideryStitch } from "./types";

export interface DesignExtents {
  readonly minX: number;
  readonly maxX: number;
  readonly minY: number;
  readonly maxY: number;
}

/** The box of every record but "end"; all four 0 when there is none. */
export function designExtents(stitches: readonly EmbroideryStitch[]): DesignExtents {
  let minX = Infinity;
  let maxX = -Infinity;
  let minY = Infinity;
  let maxY = -Infinity;
  for (const s of stitches) {
    if (s.cmd === "end") continue;
    if (s.x < minX) minX = s.x;
    if (s.x > maxX) maxX = s.x;
    if (s.y < minY) minY = s.y;
    if (s.y > maxY) maxY = s.y;
  }
  return minX === Infinity ? { minX: 0, maxX: 0, minY: 0, maxY: 0 } : { minX, maxX, minY, maxY };
}

/** Width and height in millimetres. */
export function designSizeMm(stitches: readonly EmbroideryStitch[]): { readonly width: number; readonly height: number } {
  const e = designExtents(stitches);
  return { width: (e.maxX - e.minX) / 10, height: (e.maxY - e.minY) / 10 };
}

export type CommandCounts = Readonly<Record<EmbroideryCommand, number>>;

export function countCommands(stitches: readonly EmbroideryStitch[]): CommandCounts {
  const counts = { stitch: 0, jump: 0, trim: 0, stop: 0, colorChange: 0, end: 0 };
  for (const s of stitches) counts[s.cmd]++;
  return counts;
}
