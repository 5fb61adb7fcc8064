import type { OutlineCommand } from "../../base/outline";
import type { Polygon } from "./coverage";

/** Curves are flattened to within this many rows. */
const TOLERANCE = 1 / 64;
const MAX_SEGMENTS = 256;
/** A text's outline never takes more points than this; a font that would is drawn as nothing. */
export const MAX_OUTLINE_POINTS = 4_000_000;

const segments = (d: number, factor: number): number =>
  Number.isFinite(d) ? Math.min(MAX_SEGMENTS, Math.max(1, Math.ceil(Math.sqrt((factor * d) / (4 * TOLERANCE))))) : 1;

/**
 * The outline as closed polygons in row units: every point is (x × scale +
 * dx, y × scale + dy). A quadratic gets √(d / 4tol) segments and a cubic
 * √(3d / 4tol), d being the length of the curve's second difference (a
 * cubic's larger one), at most 256. Polygons of fewer than three points or
 * with a point that is not a finite number are dropped; too many points in
 * all gives no polygons.
 */
export function flattenOutline(commands: readonly OutlineCommand[], scale: number, dx = 0, dy = 0): Polygon[] {
  const polygons: Polygon[] = [];
  let points: number[] = [];
  let total = 0;
  let x = 0;
  let y = 0;
  const close = () => {
    if (points.length >= 6 && points.every(Number.isFinite)) {
      polygons.push(Float64Array.from(points));
      total += points.length >> 1;
    }
    points = [];
  };
  const to = (px: number, py: number) => {
    x = px;
    y = py;
    points.push(px * scale + dx, py * scale + dy);
  };
  for (const command of commands) {
    if (total > MAX_OUTLINE_POINTS) return [];
    switch (command.c) {
      case "M":
        close();
        to(command.x, command.y);
        break;
      case "L":
        to(command.x, command.y);
        break;
      case "Q": {
        const d = Math.hypot(x - 2 * command.x1 + command.x, y - 2 * command.y1 + command.y) * scale;
        const count = segments(d, 1);
        const [x0, y0] = [x, y];
        for (let i = 1; i <= count; i++) {
          const t = i / count;
          const u = 1 - t;
          to(
            u * u * x0 + 2 * u * t * command.x1 + t * t * command.x,
            u * u * y0 + 2 * u * t * command.y1 + t * t * command.y,
          );
        }
        break;
      }
      case "C": {
        const d =
          Math.max(
            Math.hypot(x - 2 * command.x1 + command.x2, y - 2 * command.y1 + command.y2),
            Math.hypot(command.x1 - 2 * command.x2 + command.x, command.y1 - 2 * command.y2 + command.y),
          ) * scale;
        const count = segments(d, 3);
        const [x0, y0] = [x, y];
        for (let i = 1; i <= count; i++) {
          const t = i / count;
          const u = 1 - t;
          const [a, b, c, e] = [u * u * u, 3 * u * u * t, 3 * u * t * t, t * t * t];
          to(
            a * x0 + b * command.x1 + c * command.x2 + e * command.x,
            a * y0 + b * command.y1 + c * command.y2 + e * command.y,
          );
        }
        break;
      }
      case "Z":
        close();
        break;
    }
  }
  close();
  return total > MAX_OUTLINE_POINTS ? [] : polygons;
}
