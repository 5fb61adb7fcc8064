// The regions of each garment's views: the sweaters' and jackets' from the
// silhouette, the other families' from the screen record's geometry.
import type { GarmentMark, GarmentRegion, GarmentView, ScenePoint } from "../../video/garment";
import {
  circularPonchos,
  dresses,
  hats,
  hoodie,
  infinity,
  loungePants,
  overalls,
  rectangle,
  scarves,
  SNAP_RADIUS,
  skirts,
  twoRectanglePonchos,
  varsityFromGeometry,
  wraps,
} from "./geometry-regions";
import type { GarmentDraft } from "../framework";
import type { RegionBuilder, RegionContext, RegionLayout } from "./types";
import { cosOfAngle, sinOfAngle } from "../maths";
import {
  drawSilhouette,
  mirrorPolygon,
  PROPORTIONS,
  torsoNumbers,
  type Silhouette,
  type TorsoNumbers,
} from "./silhouette";

/** The shade of the back seen through a front opening. */
export const BEHIND_SHADE = 0.72;
/** The back view's collar band, as a share of the collar's height. */
export const BACK_COLLAR_SHARE = 0.7;

const RING_POINTS = 48;

const NO_MARKS: Readonly<Record<GarmentView, readonly GarmentMark[]>> = { front: [], back: [] };

/** A region list drawn in order, each taking the next `z`. */
function ordered(regions: readonly Omit<GarmentRegion, "z">[]): GarmentRegion[] {
  return regions.map((region, z) => ({ ...region, z }));
}

/** The polygon's part on one side of the centre line (x ≥ 0 when `right`), cut along it. */
function halfOf(polygon: readonly ScenePoint[], right: boolean): ScenePoint[] {
  const sign = right ? 1 : -1;
  const out: ScenePoint[] = [];
  for (let i = 0; i < polygon.length; i++) {
    const a = polygon[i];
    const b = polygon[(i + 1) % polygon.length];
    const inA = sign * a[0] >= 0;
    const inB = sign * b[0] >= 0;
    if (inA) out.push(a);
    if (inA !== inB) out.push([0, a[1] + ((b[1] - a[1]) * (0 - a[0])) / (b[0] - a[0])]);
  }
  return out;
}

/** Both sleeves and cuffs: copy 1 on the viewer's left, copy 0 on the right, in both views. */
function arms(s: Silhouette, sleeveId: string, cuffId: string | undefined): Omit<GarmentRegion, "z">[] {
  const out: Omit<GarmentRegion, "z">[] = [
    { id: "sleeve_1", pieceId: sleeveId, copy: 0, polygon: s.sleeve },
    { id: "sleeve_-1", pieceId: sleeveId, copy: 1, polygon: mirrorPolygon(s.sleeve) },
  ];
  if (cuffId) {
    out.push(
      { id: "cuff_1", pieceId: cuffId, copy: 0, polygon: s.cuff },
      { id: "cuff_-1", pieceId: cuffId, copy: 1, polygon: mirrorPolygon(s.cuff) },
    );
  }
  return out;
}

const has = (draft: GarmentDraft, id: string) => draft.pieces.some((piece) => piece.id === id);

/** Points round an ellipse, counter-clockwise from its right end. */
function ellipse(cx: number, cy: number, a: number, b: number): ScenePoint[] {
  const points: ScenePoint[] = [];
  for (let k = 0; k < RING_POINTS; k++) {
    const t = (2 * Math.PI * k) / RING_POINTS;
    points.push([cx + a * cosOfAngle(t), cy + b * sinOfAngle(t)]);
  }
  return points;
}

/** The band round a neck opening, `height` wide, the opening as its hole: from `depth` below the shoulder to `rise` above it. */
function neckRing(n: TorsoNumbers, height: number, depth: number, rise: number) {
  const a = n.neckHalf * PROPORTIONS.neck;
  const b = (depth + rise) / 2;
  const cy = n.yHps + (rise - depth) / 2;
  return { polygon: ellipse(0, cy, a + height, b + height), hole: ellipse(0, cy, a, b) };
}

