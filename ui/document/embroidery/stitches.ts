// Records of a columnar path as objects, and the other way round.
import type { EmbroideryPath, EmbroideryStitch } from "./types";
import { CMD, EMBROIDERY_COMMANDS } from "./types";

export function stitchAt(path: EmbroideryPath, i: number): EmbroideryStitch {
  return { x: path.x[i], y: path.y[i], cmd: EMBROIDERY_COMMANDS[path.cmd[i]] };
}

export function listStitches(path: EmbroideryPath): EmbroideryStitch[] {
  return Array.from({ length: path.length }, (_, i) => stitchAt(path, i));
}

export function pathOf(stitches: readonly EmbroideryStitch[]): EmbroideryPath {
  return {
    length: stitches.length,
    x: Int32Array.from(stitches, (s) => s.x),
    y: Int32Array.from(stitches, (s) => s.y),
    cmd: Uint8Array.from(stitches, (s) => CMD[s.cmd]),
  };
}
