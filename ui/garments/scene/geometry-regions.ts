// The regions of the garments drawn from their screen record's geometry:
// each layer of a view taken by the drafted piece that makes it, mirrored
// pairs told apart by the side of the centre line they lie on.
import { chartGridSize, parseHex } from "../../document";
import type { GarmentMark, GarmentRegion, GarmentView, ScenePoint } from "../../video/garment";
import { screenRecord } from "../cards";
import type { GarmentDraft, GarmentInput } from "../framework";
import { clipHalfPlane, cosOfAngle, ellipticalArc, sinOfAngle } from "../maths";
import type { LayersGeometry, SchematicLayer } from "../schematic";
import { draftedCell } from "./draft";
import type { RegionContext, RegionLayout } from "./types";

/** A snap's radius, inches. */
export const SNAP_RADIUS = 0.3;

/** What a layer becomes: its piece, which copy, and the drawing options it takes. */
interface Taken {
  readonly pieceId: string;
  readonly copy?: number;
  readonly extra?: Partial<GarmentRegion>;
}

/** The side of the centre line a layer lies on, seen from the view: 1 right, -1 left. */
type Side = 1 | -1;

type LayerMap = (
  layerId: string,
  view: GarmentView,
  side: Side,
  layer: SchematicLayer,
  input: GarmentInput,
) => Taken | undefined;

/** The copy of a mirrored pair: 1 on the viewer's left, 0 on the right, in both views. */
const pairCopy = (side: Side) => (side < 0 ? 1 : 0);

/** The wearer's left front (or hood half, or pocket) is on the viewer's right from the front, on the left from the back. */
const wearerSide = (view: GarmentView, side: Side): "left" | "right" =>
  (view === "front") === side > 0 ? "left" : "right";

const meanX = (polygon: readonly ScenePoint[]) => polygon.reduce((sum, [x]) => sum + x, 0) / polygon.length;

/** The rectangle from (x0, y0) to (x1, y1), anticlockwise from its lower left corner. */
export const rectangle = (x0: number, y0: number, x1: number, y1: number): ScenePoint[] => [
  [x0, y0],
  [x1, y0],
  [x1, y1],
  [x0, y1],
];

const has = (draft: GarmentDraft, id: string) => draft.pieces.some((piece) => piece.id === id);

/** A builder over the record's geometry of the input in each of the record's views. */
export function fromGeometry(
  map: LayerMap,
  after?: (list: GarmentRegion[], context: RegionContext, view: GarmentView) => GarmentRegion[],
) {
  return (context: RegionContext): RegionLayout => {
    const { draft, input } = context;
    const record = screenRecord(draft.garmentId);
    if (!record?.geometry) throw new RangeError(`${draft.garmentId} has no screen geometry`);
    const regions: Record<GarmentView, GarmentRegion[]> = { front: [], back: [] };
    const marks: Record<GarmentView, GarmentMark[]> = { front: [], back: [] };
    for (const view of record.views) {
      const geometry = record.geometry(input, view);
      marks[view] = marksOf(geometry);
      const list: GarmentRegion[] = [];
      for (const layer of geometry.layers) {
        const taken = map(layer.id, view, meanX(layer.polygon) >= 0 ? 1 : -1, layer, input);
        if (!taken || (taken.pieceId !== "" && !has(draft, taken.pieceId))) continue;
        list.push({
          id: layer.id,
          pieceId: taken.pieceId,
          copy: taken.copy ?? 0,
          z: list.length,
          polygon: layer.polygon,
          ...(layer.holes && { holes: layer.holes }),
          ...(layer.outline === false && { outline: false }),
          ...taken.extra,
        });
      }
      regions[view] = after ? after(list, context, view) : list;
    }
    return { views: record.views, regions, marks };
  };
}

const HEX = /^#[0-9a-f]{6}$/i;