/** The inside seen through a neck opening, painted from the other panel, and the neckband round it. */
function neckRegions(
  ring: { polygon: ScenePoint[]; hole: ScenePoint[] },
  fillFrom: string,
  neckband: string | undefined,
): Omit<GarmentRegion, "z">[] {
  const inside: Omit<GarmentRegion, "z"> = {
    id: "inside",
    pieceId: "",
    copy: 0,
    polygon: ring.hole,
    mode: "fill",
    fillFrom,
    shade: BEHIND_SHADE,
  };
  if (!neckband) return [inside];
  return [
    inside,
    { id: "neckband", pieceId: neckband, copy: 0, polygon: ring.polygon, holes: [ring.hole], mode: "ring" },
  ];
}

/** A band `height` up (down when negative) from a curve, its rails running along it: its outline and rails. */
function bandAlong(rail: readonly ScenePoint[], height: number) {
  const outer = rail.map(([x, y]): ScenePoint => [x, y + height]);
  return { polygon: [...rail, ...outer.slice().reverse()], rails: [[...rail], outer] as const };
}

/** A neck curve's right half (from the centre out) made whole, running from −x to +x. */
const wholeCurve = (half: readonly ScenePoint[]): ScenePoint[] => [
  ...half
    .slice(1)
    .map(([x, y]): ScenePoint => [-x, y])
    .reverse(),
  ...half,
];

/** A band `height` wide up from the whole back neck, its rails running from −x to +x: its outline and rails. */
const backNeckBand = (s: Silhouette, height: number) => bandAlong(wholeCurve(s.backNeck), height);

/**
 * The neck trims of an open neck: the back trim along the back neck (in front, along the top of the opening,
 * where it shows behind) and the front trim along the front neck in two halves, each lying on the body below
 * its edge.
 */
function neckTrims(s: Silhouette, trim: number, opening: readonly ScenePoint[]) {
  // The opening runs counter-clockwise from its right end: its first half is the top.
  const top = opening.slice(0, RING_POINTS / 2 + 1);
  const trimBack = (rail: readonly ScenePoint[]): Omit<GarmentRegion, "z"> => ({
    id: "neck_trim_back",
    pieceId: "neck_trim_back",
    copy: 0,
    ...bandAlong(rail, -trim),
    mode: "band",
  });
  const left = s.neck.map(([x, y]): ScenePoint => [-x, y]).reverse();
  return {
    front: [
      trimBack(top.slice().reverse()),
      {
        id: "neck_trim_front_-1",
        pieceId: "neck_trim_front",
        copy: 0,
        ...bandAlong(left, -trim),
        mode: "band" as const,
        slice: [0, 0.5] as const,
      },
      {
        id: "neck_trim_front_1",
        pieceId: "neck_trim_front",
        copy: 0,
        ...bandAlong(s.neck, -trim),
        mode: "band" as const,
        slice: [0.5, 1] as const,
      },
    ],
    back: [trimBack(wholeCurve(s.backNeck))],
  };
}

/** The men's and children's pullovers: the back behind, the front, the hem rib, the neck's inside and its band. */
function pullover(context: RegionContext): RegionLayout {
  const { draft } = context;
  const kids = draft.garmentId.startsWith("pullover-sweater-kids");
  const n = torsoNumbers(draft, context.pictures, context.fitted, !kids);
  const s = drawSilhouette(n, { kids, gathered: false });
  const band = Math.max(n.collarHeight, 0.3);
  const frontRing = neckRing(n, band, n.frontNeckDepth, n.backNeckDepth);
  const backRing = neckRing(n, band, n.backNeckDepth, n.backNeckDepth);
  const neckband = has(draft, "neckband") ? "neckband" : undefined;
  const trims =
    has(draft, "neck_trim_front") && has(draft, "neck_trim_back")
      ? neckTrims(s, Math.max(n.collarHeight, 0.3), frontRing.hole)
      : { front: [], back: [] };
  const front = ordered([
    { id: "back", pieceId: "back", copy: 0, polygon: s.back, hidden: true, shade: BEHIND_SHADE, outline: false },
    ...arms(s, "sleeve", has(draft, "cuff") ? "cuff" : undefined),
    { id: "front", pieceId: "front", copy: 0, polygon: s.front },
    { id: "hem", pieceId: "hem_rib", copy: 0, polygon: s.rib },
    ...neckRegions(frontRing, "back", neckband),
    ...trims.front,
  ]);
  const back = ordered([
    ...arms(s, "sleeve", has(draft, "cuff") ? "cuff" : undefined),
    { id: "back", pieceId: "back", copy: 0, polygon: s.back },
    { id: "hem", pieceId: "hem_rib", copy: 0, polygon: s.rib },
    ...neckRegions(backRing, "front", neckband),
    ...trims.back,
  ]);
  return { views: ["front", "back"], regions: { front, back }, marks: NO_MARKS };
}

