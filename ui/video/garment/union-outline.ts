// The outline of a set of quads that share edges: the edges no other quad
// shares in the opposite direction, chained into loops, with only the true
// corners kept and, where asked, rounded by quadratic curves.

/** Points are the same when they agree to this. */
const SAME = 0.0001;
/** A turn smaller than this cross product is no corner. */
const STRAIGHT = 0.00000001;
/** Points of each rounded corner's curve. */
const CURVE_POINTS = 9;

const pointKey = (x: number, y: number): string => `${Math.round(x / SAME)},${Math.round(y / SAME)}`;

/** An outer edge's key, from its start to its end. */
export const edgeKey = (x0: number, y0: number, x1: number, y1: number): string =>
  `${pointKey(x0, y0)}>${pointKey(x1, y1)}`;

interface Edge {
  readonly x0: number;
  readonly y0: number;
  readonly x1: number;
  readonly y1: number;
  readonly from: string;
  readonly to: string;
}

/** The quads' edges that no other quad has in the opposite direction, in quad and corner order. */
export function outerEdges(quads: readonly (readonly number[])[]): Edge[] {
  const all: Edge[] = [];
  for (const q of quads) {
    for (let k = 0; k < 4; k++) {
      const j = (k + 1) % 4;
      const [x0, y0, x1, y1] = [q[2 * k], q[2 * k + 1], q[2 * j], q[2 * j + 1]];
      const from = pointKey(x0, y0);
      const to = pointKey(x1, y1);
      if (from !== to) all.push({ x0, y0, x1, y1, from, to });
    }
  }
  const counts = new Map<string, number>();
  for (const e of all) counts.set(`${e.from}>${e.to}`, (counts.get(`${e.from}>${e.to}`) ?? 0) + 1);
  return all.filter((e) => !counts.has(`${e.to}>${e.from}`));
}

/**
 * The union's loops as flat x, y lists. Corners whose incoming and outgoing
 * edges both lie in `roundEdges` (every edge when it is absent) are replaced
 * by a curve from c back along the incoming edge, through the corner as
 * control point, to c along the outgoing one, c = min(radius, 0.45 × either
 * edge's length).
 */
export function unionOutline(
  quads: readonly (readonly number[])[],
  radius: number,
  roundEdges?: ReadonlySet<string>,
): number[][] {
  const edges = outerEdges(quads);
  const startingAt = new Map<string, number[]>();
  edges.forEach((e, i) => {
    const list = startingAt.get(e.from);
    if (list) list.push(i);
    else startingAt.set(e.from, [i]);
  });
  const used = new Uint8Array(edges.length);
  const loops: number[][] = [];
  for (let first = 0; first < edges.length; first++) {
    if (used[first]) continue;
    const chain: Edge[] = [];
    let at = first;
    while (at >= 0) {
      used[at] = 1;
      chain.push(edges[at]);
      if (edges[at].to === edges[first].from) break;
      at = startingAt.get(edges[at].to)?.find((i) => !used[i]) ?? -1;
    }
    const loop = cornersOf(chain, radius, roundEdges);
    if (loop) loops.push(loop);
  }
  return loops;
}

/** The chain's true corners, rounded where asked; null when fewer than three are left. */
function cornersOf(chain: readonly Edge[], radius: number, roundEdges?: ReadonlySet<string>): number[] | null {
  // corner k sits at the start of chain[k]: incoming chain[k − 1], outgoing chain[k]
  const n = chain.length;
  const corners: number[] = [];
  for (let k = 0; k < n; k++) {
    const a = chain[(k + n - 1) % n];
    const b = chain[k];
    const cross = (a.x1 - a.x0) * (b.y1 - b.y0) - (a.y1 - a.y0) * (b.x1 - b.x0);
    if (Math.abs(cross) > STRAIGHT) corners.push(k);
  }
  if (corners.length < 3) return null;
  const out: number[] = [];
  const m = corners.length;
  for (let c = 0; c < m; c++) {
    const k = corners[c];
    const [x, y] = [chain[k].x0, chain[k].y0];
    const incoming = chain[(k + n - 1) % n];
    const outgoing = chain[k];
    const round =
      !roundEdges ||
      (roundEdges.has(`${incoming.from}>${incoming.to}`) && roundEdges.has(`${outgoing.from}>${outgoing.to}`));
    if (!round || !(radius > 0)) {
      out.push(x, y);
      continue;
    }
    const prev = chain[corners[(c + m - 1) % m]];
    const next = chain[corners[(c + 1) % m]];
    const inLength = Math.hypot(x - prev.x0, y - prev.y0);
    const outLength = Math.hypot(next.x0 - x, next.y0 - y);
    const r = Math.min(radius, 0.45 * inLength, 0.45 * outLength);
    const [sx, sy] = [x + ((prev.x0 - x) / inLength) * r, y + ((prev.y0 - y) / inLength) * r];
    const [ex, ey] = [x + ((next.x0 - x) / outLength) * r, y + ((next.y0 - y) / outLength) * r];
    for (let i = 0; i < CURVE_POINTS; i++) {
      const t = i / (CURVE_POINTS - 1);
      const [w0, w1, w2] = [(1 - t) * (1 - t), 2 * t * (1 - t), t * t];
      out.push(w0 * sx + w1 * x + w2 * ex, w0 * sy + w1 * y + w2 * ey);
    }
  }
  return out;
}
