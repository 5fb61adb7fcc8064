/**
 * Path primitives for the symbol library, in the 100-unit box. A hollow
 * shape is its outline followed by the hole drawn the other way round, so it
 * reads correctly under either fill rule.
 */
type Pt = readonly [number, number];

const fmt = (n: number): string => String(Math.round(n * 100) / 100);
const rad = (deg: number): number => (deg * Math.PI) / 180;

/** A closed polygon; `reverse` walks it the other way round. */
export function polygon(points: readonly Pt[], reverse = false): string {
  const p = reverse ? [points[0], ...points.slice(1).reverse()] : points;
  return p.map(([x, y], i) => `${i ? "L" : "M"}${fmt(x)} ${fmt(y)}`).join("") + "Z";
}

/** A disc from two half arcs, starting at the top; clockwise unless `reverse`. */
export function disc(cx: number, cy: number, r: number, reverse = false): string {
  const s = reverse ? 0 : 1;
  const [x, t, b] = [fmt(cx), fmt(cy - r), fmt(cy + r)];
  return `M${x} ${t}A${fmt(r)} ${fmt(r)} 0 1 ${s} ${x} ${b}A${fmt(r)} ${fmt(r)} 0 1 ${s} ${x} ${t}Z`;
}

export const ring = (cx: number, cy: number, outer: number, inner: number): string =>
  disc(cx, cy, outer) + disc(cx, cy, inner, true);

export const rect = (x0: number, y0: number, x1: number, y1: number, reverse = false): string =>
  polygon(
    [
      [x0, y0],
      [x1, y0],
      [x1, y1],
      [x0, y1],
    ],
    reverse,
  );

/** A square of the given side centred on the box. */
export const square = (side: number, reverse = false): string =>
  rect(50 - side / 2, 50 - side / 2, 50 + side / 2, 50 + side / 2, reverse);

/** Corners of a regular polygon of circumradius r, the first at `startDeg` (0 = up, clockwise). */
export function regularPoints(cx: number, cy: number, r: number, n: number, startDeg = 0): Pt[] {
  return Array.from({ length: n }, (_, i) => {
    const a = rad(startDeg + (360 * i) / n);
    return [cx + r * Math.sin(a), cy - r * Math.cos(a)] as const;
  });
}

/** Corners of a diamond with half-diagonal a. */
export const diamondPoints = (a: number, cx = 50, cy = 50): Pt[] => [
  [cx, cy - a],
  [cx + a, cy],
  [cx, cy + a],
  [cx - a, cy],
];

/** Points scaled by k about (cx, cy). */
export const scalePoints = (points: readonly Pt[], k: number, cx: number, cy: number): Pt[] =>
  points.map(([x, y]) => [cx + (x - cx) * k, cy + (y - cy) * k] as const);

/** A filled outline with a similar hole of k times its size about (cx, cy). */
export const hollowPolygon = (points: readonly Pt[], k: number, cx = 50, cy = 50): string =>
  polygon(points) + polygon(scalePoints(points, k, cx, cy), true);

/** A star of n points alternating between radii outer and inner. */
export function starPoints(n: number, outer: number, inner: number, cx = 50, cy = 50, startDeg = 0): Pt[] {
  const out: Pt[] = [];
  for (let i = 0; i < 2 * n; i++) {
    const r = i % 2 ? inner : outer;
    const a = rad(startDeg + (180 * i) / n);
    out.push([cx + r * Math.sin(a), cy - r * Math.cos(a)]);
  }
  return out;
}

/**
 * n straight arms of width w reaching `length` from the centre, as one
 * outline (a plus for n = 4, an asterisk for n = 6).
 */
export function armPoints(n: number, length: number, w: number, startDeg = 0, cx = 50, cy = 50): Pt[] {
  const out: Pt[] = [];
  const innerR = w / 2 / Math.sin(Math.PI / n);
  const at = (deg: number, along: number, across: number): Pt => {
    const a = rad(deg);
    const [ux, uy] = [Math.sin(a), -Math.cos(a)];
    return [cx + ux * along - uy * across, cy + uy * along + ux * across];
  };
  for (let i = 0; i < n; i++) {
    const deg = startDeg + (360 * i) / n;
    out.push(at(deg - 180 / n, innerR, 0));
    out.push(at(deg, length, -w / 2));
    out.push(at(deg, length, w / 2));
  }
  return out;
}

