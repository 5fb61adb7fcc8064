// The regions of the garments drawn from their screen record's geometry:
// each layer of a view taken by the drafted piece that makes it, mirrored
// pairs told apart by the side of the centre line they lie on.
import { chartGridSize, parseHex } from "../../document";
import type { GarmentMark, GarmentRegion, GarmentView, ScenePoint } from "../../video/garment";
import { screenRecord } from "../cards";
import type { GarmentDraft, GarmentInput } from "../framework";
import { clipHalfPlane, cosOfAngle, sinOfAngle } from "../maths";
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

export const hats = fromGeometry((id, _view, side) =>
  id === "hat_body" || id === "hat_edging"
    ? { pieceId: id }
    : id === "hat_brim"
      ? { pieceId: id, extra: { ribAcross: true } }
      : id.startsWith("flap_")
        ? { pieceId: "hat_earflap", copy: pairCopy(side) }
        : undefined,
);

/** The part of a polygon between two heights. */
const betweenHeights = (polygon: readonly ScenePoint[], low: number, high: number): ScenePoint[] =>
  clipHalfPlane(clipHalfPlane(polygon, [0, low], [1, low], [0, high]), [0, high], [1, high], [0, low]);

/** The drafted height of a piece, inches. */
function draftedHeight(draft: GarmentDraft, pieceId: string): number {
  const piece = draft.pieces.find((p) => p.id === pieceId);
  if (!piece) return 0;
  const { rows } = chartGridSize(piece.constructionDirection, piece.cols, piece.rows);
  return rows * draftedCell(piece).stitchH;
}

const SKIRT_TIERS = ["skirt_tier3", "skirt_tier2"];

/** A tiered skirt's panel cut into its top panel and the tiers below it, each as high as drafted. */
function skirtTiers(list: GarmentRegion[], context: RegionContext): GarmentRegion[] {
  const { draft } = context;
  if (!SKIRT_TIERS.every((id) => has(draft, id))) return list;
  const out = list.flatMap((region): GarmentRegion[] => {
    if (region.id !== "skirt_front" && region.id !== "skirt_back") return [region];
    const ys = region.polygon.map(([, y]) => y);
    const [bottom, top] = [Math.min(...ys), Math.max(...ys)];
    // From the hem up: the tiers, then the top panel.
    const heights = [...SKIRT_TIERS, region.pieceId].map((id) => draftedHeight(draft, id));
    const total = heights.reduce((sum, h) => sum + h, 0);
    if (!(total > 0)) return [region];
    let from = bottom;
    return [...SKIRT_TIERS, region.pieceId].map((pieceId, k): GarmentRegion => {
      const to = k === heights.length - 1 ? top : from + ((top - bottom) * heights[k]) / total;
      const part = {
        ...region,
        id: pieceId === region.pieceId ? region.id : `${region.id}_${pieceId.slice("skirt_".length)}`,
        pieceId,
        polygon: betweenHeights(region.polygon, from, to),
      };
      from = to;
      return part;
    });
  });
  return out.map((region, z) => ({ ...region, z }));
}

export const skirts = fromGeometry(
  (id) => (id === "skirt_front" || id === "skirt_back" || id === "skirt_waistband" ? { pieceId: id } : undefined),
  skirtTiers,
);

export const loungePants = fromGeometry((id, _view, side) => {
  if (id === "leg_left" || id === "leg_right") return { pieceId: id === "leg_left" ? "front_left" : "front_right" };
  if (id.startsWith("cuff_")) return { pieceId: "cuff", copy: pairCopy(side), extra: { ribAcross: true } };
  return id === "casing" ? { pieceId: "casing" } : undefined;
});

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

export const overalls = fromGeometry((id, view, side) => {
  const face = view === "front" ? "front" : "back";
  if (id === "leg_left" || id === "leg_right") return { pieceId: `${face}_${id === "leg_left" ? "left" : "right"}` };
  if (id.startsWith("cuff_")) return { pieceId: "cuff", copy: pairCopy(side), extra: { ribAcross: true } };
  if (id.startsWith("strap_")) return { pieceId: "strap", copy: pairCopy(side) };
  if (id.startsWith("hip_pocket_")) return { pieceId: `hip_pocket_${face}`, copy: pairCopy(side) };
  if (id === "bib") return { pieceId: `bib_${face}` };
  if (id === "bib_pocket" || id === "waistband_front" || id === "waistband_back") return { pieceId: id };
  return undefined;
}, strapLoops);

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
  const rectangle: ScenePoint[] = [
    [-half, bottom],
    [half, bottom],
    [half, top],
    [-half, top],
  ];
  const frontList = front.regions.front.map((region) =>
    region.id === "body" ? { ...region, polygon: rectangle, holes: [opening] } : region,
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
    const box: ScenePoint[] = [
      [x0, y0],
      [x1, y0],
      [x1, y1],
      [x0, y1],
    ];
    return { ...region, z, polygon: box };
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

/** The scarf's worn body, end and fold share its picture by their lengths; its fringes are painted in its colour. */
export const scarves = fromGeometry(
  (id) =>
    id.startsWith("fringe_")
      ? { pieceId: "", extra: { mode: "fill", fillFrom: "scarf_body" } }
      : id.startsWith("worn-")
        ? { pieceId: "scarf_body" }
        : undefined,
  (list) => sharedByLength(list, "scarf_body"),
);

export const wraps = fromGeometry((id) =>
  id.startsWith("fringe_")
    ? { pieceId: "", extra: { mode: "fill", fillFrom: "wrap_body" } }
    : id === "worn-body"
      ? { pieceId: "wrap_body" }
      : undefined,
);

/** The regions of one piece given slices of its picture in list order, each as long as its longer side. */
function sharedByLength(list: GarmentRegion[], pieceId: string): GarmentRegion[] {
  const lengthOf = (region: GarmentRegion) => {
    const xs = region.polygon.map(([x]) => x);
    const ys = region.polygon.map(([, y]) => y);
    return Math.max(Math.max(...xs) - Math.min(...xs), Math.max(...ys) - Math.min(...ys));
  };
  const parts = list.filter((region) => region.pieceId === pieceId);
  const total = parts.reduce((sum, region) => sum + lengthOf(region), 0);
  if (parts.length < 2 || !(total > 0)) return list;
  let from = 0;
  const slices = new Map<GarmentRegion, readonly [number, number]>();
  for (const region of parts) {
    const to = Math.min(1, from + lengthOf(region) / total);
    slices.set(region, [from, to]);
    from = to;
  }
  return list.map((region) => (slices.has(region) ? { ...region, slice: slices.get(region)! } : region));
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
