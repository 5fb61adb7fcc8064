// A page photographed at a slant: its far side comes out smaller than its
// near side, so the grid's lines fan out and no single turn makes them
// straight. When the chart's border (the grid box) is found, the picture is
// mapped through the homography that makes that border a rectangle again.
import {
  applyHomography,
  blockDownsample,
  findGridBox,
  homographyFromRect,
  multiplyHomographies,
  translation,
  type Homography,
  type Point,
  type Quad,
} from "../../base/page-geometry";
import { grayAt, resample } from "./resample";
import { straightening } from "./straighten";
import type { GrayPicture } from "./types";

/** The side the grid box is looked for at: the size its finder is made for. */
const SEARCH_SIDE = 1600;
/**
 * A border whose corners all sit this close to a rectangle (a share of its
 * longer side, and at least a couple of pixels: about what the box finder
 * can tell apart) is read as it is, since resampling would only soften its
 * lines.
 */
const NEGLIGIBLE_SKEW = { share: 0.002, pixels: 2 };

/**
 * The map from the rectified picture to the given one that makes the grid
 * box `quad` the rectangle between its edges' mean positions, or nothing
 * when the box is already that rectangle within `NEGLIGIBLE_SKEW` or has no
 * area.
 */
export function rectifyingMap(quad: Quad): Homography | undefined {
  const [left, right] = [(quad[0].x + quad[3].x) / 2, (quad[1].x + quad[2].x) / 2];
  const [top, bottom] = [(quad[0].y + quad[1].y) / 2, (quad[2].y + quad[3].y) / 2];
  if (!(right - left > 1 && bottom - top > 1)) return undefined;
  const corners = [
    [left, top],
    [right, top],
    [right, bottom],
    [left, bottom],
  ];
  const skew = Math.max(...quad.map((p, i) => Math.hypot(p.x - corners[i][0], p.y - corners[i][1])));
  if (skew < Math.max(NEGLIGIBLE_SKEW.pixels, NEGLIGIBLE_SKEW.share * Math.max(right - left, bottom - top)))
    return undefined;
  const toQuad = homographyFromRect(right - left, bottom - top, quad);
  return (toQuad && multiplyHomographies(toQuad, translation(-left, -top))) ?? undefined;
}

/** A straight line through `p` along the unit vector `d`. */
interface Line {
  readonly p: Point;
  readonly d: Point;
}

/** The line through the points along their principal axis, or nothing with fewer than 8 points. */
function fitLine(points: readonly Point[]): Line | undefined {
  if (points.length < 8) return undefined;
  const mx = points.reduce((s, p) => s + p.x, 0) / points.length;
  const my = points.reduce((s, p) => s + p.y, 0) / points.length;
  let [sxx, syy, sxy] = [0, 0, 0];
  for (const p of points)
    [sxx, syy, sxy] = [sxx + (p.x - mx) ** 2, syy + (p.y - my) ** 2, sxy + (p.x - mx) * (p.y - my)];
  const angle = 0.5 * Math.atan2(2 * sxy, sxx - syy);
  return { p: { x: mx, y: my }, d: { x: Math.cos(angle), y: Math.sin(angle) } };
}

const distance = (line: Line, q: Point) => Math.abs((q.x - line.p.x) * line.d.y - (q.y - line.p.y) * line.d.x);

/**
 * The border line near the box's edge from `a` to `b`, measured in the
 * picture as `map` shows it (the picture's point at `map` of each point):
 * every two pixels along the edge's middle 80 %, the centre of the
 * darkness across it within `reach` pixels (the heavy border line outweighs
 * a minor line ending on it), and a line fitted through those centres, then
 * again without the ones more than a pixel off it.
 */