/** A bar of width w from (x0, y0) to (x1, y1), square ends. */
export function barPoints(x0: number, y0: number, x1: number, y1: number, w: number): Pt[] {
  const len = Math.hypot(x1 - x0, y1 - y0);
  const nx = (-(y1 - y0) / len) * (w / 2);
  const ny = ((x1 - x0) / len) * (w / 2);
  return [
    [x0 + nx, y0 + ny],
    [x1 + nx, y1 + ny],
    [x1 - nx, y1 - ny],
    [x0 - nx, y0 - ny],
  ];
}

/**
 * Holes of a spoked wheel: four quarter-disc windows of radius r between
 * spokes of half-width t, the spokes turned by `deg`.
 */
export function wheelHoles(r: number, t: number, deg: number, quarters: readonly number[] = [0, 1, 2, 3]): string {
  const reach = Math.sqrt(r * r - t * t);
  const a = rad(deg);
  const map = ([x, y]: Pt): Pt => [50 + x * Math.cos(a) - y * Math.sin(a), 50 + x * Math.sin(a) + y * Math.cos(a)];
  return quarters
    .map((q) => {
      // quarter q of the unturned wheel: 0 top-right, 1 bottom-right, 2 bottom-left, 3 top-left
      const sx = q === 0 || q === 1 ? 1 : -1;
      const sy = q === 1 || q === 2 ? 1 : -1;
      const corner = map([sx * t, sy * t]);
      const p1 = map([sx * reach, sy * t]);
      const p2 = map([sx * t, sy * reach]);
      // walk corner → along the x spoke → arc → back along the y spoke: the arc's sense follows the quarter
      const sweep = sx * sy > 0 ? 1 : 0;
      return `M${fmt(corner[0])} ${fmt(corner[1])}L${fmt(p1[0])} ${fmt(p1[1])}A${fmt(r)} ${fmt(r)} 0 0 ${sweep} ${fmt(p2[0])} ${fmt(p2[1])}Z`;
    })
    .join("");
}

/** A heart of lobes of radius r centred at (50 ± dx, cy) meeting in a point at (50, tipY). */
export function heart(r: number, dx: number, cy: number, tipY: number): string {
  const tangent = (cx: number, side: 1 | -1): Pt => {
    // the tangent point from the tip to the lobe, on the lobe's outer side
    const vx = 50 - cx;
    const vy = tipY - cy;
    const d = Math.hypot(vx, vy);
    const base = Math.atan2(vy, vx);
    const off = Math.acos(r / d);
    const a = base + side * off;
    return [cx + r * Math.cos(a), cy + r * Math.sin(a)];
  };
  const left = tangent(50 - dx, 1);
  const right = tangent(50 + dx, -1);
  const dip = cy - Math.sqrt(Math.max(0, r * r - dx * dx));
  const R = fmt(r);
  return `M50 ${fmt(tipY)}L${fmt(left[0])} ${fmt(left[1])}A${R} ${R} 0 1 1 50 ${fmt(dip)}A${R} ${R} 0 1 1 ${fmt(right[0])} ${fmt(right[1])}Z`;
}

/** A teardrop: a disc of radius r about (50, cy) drawn to a point at (50, tipY) above it. */
export function teardrop(r: number, cy: number, tipY: number): string {
  const d = cy - tipY;
  const off = Math.acos(r / d);
  const left: Pt = [50 - r * Math.sin(off), cy - r * Math.cos(off)];
  const right: Pt = [50 + r * Math.sin(off), cy - r * Math.cos(off)];
  const R = fmt(r);
  return `M50 ${fmt(tipY)}L${fmt(right[0])} ${fmt(right[1])}A${R} ${R} 0 1 1 ${fmt(left[0])} ${fmt(left[1])}Z`;
}