/** The snaps and zippers of a view's geometry; a zipper whose colour is not #rrggbb is drawn in the ink. */
function marksOf(geometry: LayersGeometry): GarmentMark[] {
  const snaps = geometry.snaps.map(([x, y]): GarmentMark => ({ x, y, r: SNAP_RADIUS }));
  const zippers = (geometry.zippers ?? []).flatMap((zipper): GarmentMark[] => {
    const path = zipper.path;
    if (path.length < 2) return [];
    const [x, y] = path[0];
    return [
      {
        x,
        y,
        r: zipper.halfWidth,
        zipperPath: path,
        ...(zipper.pull && { zipperPull: zipper.pull }),
        ...(HEX.test(zipper.color) && { zipperColor: parseHex(zipper.color) }),
      },
    ];
  });
  return [...snaps, ...zippers];
}

/** Layers of colour stripes lie over their band; the band's own chart already holds them. */
const isStripe = (id: string) => id.includes("_stripe_");

/** How far a ribbed brim's edges dip at the centre front, against the brim's half width: seen a little from above. */
const BRIM_DIP = 0.04;
const BRIM_ARC_POINTS = 48;

/**
 * A ribbed brim as the front half of the ring it is joined into, seen a little from above: its top and
 * bottom edges dip as half ellipses, its rounds run between them from the viewer's left round to the right,
 * and the body reaches down to the top edge's dip. A folded brim keeps its straight band.
 */
function brimRing(list: GarmentRegion[], context: RegionContext): GarmentRegion[] {
  const brim = list.find((region) => region.id === "hat_brim");
  const body = list.find((region) => region.id === "hat_body");
  const piece = context.draft.pieces.find((p) => p.id === "hat_brim");
  if (!brim || !body || !piece || piece.constructionDirection?.fold) return list;
  const xs = brim.polygon.map(([x]) => x);
  const ys = brim.polygon.map(([, y]) => y);
  const [half, bottom, top] = [Math.max(...xs.map(Math.abs)), Math.min(...ys), Math.max(...ys)];
  const front = (cy: number) =>
    ellipticalArc(0, cy, half, BRIM_DIP * half, Math.PI, 2 * Math.PI, BRIM_ARC_POINTS) as ScenePoint[];
  const [upper, lower] = [front(top), front(bottom)];
  return list.map((region) =>
    region === body
      ? { ...body, polygon: withDip(body.polygon, upper) }
      : region === brim
        ? { ...brim, polygon: [...lower, ...upper.slice().reverse()], rails: [upper, lower], mode: "band" }
        : region,
  );
}

/** A polygon whose bottom edge, the lowest that crosses the centre line, runs along `dip` (from left to right) instead. */
function withDip(polygon: readonly ScenePoint[], dip: readonly ScenePoint[]): ScenePoint[] {
  const n = polygon.length;
  let lowest = -1;
  let height = Infinity;
  for (let i = 0; i < n; i++) {
    const [[x0, y0], [x1, y1]] = [polygon[i], polygon[(i + 1) % n]];
    if (Math.sign(x0) === Math.sign(x1)) continue;
    const y = y0 + ((y1 - y0) * (0 - x0)) / (x1 - x0);
    if (y < height) [lowest, height] = [i, y];
  }
  if (lowest < 0) return [...polygon];
  const along = polygon[lowest][0] < polygon[(lowest + 1) % n][0] ? dip : dip.slice().reverse();
  return [...polygon.slice(0, lowest + 1), ...along, ...polygon.slice(lowest + 1)];
}

export const hats = fromGeometry(
  (id, _view, side) =>
    id === "hat_body" || id === "hat_edging"
      ? { pieceId: id }
      : id === "hat_brim"
        ? { pieceId: id, extra: { ribAcross: true } }
        : id.startsWith("flap_")
          ? { pieceId: "hat_earflap", copy: pairCopy(side) }
          : undefined,
  brimRing,
);

/**
 * A band that runs round the body, its picture shared between the views: the front's middle half in front,
 * and at the back, where it opens, its start on the viewer's right of the centre and its end on the left.
 */
