// A page's chart grid among everything else it draws: the largest set of
// lines of one length on each axis, split into heavier and minor lines.
import { NO_LINES, type AxisLines, type GridLineSegment, type PageGrid } from "./types";

const MIN_LINES = 5;
const half = (value: number) => Math.round(value * 2) / 2;

function axisLines(segments: readonly GridLineSegment[]): AxisLines | undefined {
  if (segments.length < MIN_LINES) return undefined;
  const groups = new Map<string, GridLineSegment[]>();
  for (const s of segments) {
    const key = `${half(s.a)} ${half(s.b)}`;
    const group = groups.get(key);
    if (group) group.push(s);
    else groups.set(key, [s]);
  }
  let grid: GridLineSegment[] = [];
  for (const group of groups.values()) if (group.length > grid.length) grid = group;
  if (grid.length < MIN_LINES) return undefined;

  const kept: { pos: number; width: number }[] = [];
  for (const s of [...grid].sort((x, y) => x.pos - y.pos)) {
    const last = kept.at(-1);
    if (last && s.pos - last.pos < 0.005) last.width = Math.max(last.width, s.width);
    else kept.push({ pos: s.pos, width: s.width });
  }
  const thinnest = Math.min(...kept.map((k) => k.width));
  const minorUpTo = Math.max(1.25 * thinnest, thinnest + 0.05);
  return {
    strong: kept.filter((k) => k.width > minorUpTo).map((k) => k.pos),
    minor: kept.filter((k) => k.width <= minorUpTo).map((k) => k.pos),
  };
}

/** The page's grid lines per axis; nothing when neither axis has a usable group. */
export function groupPageGrid(segments: readonly GridLineSegment[]): PageGrid | undefined {
  const v = axisLines(segments.filter((s) => s.axis === "v"));
  const h = axisLines(segments.filter((s) => s.axis === "h"));
  if (!v && !h) return undefined;
  return { v: v ?? NO_LINES, h: h ?? NO_LINES };
}
