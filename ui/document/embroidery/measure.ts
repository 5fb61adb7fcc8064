// Measures of a stitch path.
import type { EmbroideryCommand, EmbroideryPath } from "./types";
import { CMD, EMBROIDERY_COMMANDS } from "./types";

export interface DesignExtents {
  readonly minX: number;
  readonly maxX: number;
  readonly minY: number;
  readonly maxY: number;
}

/** The box of every record but "end"; all four 0 when there is none. */
export function designExtents(path: EmbroideryPath): DesignExtents {
  let minX = Infinity;
  let maxX = -Infinity;
  let minY = Infinity;
  let maxY = -Infinity;
  const { x, y, cmd } = path;
  for (let i = 0; i < path.length; i++) {
    if (cmd[i] === CMD.end) continue;
    if (x[i] < minX) minX = x[i];
    if (x[i] > maxX) maxX = x[i];
    if (y[i] < minY) minY = y[i];
    if (y[i] > maxY) maxY = y[i];
  }
  return minX === Infinity ? { minX: 0, maxX: 0, minY: 0, maxY: 0 } : { minX, maxX, minY, maxY };
}

/** Width and height in millimetres. */
export function designSizeMm(path: EmbroideryPath): { readonly width: number; readonly height: number } {
  const e = designExtents(path);
  return { width: (e.maxX - e.minX) / 10, height: (e.maxY - e.minY) / 10 };
}

export type CommandCounts = Readonly<Record<EmbroideryCommand, number>>;

export function countCommands(path: EmbroideryPath): CommandCounts {
  const byCode = new Array<number>(EMBROIDERY_COMMANDS.length).fill(0);
  for (let i = 0; i < path.length; i++) byCode[path.cmd[i]]++;
  return Object.fromEntries(EMBROIDERY_COMMANDS.map((name, code) => [name, byCode[code]])) as Record<
    EmbroideryCommand,
    number
  >;
}