function borderLine(picture: GrayPicture, map: Homography, a: Point, b: Point, reach: number): Line | undefined {
  const length = Math.hypot(b.x - a.x, b.y - a.y);
  if (!(length > 1)) return undefined;
  const [ux, uy] = [(b.x - a.x) / length, (b.y - a.y) / length];
  const centres: Point[] = [];
  const values = new Float64Array(2 * reach + 1);
  for (let t = 0.1 * length; t <= 0.9 * length; t += 2) {
    const [x, y] = [a.x + ux * t, a.y + uy * t];
    let paper = 0;
    for (let s = -reach; s <= reach; s++) {
      const at = applyHomography(map, x - uy * s, y + ux * s);
      values[s + reach] = grayAt(picture, at.x, at.y);
      paper = Math.max(paper, values[s + reach]);
    }
    let [weight, moment] = [0, 0];
    for (let s = -reach; s <= reach; s++) {
      const w = (paper - values[s + reach]) ** 2;
      [weight, moment] = [weight + w, moment + w * s];
    }
    if (weight > 0) centres.push({ x: x - (uy * moment) / weight, y: y + (ux * moment) / weight });
  }
  const rough = fitLine(centres);
  return rough && fitLine(centres.filter((q) => distance(rough, q) <= 1));
}

function crossing(l: Line, m: Line): Point | undefined {
  const den = l.d.x * m.d.y - l.d.y * m.d.x;
  if (Math.abs(den) < 1e-9) return undefined;
  const t = ((m.p.x - l.p.x) * m.d.y - (m.p.y - l.p.y) * m.d.x) / den;
  return { x: l.p.x + t * l.d.x, y: l.p.y + t * l.d.y };
}

/** The small copy the grid box is looked for in, shown as `map` shows the picture. */
function searchCopy(picture: GrayPicture, map: Homography) {
  const small = blockDownsample({ width: picture.width, height: picture.height, data: picture.gray }, SEARCH_SIDE);
  if (map === IDENTITY) return small;
  // A block's corner pixel covers `scale` source pixels: its centre is half a block in.
  const s = small.scale;
  const toPicture: Homography = [s, 0, 0.5 * s - 0.5, 0, s, 0.5 * s - 0.5, 0, 0, 1];
  const toSmall: Homography = [1 / s, 0, 0.5 / s - 0.5, 0, 1 / s, 0.5 / s - 0.5, 0, 0, 1];
  const fromPicture = multiplyHomographies(map, toPicture);
  const inSmall = fromPicture && multiplyHomographies(toSmall, fromPicture);
  if (!inSmall) return small;
  const gray = new Uint8Array(small.data.length);
  for (let i = 0; i < gray.length; i++) gray[i] = Math.round(small.data[i]);
  const shown = resample({ width: small.width, height: small.height, gray }, inSmall);
  return { ...small, data: Float32Array.from(shown.gray) };
}

const IDENTITY: Homography = [1, 0, 0, 0, 1, 0, 0, 0, 1];

/**
 * The grid box of a picture as `map` shows it (the picture turned straight,
 * without resampling the whole picture for it): found in a copy at most
 * `SEARCH_SIDE` pixels a side, where it is the outside of the thickened
 * lines and only good to a couple of pixels, then each side moved onto the
 * middle of the border line it stands for. The rough box when a side cannot
 * be measured.
 */
export function findPictureGridBox(picture: GrayPicture, map: Homography = IDENTITY): Quad | undefined {
  const small = searchCopy(picture, map);
  const box = findGridBox(small);
  if (!box) return undefined;
  const back = (v: number) => (v + 0.5) * small.scale - 0.5;
  const rough = box.quad.map((p) => ({ x: back(p.x), y: back(p.y) })) as unknown as Quad;
  const reach = Math.ceil(4 * small.scale) + 2;
  const sides = rough.map((a, i) => borderLine(picture, map, a, rough[(i + 1) % 4], reach));
  const corners = sides.map((side, i) => {
    const before = sides[(i + 3) % 4];
    return side && before && crossing(before, side);
  });
  const moved = (q: Point | undefined, i: number) => q && Math.hypot(q.x - rough[i].x, q.y - rough[i].y) <= 2 * reach;
  return corners.every(moved) ? (corners as unknown as Quad) : rough;
}

/**
 * The picture turned straight and, when its grid box shows a slant, with
 * that box made a rectangle: both maps are applied in one resampling, since
 * each resampling softens the lines a little more.
 */
export function upright(picture: GrayPicture): GrayPicture {
  const turn = straightening(picture);
  const quad = findPictureGridBox(picture, turn);
  const box = quad && rectifyingMap(quad);
  const map = (box && (turn ? multiplyHomographies(turn, box) : box)) || turn;
  return map ? resample(picture, map) : picture;
}