/** The share of a cardigan's front band running up the wearer's right front; as much runs down the left, the rest round the back neck. */
export const FRONT_BAND_SIDE = 0.42;

/** The men's cardigan: V-necked fronts over the back, the hem rib in three parts, the front band up the fronts and round the neck. */
function cardigan(context: RegionContext): RegionLayout {
  const { draft } = context;
  const n = torsoNumbers(draft, context.pictures, context.fitted, false);
  const s = drawSilhouette(n, { kids: false, gathered: false });
  const band = Math.max(n.collarHeight, 0.5);
  const neck = n.neckHalf * PROPORTIONS.neck;
  const yV = Math.max(n.yBody + 1, n.yHps - Math.max(n.frontNeckDepth, 4));
  const ribHalf = n.ribHalf * s.torso;
  const side: ScenePoint[] = s.front.slice(0, 3);
  const frontHalf: ScenePoint[] = [[0, n.yBody], ...side, [neck, n.yHps], [0, yV]];
  const hem = (x0: number, x1: number): ScenePoint[] => rectangle(x0, 0, x1, n.yBody);
  const bandRails = (sign: number): [ScenePoint[], ScenePoint[]] => {
    const inner: ScenePoint[] = [
      [0, 0],
      [0, yV],
      [sign * neck, n.yHps],
    ];
    const outer = inner.map(([x, y], k): ScenePoint => [x + sign * band, k === 0 ? y : y + band * 0.4]);
    return [inner, outer];
  };
  const bandRegion = (sign: number, id: string, copy: number, slice: readonly [number, number]) => {
    const rails = bandRails(sign);
    const polygon = [...rails[0], ...rails[1].slice().reverse()];
    return {
      id,
      pieceId: "front_neck_band",
      copy,
      polygon: sign > 0 ? polygon : polygon.reverse(),
      rails,
      mode: "band" as const,
      slice,
    };
  };
  const backNeck: Omit<GarmentRegion, "z"> = {
    id: "back_neck_band",
    pieceId: "front_neck_band",
    copy: 0,
    ...backNeckBand(s, band),
    mode: "band",
    slice: [FRONT_BAND_SIDE, 1 - FRONT_BAND_SIDE],
  };
  const front = ordered([
    { id: "back", pieceId: "back", copy: 0, polygon: s.back, hidden: true, shade: BEHIND_SHADE, outline: false },
    ...arms(s, "sleeve", has(draft, "cuff") ? "cuff" : undefined),
    {
      id: "inside",
      pieceId: "",
      copy: 0,
      polygon: [
        [-neck, n.yHps],
        [0, yV],
        [neck, n.yHps],
      ],
      mode: "fill",
      fillFrom: "back",
      shade: BEHIND_SHADE,
    },
    { id: "front_right", pieceId: "front_right", copy: 0, polygon: mirrorPolygon(frontHalf) },
    { id: "front_left", pieceId: "front_left", copy: 0, polygon: frontHalf },
    { id: "hem_right", pieceId: "hem_rib", copy: 0, polygon: hem(-ribHalf, 0), slice: [0, 0.25] },
    { id: "hem_left", pieceId: "hem_rib", copy: 0, polygon: hem(0, ribHalf), slice: [0.75, 1] },
    bandRegion(-1, "front_band_-1", 1, [0, FRONT_BAND_SIDE]),
    bandRegion(1, "front_band_1", 0, [1 - FRONT_BAND_SIDE, 1]),
  ]);
  const back = ordered([
    ...arms(s, "sleeve", has(draft, "cuff") ? "cuff" : undefined),
    { id: "back", pieceId: "back", copy: 0, polygon: s.back },
    { id: "hem_back", pieceId: "hem_rib", copy: 0, polygon: hem(-ribHalf, ribHalf), slice: [0.25, 0.75] },
    backNeck,
  ]);
  return { views: ["front", "back"], regions: { front, back }, marks: NO_MARKS };
}

