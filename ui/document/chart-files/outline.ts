// Outline line records, shared by both cross-stitch layouts: what is
// verified, what is skipped, and the warnings about them.
import { skippedSection, type SkippedSection } from "../format/import-safety";
import { plural } from "./bytes";
import type { ImportWarning, OutlineLine } from "./types";

export const MAX_OUTLINES = 200_000;

export interface RawOutline {
  readonly offset: number;
  readonly size: number;
  readonly x0: number;
  readonly y0: number;
  readonly sub0: number;
  readonly x1: number;
  readonly y1: number;
  readonly sub1: number;
  /** Palette position from 1. */
  readonly index: number;
}

export interface OutlineGrid {
  readonly cols: number;
  readonly rows: number;
  readonly paletteSize: number;
  /** The smallest coordinate a record may use (1 in the fixed layout, 0 in the other). */
  readonly origin: 0 | 1;
}

const clamp = (v: number, max: number): number => Math.max(0, Math.min(max, v));

/** Verified lines in half-cell units, with the sections and warnings of the rest. */
export function readOutlines(
  records: readonly RawOutline[],
  grid: OutlineGrid,
  warnings: ImportWarning[],
  skipped: SkippedSection[],
): OutlineLine[] {
  const { cols, rows, origin } = grid;
  const maxX = origin === 1 ? cols + 1 : cols;
  const maxY = origin === 1 ? rows + 1 : rows;
  const oddSubs = new Set<number>();
  let unverified = 0;
  let missing = 0;
  let dropped = 0;
  const lines: OutlineLine[] = [];
  for (const r of records) {
    const subsOk = r.sub0 === 1 && r.sub1 === 1;
    const inside =
      [r.x0, r.x1].every((x) => x >= origin && x <= maxX) && [r.y0, r.y1].every((y) => y >= origin && y <= maxY);
    if (!subsOk || !inside) {
      for (const s of [r.sub0, r.sub1]) if (s !== 1) oddSubs.add(s);
      unverified++;
      skipped.push(skippedSection("unverified outline record", r.offset, r.size));
      continue;
    }
    if (r.index < 1 || r.index > grid.paletteSize) {
      missing++;
      skipped.push(skippedSection("outline record with missing palette colour", r.offset, r.size));
      continue;
    }
    const half = (v: number, sub: number, max: number) => clamp(2 * (v - origin) + (sub - 1), 2 * max);
    const line = {
      x0: half(r.x0, r.sub0, cols),
      y0: half(r.y0, r.sub0, rows),
      x1: half(r.x1, r.sub1, cols),
      y1: half(r.y1, r.sub1, rows),
      index: r.index,
    };
    if (line.x0 === line.x1 && line.y0 === line.y1) dropped++;
    else lines.push(line);
  }
  if (dropped > 0) {
    warnings.push({
      kind: "truncated",
      detail: `${dropped} outline ${plural(dropped, "line", "lines")} started and ended in the same place and ${plural(dropped, "was", "were")} dropped.`,
    });
  }
  if (missing > 0) {
    warnings.push({
      kind: "paletteIndexOutOfRange",
      detail: `${missing} outline ${plural(missing, "line", "lines")} named a thread colour the file does not list; ${plural(missing, "it was", "they were")} dropped.`,
    });
  }
  if (oddSubs.size > 0 && unverified > 0) {
    const list = [...oddSubs].sort((a, b) => a - b).join(", ");
    warnings.push({
      kind: "unverifiedBackstitchSubCell",
      detail: `Outline lines used sub-cell ${plural(oddSubs.size, "position", "positions")} ${list}, which we have never seen; those lines were skipped because their positions cannot be verified.`,
    });
  }
  return lines;
}

/** The warning and section when a file claims more outline lines than can be read. */
export function outlineShortfall(
  count: number,
  readable: number,
  capped: boolean,
  from: number,
  end: number,
  warnings: ImportWarning[],
  skipped: SkippedSection[],
): void {
  warnings.push({
    kind: capped ? "capped" : "truncated",
    detail: `The file claims ${count} outline lines; ${readable} could be read.`,
  });
  skipped.push(skippedSection("unreadable outline section", from, end - from));
}
