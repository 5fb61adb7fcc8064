import type { QrMatrix } from "./encode";

/** Modules of light margin on every side, as readers expect. */
const QUIET_ZONE = 4;

/**
 * SVG path data of the dark modules, one unit square each, shifted by the
 * quiet zone; `size` is the side of the view box that holds symbol and margin.
 */
export function qrSvgPath(matrix: QrMatrix): { path: string; size: number } {
  const parts: string[] = [];
  matrix.forEach((row, y) =>
    row.forEach((dark, x) => {
      if (dark) parts.push(`M${x + QUIET_ZONE} ${y + QUIET_ZONE}h1v1h-1z`);
    }),
  );
  return { path: parts.join(""), size: matrix.length + 2 * QUIET_ZONE };
}