/** How wide a welt pocket's opening shows beside the welt, inches, and how dark its pouch shows inside. */
const POCKET_OPENING = 0.35;
export const POUCH_SHADE = 0.55;

/** The men's varsity jacket: fronts cut at the centre line over the back, snap bands, pockets, collar and cuffs. */
function varsityMens(context: RegionContext): RegionLayout {
  const { draft, input } = context;
  const n = torsoNumbers(draft, context.pictures, context.fitted, false);
  const s = drawSilhouette(n, { kids: false, gathered: true });
  const ribs = input.finishedPreview === 2;
  const bandHalf = Math.max(n.ribHeight / 2, 0.5) / 2;
  const collar = Math.max(n.collarHeight, 0.5);
  const snapTop = n.yHps - n.frontNeckDepth;
  const pocketW = 1.2;
  const pocketH = Math.max((n.yUa - n.yBody) * 0.45, 2);
  const pocketX = (n.chestHalf * s.torso) / 2;
  const pocket = (side: number): ScenePoint[] =>
    [
      [pocketX - pocketW / 2, n.yBody + 1],
      [pocketX + pocketW / 2, n.yBody + 1],
      [pocketX + pocketW / 2, n.yBody + 1 + pocketH],
      [pocketX - pocketW / 2, n.yBody + 1 + pocketH],
    ].map(([x, y]): ScenePoint => [side * x, y]);
  const collarWing = (side: number, id: string, copy: number, slice: readonly [number, number]) => {
    const inner = s.neck.map(([x, y]): ScenePoint => [side * x, y]);
    const outer = s.neck.map(
      ([x, y]): ScenePoint => [side * (x + 0.3 * collar + collar * (1 - y / n.yHps)), y + collar * 0.3],
    );
    const ring = [...inner, ...outer.slice().reverse()];
    const wing = { id, pieceId: "collar", copy, polygon: side > 0 ? ring : ring.reverse(), slice };
    // Drafted for the finished preview, the wings run as bands between the neck and their outer edge.
    return ribs ? { ...wing, rails: [inner, outer] as const, mode: "band" as const, ribAcross: true } : wing;
  };
  const rib = ribs ? { ribAcross: true } : {};
  // Drafted for the finished preview, the waistband shows each front's part in front and the back's behind.
  const ribHalf = n.ribHalf * s.torso;
  const waistbandFront: Omit<GarmentRegion, "z">[] = ribs
    ? [
        {
          id: "waistband_-1",
          pieceId: "waistband",
          copy: 0,
          polygon: rectangle(-ribHalf, 0, 0, n.yBody),
          slice: [0, 0.25],
          ...rib,
        },
        {
          id: "waistband_1",
          pieceId: "waistband",
          copy: 0,
          polygon: rectangle(0, 0, ribHalf, n.yBody),
          slice: [0.75, 1],
          ...rib,
        },
      ]
    : [{ id: "waistband", pieceId: "waistband", copy: 0, polygon: s.rib }];
  const waistbandBack: Omit<GarmentRegion, "z"> = {
    id: "waistband",
    pieceId: "waistband",
    copy: 0,
    polygon: s.rib,
    ...(ribs && { slice: [0.25, 0.75] as const, ...rib }),
  };
  // Drafted for the finished preview, each welt has its opening beside it on the centre's side, the pouch
  // seen shaded inside.
  const opening = (side: number): ScenePoint[] =>
    rectangle(
      pocketX - pocketW / 2 - POCKET_OPENING,
      n.yBody + 1.2,
      pocketX - pocketW / 2,
      n.yBody + 0.8 + pocketH,
    ).map(([x, y]): ScenePoint => [side * x, y]);
  const pockets: Omit<GarmentRegion, "z">[] = has(draft, "pocket_welt")
    ? [
        ...(ribs && has(draft, "pocket_pouch")
          ? [
              { id: "pouch_-1", pieceId: "pocket_pouch", copy: 1, polygon: opening(-1), shade: POUCH_SHADE },
              { id: "pouch_1", pieceId: "pocket_pouch", copy: 0, polygon: opening(1), shade: POUCH_SHADE },
            ]
          : []),
        { id: "pocket_-1", pieceId: "pocket_welt", copy: 1, polygon: pocket(-1) },
        { id: "pocket_1", pieceId: "pocket_welt", copy: 0, polygon: pocket(1) },
      ]
    : [];
  const front = ordered([
    { id: "back", pieceId: "back", copy: 0, polygon: s.back, hidden: true, shade: BEHIND_SHADE, outline: false },
    ...arms(s, "sleeve", "cuff").map((region) => (region.pieceId === "cuff" ? { ...region, ...rib } : region)),
    {
      id: "collar_inner",
      pieceId: "collar",
      copy: 0,
      polygon: rectangle(-n.neckHalf, snapTop, n.neckHalf, n.yHps + collar * 0.3),
      slice: [0.4, 0.6],
      ...rib,
    },
    { id: "front_right", pieceId: "front_right", copy: 0, polygon: halfOf(s.front, false) },
    { id: "front_left", pieceId: "front_left", copy: 0, polygon: halfOf(s.front, true) },
    ...waistbandFront,
    { id: "snap_band_-1", pieceId: "snap_band", copy: 1, polygon: rectangle(-2 * bandHalf, 0, 0, snapTop) },
    { id: "snap_band_1", pieceId: "snap_band", copy: 0, polygon: rectangle(0, 0, 2 * bandHalf, snapTop) },
    ...pockets,
    collarWing(-1, "collar_-1", 1, [0, 0.4]),
    collarWing(1, "collar_1", 0, [0.6, 1]),
  ]);
  const backCollar = BACK_COLLAR_SHARE * collar;
  const back = ordered([
    ...arms(s, "sleeve", "cuff").map((region) => (region.pieceId === "cuff" ? { ...region, ...rib } : region)),
    { id: "back", pieceId: "back", copy: 0, polygon: s.back },
    waistbandBack,
    ...(has(draft, "back_neck_band")
      ? [
          {
            id: "back_neck_band",
            pieceId: "back_neck_band",
            copy: 0,
            polygon: rectangle(-n.neckHalf, n.yHps - n.backNeckDepth, n.neckHalf, n.yHps),
          },
        ]
      : []),
    { id: "collar_back", pieceId: "collar", copy: 0, ...backNeckBand(s, backCollar), mode: "band", ...rib },
  ]);
  const snaps: GarmentMark[] = [];
  const count = 5;
  for (let k = 0; k < count; k++)
    snaps.push({ x: 0, y: n.yBody + ((snapTop - n.yBody) * (k + 0.5)) / count, r: SNAP_RADIUS });
  return { views: ["front", "back"], regions: { front, back }, marks: { front: snaps, back: [] } };
}

