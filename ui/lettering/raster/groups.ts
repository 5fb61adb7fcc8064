// Letters in groups far enough apart to be drawn alone, and the coverage
// counts of a text put together from its groups' kept counts.
import { coverageCounts, type CellBox, type Polygon } from "./coverage";
import type { OffsetGeometry } from "./geometry";
import type { LetteringKeep } from "./keep";

/** Polygons lying together across, with their extent in x and a fingerprint of their points. */
export interface PolygonGroup {
  readonly polygons: readonly Polygon[];
  readonly minX: number;
  readonly maxX: number;
  readonly print: string;
}

/** Two 32-bit FNV-1a hashes of the points' bits, with the polygons' lengths. */
function fingerprint(polygons: readonly Polygon[]): string {
  let a = 0x811c9dc5;
  let b = 0x01000193;
  const lengths: number[] = [];
  for (const p of polygons) {
    lengths.push(p.length);
    const words = new Uint32Array(p.buffer, p.byteOffset, p.length * 2);
    for (let i = 0; i < words.length; i++) {
      const w = words[i]!;
      a = Math.imul(a ^ w, 0x01000193);
      b = Math.imul(b ^ ((w >>> 16) | (w << 16)), 0x2c9277b5) + 0x6b43a9b5;
    }
  }
  return `${a >>> 0}.${b >>> 0}.${lengths.join(",")}`;
}

/**
 * The polygons in groups along x: a polygon starting more than `gap` past
 * the right edge of every polygon before it starts a new group. Groups are
 * in order across.
 */
export function groupPolygons(polygons: readonly Polygon[], gap: number): PolygonGroup[] {
  const spans = polygons.map((p) => {
    let [min, max] = [Infinity, -Infinity];
    for (let k = 0; k < p.length; k += 2) {
      min = Math.min(min, p[k]!);
      max = Math.max(max, p[k]!);
    }
    return { p, min, max };
  });
  spans.sort((s, t) => s.min - t.min);
  const groups: PolygonGroup[] = [];
  let members: Polygon[] = [];
  let [minX, maxX] = [Infinity, -Infinity];
  const close = () => {
    if (members.length > 0) groups.push({ polygons: members, minX, maxX, print: fingerprint(members) });
  };
  for (const s of spans) {
    if (!(s.min <= s.max)) continue;
    if (members.length > 0 && s.min - maxX > gap) {
      close();
      members = [];
      [minX, maxX] = [Infinity, -Infinity];
    }
    members.push(s.p);
    minX = Math.min(minX, s.min);
    maxX = Math.max(maxX, s.max);
  }
  close();
  return groups;
}

/** Cells past a column window that a polygon must stay beyond to leave it uncovered (a staggered row shifts half a cell). */
const COVERAGE_MARGIN = 2;

/**
 * The coverage counts of the box, as `coverageCounts` finds them: each
 * group of letters counted alone in its own columns (a polygon adds
 * nothing to columns it does not reach), or taken from the keep.
 */
export function keptCoverage(
  polygons: readonly Polygon[],
  box: CellBox,
  g: OffsetGeometry,
  n: number,
  keep: LetteringKeep,
): Uint8Array {
  const out = new Uint8Array(box.cols * box.rows);
  const m = COVERAGE_MARGIN;
  for (const group of groupPolygons(polygons, (2 * m + 3) * g.cellW)) {
    const from = Math.max(0, Math.floor(group.minX / g.cellW) - box.col - m);
    const to = Math.min(box.cols, Math.ceil(group.maxX / g.cellW) - box.col + m + 1);
    if (to <= from) continue;
    const where = [box.col + from, box.col + to, box.row, box.rows, n, g.cellW, g.offset, g.colParity, g.rowParity];
    const key = `${group.print}|${where.join("|")}`;
    let counts = keep.coverage.get(key);
    if (!counts) {
      counts = coverageCounts(group.polygons, box, g, n, { from, to });
      keep.coverage.set(key, counts);
    }
    const width = to - from;
    for (let r = 0; r < box.rows; r++) out.set(counts.subarray(r * width, (r + 1) * width), r * box.cols + from);
  }
  return out;
}