function openAtBack(list: GarmentRegion[], bandId: string, view: GarmentView): GarmentRegion[] {
  if (view === "front")
    return list.map((region) => (region.id === bandId ? { ...region, slice: [0.25, 0.75] as const } : region));
  return list
    .flatMap((region): GarmentRegion[] => {
      if (region.id !== bandId) return [region];
      const xs = region.polygon.map(([x]) => x);
      const cx = (Math.min(...xs) + Math.max(...xs)) / 2;
      const side = (keep: number) => clipHalfPlane(region.polygon, [cx, 0], [cx, 1], [cx + keep, 0]);
      return [
        { ...region, id: `${bandId}_end`, polygon: side(-1), slice: [0.75, 1] },
        { ...region, id: `${bandId}_start`, polygon: side(1), slice: [0, 0.25] },
      ];
    })
    .map((region, z) => ({ ...region, z }));
}

/** A skirt's panels and tiers, and its waistband open at the centre back for the zip. */
export const skirts = fromGeometry(
  (id) =>
    id === "skirt_front" || id === "skirt_back" || id === "skirt_waistband"
      ? { pieceId: id }
      : id.startsWith("skirt_tier_")
        ? { pieceId: id.replace("skirt_tier_", "skirt_tier") }
        : undefined,
  (list, _context, view) => openAtBack(list, "skirt_waistband", view),
);

/**
 * The drawstring threaded through the casing: a band along the casing's middle, as wide as the cord's
 * drafted rows, over it the strands, loops, tails and knot of the geometry; the cord's picture shared
 * between them by their lengths.
 */
function threadedDrawstring(list: GarmentRegion[], context: RegionContext): GarmentRegion[] {
  const casing = list.find((region) => region.id === "casing");
  const piece = context.draft.pieces.find((p) => p.id === "drawstring");
  if (!casing || !piece) return list;
  const xs = casing.polygon.map(([x]) => x);
  const ys = casing.polygon.map(([, y]) => y);
  const [left, right] = [Math.min(...xs), Math.max(...xs)];
  const middle = (Math.min(...ys) + Math.max(...ys)) / 2;
  const half = Math.min(piece.rows * draftedCell(piece).stitchH, Math.max(...ys) - Math.min(...ys)) / 2;
  const rails = [
    [
      [left, middle - half],
      [right, middle - half],
    ],
    [
      [left, middle + half],
      [right, middle + half],
    ],
  ] as const satisfies readonly (readonly ScenePoint[])[];
  const band: GarmentRegion = {
    id: "drawstring",
    pieceId: "drawstring",
    copy: 0,
    z: 0,
    polygon: rectangle(left, middle - half, right, middle + half),
    rails,
    mode: "band",
  };
  const threaded = list.flatMap((region) => (region === casing ? [casing, band] : [region]));
  return sharedByLength(threaded, context, "drawstring").map((region, z) => ({ ...region, z }));
}

export const loungePants = fromGeometry((id, _view, side) => {
  if (id === "leg_left" || id === "leg_right") return { pieceId: id === "leg_left" ? "front_left" : "front_right" };
  if (id.startsWith("cuff_")) return { pieceId: "cuff", copy: pairCopy(side), extra: { ribAcross: true } };
  if (id.startsWith("drawstring_")) return { pieceId: "drawstring" };
  return id === "casing" ? { pieceId: "casing" } : undefined;
}, threadedDrawstring);

const LOOP_POINTS = 24;

/**
 * A button loop at the front end of each strap, where it buttons to the bib: a ring as long round as the
 * loop's chart and as wide as its rows, its hole at least a fifth of its outer radius.
 */