const PONCHO_SHAPES = ["kids", "womens", "mens"];

/** The region builder of each garment covered so far, by garment id. */
const BUILDERS: Readonly<Record<string, RegionBuilder>> = {
  "varsity-jacket-mens": varsityMens,
  "varsity-jacket-womens": varsityFromGeometry,
  "varsity-jacket-kids": varsityFromGeometry,
  "pullover-sweater-mens": pullover,
  "pullover-sweater-kids": pullover,
  "cardigan-mens": cardigan,
  "zip-hood-hoodie": hoodie,
  "fit-flare-dress-womens": dresses,
  "fit-flare-dress-girls": dresses,
  "beanie-hat": hats,
  "slouchy-hat": hats,
  "earflap-hat": hats,
  scarf: scarves,
  infinity,
  wrap: wraps,
  ...Object.fromEntries(PONCHO_SHAPES.map((shape) => [`poncho-two-rectangle-${shape}`, twoRectanglePonchos])),
  ...Object.fromEntries(PONCHO_SHAPES.map((shape) => [`poncho-circular-${shape}`, circularPonchos])),
  "lounge-pants-adult": loungePants,
  "lounge-pants-kids": loungePants,
  "skirt-womens": skirts,
  "skirt-girls": skirts,
  "overalls-adult": overalls,
  "overalls-kids": overalls,
};

/** The garment ids a scene is built for. */
export const SCENE_GARMENTS: readonly string[] = Object.keys(BUILDERS);

export const regionBuilderFor = (garmentId: string): RegionBuilder | undefined =>
  Object.hasOwn(BUILDERS, garmentId) ? BUILDERS[garmentId] : undefined;