function strapLoops(list: GarmentRegion[], context: RegionContext, view: GarmentView): GarmentRegion[] {
  const piece = context.draft.pieces.find((p) => p.id === "button_loop");
  if (view !== "front" || !piece) return list;
  const cell = draftedCell(piece);
  const [cols, rows] =
    piece.constructionDirection?.kind === "sidewaysBand" ? [piece.rows, piece.cols] : [piece.cols, piece.rows];
  const width = rows * cell.stitchH;
  const outer = (cols * cell.stitchW) / (2 * Math.PI) + width / 2;
  const inner = Math.max(outer / 5, outer - width);
  const circle = (cx: number, cy: number, r: number): ScenePoint[] =>
    Array.from({ length: LOOP_POINTS }, (_, k): ScenePoint => {
      const t = (2 * Math.PI * k) / LOOP_POINTS;
      return [cx + r * cosOfAngle(t), cy + r * sinOfAngle(t)];
    });
  const loops = list
    .filter((region) => region.id.startsWith("strap_"))
    .map((strap): GarmentRegion => {
      const lowest = Math.min(...strap.polygon.map(([, y]) => y));
      const end = strap.polygon.filter(([, y]) => y - lowest < 1e-9);
      const cx = end.reduce((sum, [x]) => sum + x, 0) / end.length;
      return {
        id: `button_loop_${strap.id.slice("strap_".length)}`,
        pieceId: "button_loop",
        copy: strap.copy,
        z: 0,
        polygon: circle(cx, lowest + outer, outer),
        holes: [circle(cx, lowest + outer, inner)],
        mode: "ring",
      };
    });
  return [...list, ...loops].map((region, z) => ({ ...region, z }));
}

/**
 * The front waistband's ends, which lap over the back's at the side openings: each the finished overlap
 * wide beyond the side, the band's picture shared between its start, its middle and its end by their lengths.
 */
function waistbandOverlap(list: GarmentRegion[], context: RegionContext, view: GarmentView): GarmentRegion[] {
  const overlap = context.draft.finished.buttonOverlap ?? 0;
  const band = list.find((region) => region.id === "waistband_front");
  if (view !== "front" || !band || !(overlap > 0)) return list;
  const xs = band.polygon.map(([x]) => x);
  const ys = band.polygon.map(([, y]) => y);
  const [left, right, bottom, top] = [Math.min(...xs), Math.max(...xs), Math.min(...ys), Math.max(...ys)];
  const end = overlap / (right - left + 2 * overlap);
  const parts: GarmentRegion[] = [
    { ...band, id: "waistband_front_start", polygon: rectangle(left - overlap, bottom, left, top), slice: [0, end] },
    { ...band, slice: [end, 1 - end] },
    {
      ...band,
      id: "waistband_front_end",
      polygon: rectangle(right, bottom, right + overlap, top),
      slice: [1 - end, 1],
    },
  ];
  return list.flatMap((region) => (region === band ? parts : [region])).map((region, z) => ({ ...region, z }));
}

export const overalls = fromGeometry(
  (id, view, side) => {
    const face = view === "front" ? "front" : "back";
    if (id === "leg_left" || id === "leg_right") return { pieceId: `${face}_${id === "leg_left" ? "left" : "right"}` };
    if (id.startsWith("cuff_")) return { pieceId: "cuff", copy: pairCopy(side), extra: { ribAcross: true } };
    if (id.startsWith("strap_")) return { pieceId: "strap", copy: pairCopy(side) };
    if (id.startsWith("hip_pocket_")) return { pieceId: `hip_pocket_${face}`, copy: pairCopy(side) };
    if (id === "bib") return { pieceId: `bib_${face}` };
    if (id === "bib_pocket" || id === "waistband_front" || id === "waistband_back") return { pieceId: id };
    return undefined;
  },
  (list, context, view) => strapLoops(waistbandOverlap(list, context, view), context, view),
);

/** The shade of the back panel seen through a poncho's neck. */
export const PONCHO_NECK_SHADE = 0.8;

/** A two-rectangle poncho's joined body is drawn this much narrower than its worn outline's widest. */
const PONCHO_BODY_NARROWING = 1.03;

const twoRectangleFront = fromGeometry((id) => {
  if (id === "body") return { pieceId: "front_panel" };
  if (id === "back_neck")
    return { pieceId: "", extra: { mode: "fill", fillFrom: "back_panel", shade: PONCHO_NECK_SHADE } };
  return id === "neck_band" ? { pieceId: "neck_edging" } : undefined;
});

/**
 * A two-rectangle poncho: the joined panels drawn as one rectangle up to the back neck with the neck opening
 * cut out, the front panel's picture in front and the back panel's at the back. In front the back panel
 * shows through the opening, the neck edging round it; at the back the opening dips the back neck's depth
 * below the top, the edging along it.
 */
export function twoRectanglePonchos(context: RegionContext): RegionLayout {
  const front = twoRectangleFront(context);
  const geometry = screenRecord(context.draft.garmentId)!.geometry!(context.input, "front");
  const body = geometry.layers.find((layer) => layer.id === "body");
  const edging = geometry.layers.find((layer) => layer.id === "neck_band");
  const opening = edging?.holes?.[0];
  if (!body || !edging || !opening) throw new RangeError("a poncho's geometry needs its body and neck");
  const half = Math.max(...body.polygon.map(([x]) => Math.abs(x))) / PONCHO_BODY_NARROWING;
  const bottom = Math.min(...body.polygon.map(([, y]) => y));
  const top = Math.max(...opening.map(([, y]) => y));
  const neckHalf = Math.max(...opening.map(([x]) => Math.abs(x)));
  const ring = Math.max(...edging.polygon.map(([x]) => Math.abs(x))) - neckHalf;
  const backDepth = Math.max(context.draft.finished.C ?? 0, ring);
  const frontList = front.regions.front.map((region) =>
    region.id === "body" ? { ...region, polygon: rectangle(-half, bottom, half, top), holes: [opening] } : region,
  );
  // The back neck from the viewer's right to the left along its dip, and the edging's outer edge below it.
  const dip = halfEllipse(0, top, neckHalf, backDepth, true).reverse();
  const below = halfEllipse(0, top, neckHalf + ring, backDepth + ring, true).reverse();
  const back: Omit<GarmentRegion, "z">[] = [
    {
      id: "body",
      pieceId: "back_panel",
      copy: 0,
      polygon: [[-half, bottom], [half, bottom], [half, top], ...dip, [-half, top]],
    },
    ...(has(context.draft, "neck_edging")
      ? [
          {
            id: "neck_band",
            pieceId: "neck_edging",
            copy: 0,
            polygon: [...dip, ...below.slice().reverse()],
            rails: [dip, below] as const,
            mode: "band" as const,
          },
        ]
      : []),
  ];
  return {
    views: ["front", "back"],
    regions: { front: frontList, back: back.map((region, z) => ({ ...region, z })) },
    marks: { front: front.marks.front, back: [] },
  };
}

/** The shade of a circular poncho's neck band seen from inside, behind its front. */
export const PONCHO_BAND_INSIDE_SHADE = 0.62;
/** A circular poncho's neck band is drawn at least this high, inches. */
const PONCHO_BAND_LEAST = 0.5;
const HALF_ELLIPSE_POINTS = 24;

/** Half an ellipse from its left end to its right, through its bottom (`below`) or its top. */
function halfEllipse(cx: number, cy: number, a: number, b: number, below: boolean): ScenePoint[] {
  const sign = below ? -1 : 1;
  return Array.from({ length: HALF_ELLIPSE_POINTS + 1 }, (_, k): ScenePoint => {
    const t = Math.PI - (Math.PI * k) / HALF_ELLIPSE_POINTS;
    return [cx + a * cosOfAngle(t), cy + sign * b * sinOfAngle(t)];
  });
}

/**
 * A circular poncho's neck band standing round the neck opening: the front half as a band of the finished
 * band height up from the opening's lower edge, and over it the band's inside at the back, in the band's
 * colour, shaded.
 */
function standingNeckBand(list: GarmentRegion[], context: RegionContext): GarmentRegion[] {
  const band = list.find((region) => region.id === "neck_band");
  const hole = band?.holes?.[0];
  if (!band || !hole) return list;
  const xs = hole.map(([x]) => x);
  const ys = hole.map(([, y]) => y);
  const [x0, x1, y0, y1] = [Math.min(...xs), Math.max(...xs), Math.min(...ys), Math.max(...ys)];
  const [cx, cy, a, b] = [(x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2];
  const height = Math.max(context.draft.finished.C ?? 0, PONCHO_BAND_LEAST);
  const lower = halfEllipse(cx, cy, a, b, true);
  const raised = lower.map(([x, y]): ScenePoint => [x, y + height]);
  const inside: GarmentRegion = {
    id: "inside",
    pieceId: "",
    copy: 0,
    z: 0,
    polygon: [
      ...raised,
      ...halfEllipse(cx, cy + height, a, b, false)
        .reverse()
        .slice(1, -1),
    ],
    mode: "fill",
    fillFrom: "neck_band",
    shade: PONCHO_BAND_INSIDE_SHADE,
  };
  const front: GarmentRegion = {
    id: "neck_band",
    pieceId: "neck_band",
    copy: 0,
    z: 0,
    polygon: [...lower, ...raised.slice().reverse()],
    rails: [lower, raised],
    mode: "band",
    ribAcross: true,
  };
  return list
    .flatMap((region) => (region === band ? [inside, front] : [region]))
    .map((region, z) => ({ ...region, z }));
}

export const circularPonchos = fromGeometry(
  (id) => (id === "body" ? { pieceId: "circle_body" } : id === "neck_band" ? { pieceId: "neck_band" } : undefined),
  standingNeckBand,
);

/** The dress's skirt folds and gathers and waves at its hem. */
export const DRESS_FOLDS = { folds: 7, foldDepth: 0.14, gather: 0.14 };
export const DRESS_HEM = { cycles: 7, largest: 0.65, share: 0.035 };

export const dresses = fromGeometry((id, view, side, layer) => {
  const face = view === "front" ? "front" : "back";
  const look = { crochetTexture: true, outline: false };
  if (id === "skirt") {
    const ys = layer.polygon.map(([, y]) => y);
    const height = Math.max(...ys) - Math.min(...ys);
    return {
      pieceId: `skirt_${face}`,
      extra: {
        ...look,
        surface: DRESS_FOLDS,
        hemWave: { amplitude: Math.min(DRESS_HEM.largest, DRESS_HEM.share * height), cycles: DRESS_HEM.cycles },
      },
    };
  }
  if (id === "bodice") return { pieceId: `dress_${face}`, extra: look };
  if (id === "neckband") return { pieceId: "dress_neckband", extra: { ...look, curvedBand: true } };
  if (id.startsWith("armband_"))
    return { pieceId: "dress_armband", copy: pairCopy(side), extra: { ...look, curvedBand: true } };
  return undefined;
});

/** The hoodie's surfaces: opaque and rounded, its sleeves folded, its ribs across. */
const HOODIE_SURFACE = { opaque: true, round: 0.5 };

/** A letter's layers, one a run of its stitches: `hoodie_letter_<place>_<n>_<row>_<run>`. */
const LETTER_LAYER = /^(hoodie_letter_[A-Za-z]+_\d+)_\d+_\d+$/;

/** Each letter's runs as one region over their bounds, the letter's chart stretched into it as a rounded appliqué. */
function mergeLetters(list: GarmentRegion[]): GarmentRegion[] {
  const out: GarmentRegion[] = [];
  const letters = new Map<string, { region: GarmentRegion; xs: number[]; ys: number[] }>();
  for (const region of list) {
    if (!region.pieceId.startsWith("hoodie_letter_")) {
      out.push(region);
      continue;
    }
    let letter = letters.get(region.pieceId);
    if (!letter) {
      letter = { region: { ...region, id: region.pieceId }, xs: [], ys: [] };
      letters.set(region.pieceId, letter);
      out.push(letter.region);
    }
    for (const [x, y] of region.polygon) {
      letter.xs.push(x);
      letter.ys.push(y);
    }
  }
  return out.map((region, z) => {
    const letter = letters.get(region.pieceId);
    if (!letter || letter.region !== region) return { ...region, z };
    const [x0, x1] = [Math.min(...letter.xs), Math.max(...letter.xs)];
    const [y0, y1] = [Math.min(...letter.ys), Math.max(...letter.ys)];
    return { ...region, z, polygon: rectangle(x0, y0, x1, y1) };
  });
}

export const hoodie = fromGeometry((id, view, side) => {
  if (isStripe(id)) return undefined;
  const letter = LETTER_LAYER.exec(id);
  if (letter) return { pieceId: letter[1], extra: { mode: "stretch", roundedApplique: true } };
  const wearer = wearerSide(view, side);
  if (id.startsWith("sleeve_"))
    return { pieceId: "sleeve", copy: pairCopy(side), extra: { surface: { ...HOODIE_SURFACE, folds: 3 } } };
  if (id.startsWith("cuff_")) return { pieceId: "cuff", copy: pairCopy(side), extra: { ribAcross: true } };
  if (id.startsWith("body_")) return { pieceId: `front_${wearer}`, extra: { surface: HOODIE_SURFACE } };
  if (id === "back") return { pieceId: "back", extra: { surface: HOODIE_SURFACE } };
  if (id.startsWith("hood_")) return { pieceId: `hood_${wearer}`, extra: { surface: HOODIE_SURFACE } };
  if (id.startsWith("mask_")) return { pieceId: `mask_${wearer}`, extra: { surface: HOODIE_SURFACE, ribAcross: true } };
  if (id === "hem") return { pieceId: "hem_rib", extra: { ribAcross: true } };
  if (id.startsWith("pocket_edging_")) return { pieceId: "pocket_edging", copy: pairCopy(side) };
  if (id.startsWith("pocket_")) return { pieceId: `kangaroo_${wearer}` };
  if (id.startsWith("zip_placket_")) return { pieceId: "zip_placket", copy: pairCopy(side) };
  return undefined;
}, mergeLetters);

/** The women's and children's varsity jackets: the fronts, snap band, pockets and collar where their geometry puts them. */
export const varsityFromGeometry = fromGeometry((id, view, side, _layer, input) => {
  if (isStripe(id)) return undefined;
  // Drafted for the finished preview, the cuffs, waistband and collar show their ribs across.
  const ribs = input.finishedPreview === 2 ? { ribAcross: true } : {};
  if (id.startsWith("sleeve_")) return { pieceId: "sleeve", copy: pairCopy(side) };
  if (id.startsWith("cuff_")) return { pieceId: "cuff", copy: pairCopy(side), extra: ribs };
  if (id === "waistband" || id === "hem") return { pieceId: "waistband", extra: ribs };
  if (id === "body") return { pieceId: "back" };
  if (id.startsWith("body_")) return { pieceId: `front_${wearerSide(view, side)}` };
  if (id === "snap_band") return { pieceId: "snap_band" };
  if (id.startsWith("pocket_")) return { pieceId: "pocket_welt", copy: pairCopy(side) };
  if (id.startsWith("collar_")) {
    const inner = id === "collar_inside" || id === "collar_inner" || id === "collar_back";
    return {
      pieceId: "collar",
      copy: id === "collar_-1" ? 1 : 0,
      extra: { ...ribs, ...(inner && { slice: [0.3, 0.7] as const }) },
    };
  }
  return undefined;
});

/** A scarf's knot loop size, inches, by its end's width: below 5, below 7, otherwise. */
const KNOT_LOOPS = [
  [5, 11],
  [7, 13],
  [Infinity, 15],
] as const;
const KNOT_POINTS = 16;

/**
 * A folded scarf's knot at the centre of its fold: two quarter-ellipse loops, one each side of the centre
 * line, as wide as the loop size ((11, 13 or 15) / π + 0.4 by the end's width) and as deep as half the end.
 */
function scarfKnot(list: GarmentRegion[]): GarmentRegion[] {
  const fold = list.find((region) => region.id === "worn-fold");
  const end = list.find((region) => region.id.startsWith("worn-end_"));
  if (!fold || !end) return list;
  const endXs = end.polygon.map(([x]) => x);
  const width = Math.max(...endXs) - Math.min(...endXs);
  const size = KNOT_LOOPS.find(([below]) => width < below)![1] / Math.PI + 0.4;
  const ys = fold.polygon.filter(([x]) => Math.abs(x) <= size).map(([, y]) => y);
  const cy = (Math.min(...ys) + Math.max(...ys)) / 2;
  const loop = (side: Side): GarmentRegion => {
    const arc = ellipticalArc(0, cy, size, width / 2, 0, -Math.PI / 2, KNOT_POINTS) as ScenePoint[];
    const polygon: ScenePoint[] = [[0, cy], ...arc].map(([x, y]): ScenePoint => [side * x, y]);
    return {
      id: `knot_${side}`,
      pieceId: "scarf_body",
      copy: pairCopy(side),
      z: 0,
      polygon: side > 0 ? polygon : polygon.reverse(),
    };
  };
  return list.flatMap((region) => (region === fold ? [fold, loop(-1), loop(1)] : [region]));
}

/** The scarf's worn body, end, fold and knot share its picture by their lengths; its fringes are painted in its colour. */
export const scarves = fromGeometry(
  (id) =>
    id.startsWith("fringe_")
      ? { pieceId: "", extra: { mode: "fill", fillFrom: "scarf_body" } }
      : id.startsWith("worn-")
        ? { pieceId: "scarf_body" }
        : undefined,
  (list, context) => sharedByLength(scarfKnot(list), context, "scarf_body").map((region, z) => ({ ...region, z })),
);

export const wraps = fromGeometry((id) =>
  id.startsWith("fringe_")
    ? { pieceId: "", extra: { mode: "fill", fillFrom: "wrap_body" } }
    : id === "worn-body"
      ? { pieceId: "wrap_body" }
      : undefined,
);

/**
 * The regions of one piece given parts of its picture in list order, each as long as its longer side: parts
 * of its columns, or of its rows when the drafted piece is longer along its rows.
 */
function sharedByLength(list: GarmentRegion[], context: RegionContext, pieceId: string): GarmentRegion[] {
  const piece = context.draft.pieces.find((p) => p.id === pieceId);
  if (!piece) return list;
  const { cols, rows } = chartGridSize(piece.constructionDirection, piece.cols, piece.rows);
  const cell = draftedCell(piece);
  const along = rows * cell.stitchH > cols * cell.stitchW ? "depthSlice" : "slice";
  const lengthOf = (region: GarmentRegion) => {
    const xs = region.polygon.map(([x]) => x);
    const ys = region.polygon.map(([, y]) => y);
    return Math.max(Math.max(...xs) - Math.min(...xs), Math.max(...ys) - Math.min(...ys));
  };
  const parts = list.filter((region) => region.pieceId === pieceId);
  const total = parts.reduce((sum, region) => sum + lengthOf(region), 0);
  if (parts.length < 2 || !(total > 0)) return list;
  let from = 0;
  const shares = new Map<GarmentRegion, readonly [number, number]>();
  for (const region of parts) {
    const to = Math.min(1, from + lengthOf(region) / total);
    shares.set(region, [from, to]);
    from = to;
  }
  return list.map((region) => (shares.has(region) ? { ...region, [along]: shares.get(region)! } : region));
}

/** Points round an infinity scarf's loop. */
export const LOOP_RING_POINTS = 72;

/** The infinity scarf as one ring: as long round as its loop, as wide as the scarf, its hole at least 0.5 in radius. */
export function infinity(context: RegionContext): RegionLayout {
  const finished = context.draft.finished;
  const loop = finished.E ?? finished.B ?? 40;
  const width = finished.A ?? 5;
  const radius = loop / (2 * Math.PI);
  const circle = (r: number): ScenePoint[] =>
    Array.from({ length: LOOP_RING_POINTS }, (_, k): ScenePoint => {
      const t = (2 * Math.PI * k) / LOOP_RING_POINTS;
      return [r * cosOfAngle(t), radius + width / 2 + r * sinOfAngle(t)];
    });
  const ring: GarmentRegion = {
    id: "infinity_body",
    pieceId: "infinity_body",
    copy: 0,
    z: 0,
    polygon: circle(radius + width / 2),
    holes: [circle(Math.max(0.5, radius - width / 2))],
    mode: "ring",
  };
  return { views: ["front"], regions: { front: [ring], back: [] }, marks: { front: [], back: [] } };
}
