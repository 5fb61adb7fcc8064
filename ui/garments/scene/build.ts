// A garment scene from the piece charts of one set: the draft made again,
// the garment's regions, each region joined with its piece's picture. Any
// failure gives no scene at all; callers show their fallback.
import {
  buildPiecePlacement,
  sleeveFaceChart,
  sleeveRegionFor,
  type GarmentRegion,
  type GarmentScene,
  type GarmentView,
  type PieceChart,
  type PiecePlacement,
  type ScenePoint,
} from "../../video/garment";
import { pieceNameKey } from "../charts";
import { englishGarmentWording, type GarmentWording } from "../wording";
import { draftedCell, isApproximate, rebuildDraft } from "./draft";
import { usablePicture } from "./picture";
import { regionBuilderFor } from "./regions";
import type { GarmentSet } from "./types";
import { chartGridSize } from "../../document";

export interface GarmentSceneResult {
  readonly scene: GarmentScene;
  /** Drafted pieces without a chart. */
  readonly missing: readonly string[];
  readonly approximate: boolean;
}

/** The pieces an approximate scene draws in their silhouette's regions rather than resizing them. */
export const FITTED_PIECES: ReadonlySet<string> = new Set([
  "back",
  "front",
  "front_left",
  "front_right",
  "sleeve",
  "sleeve_right",
  "cuff",
  "hem_rib",
  "waistband",
  "collar",
  "collar_lining",
  "back_neck_band",
  "neckband",
  "neck_trim_front",
  "neck_trim_back",
]);

/** The collar parts a separate collar lining paints, on the jackets that have one. */
const LINED_COLLAR_PARTS: ReadonlySet<string> = new Set(["collar_inner", "collar_inside", "collar_back"]);
const LINED_JACKETS: ReadonlySet<string> = new Set(["varsity-jacket-mens", "varsity-jacket-womens"]);

const finitePolygon = (points: readonly ScenePoint[]) =>
  points.length >= 3 && points.every(([x, y]) => Number.isFinite(x) && Number.isFinite(y));

/** A polygon scaled about its bounding box's centre, along x and y. */
function scaledAbout(points: readonly ScenePoint[], sx: number, sy: number, cx: number, cy: number): ScenePoint[] {
  return points.map(([x, y]): ScenePoint => [cx + (x - cx) * sx, cy + (y - cy) * sy]);
}

/** The region resized about its centre by the chart's real size against the drafted one. */
function resized(region: GarmentRegion, scale: { sx: number; sy: number }): GarmentRegion {
  const xs = region.polygon.map(([x]) => x);
  const ys = region.polygon.map(([, y]) => y);
  const cx = (Math.min(...xs) + Math.max(...xs)) / 2;
  const cy = (Math.min(...ys) + Math.max(...ys)) / 2;
  const scale2 = (points: readonly ScenePoint[]) => scaledAbout(points, scale.sx, scale.sy, cx, cy);
  return {
    ...region,
    polygon: scale2(region.polygon),
    ...(region.holes && { holes: region.holes.map(scale2) }),
    ...(region.rails && { rails: [scale2(region.rails[0]), scale2(region.rails[1])] as const }),
  };
}

/**
 * The scene of a set's charts (piece id → picture), or nothing: a picture that is not usable, a set no
 * engine drafts, a garment without a region builder yet, or a builder that fails.
 */
export function buildGarmentScene(
  set: GarmentSet,
  pictures: ReadonlyMap<string, PieceChart>,
  wording: GarmentWording = englishGarmentWording,
): GarmentSceneResult | undefined {
  for (const picture of pictures.values()) if (!usablePicture(picture)) return undefined;
  const builder = regionBuilderFor(set.garmentId);
  if (!builder) return undefined;
  const rebuilt = rebuildDraft(set, pictures.has("sleeve_right"), wording);
  if (!rebuilt) return undefined;
  const { draft, input } = rebuilt;
  const approximate = isApproximate(rebuilt, pictures);
  // Without a sleeve chart the silhouette is not fitted: every region is resized to its chart instead.
  const noSleeveChart = !pictures.has("sleeve") && !pictures.has("sleeve_right");
  let layout;
  try {
    layout = builder({ draft, input, pictures, fitted: approximate && !noSleeveChart });
  } catch {
    return undefined;
  }
  const separateRight = draft.pieces.some((piece) => piece.id === "sleeve_right");
  const lined = LINED_JACKETS.has(draft.garmentId) && draft.pieces.some((piece) => piece.id === "collar_lining");
  const scaleOf = (pieceId: string) => {
    const piece = draft.pieces.find((p) => p.id === pieceId);
    const picture = pictures.get(pieceId);
    if (!piece || !picture) return undefined;
    const { cols, rows } = chartGridSize(piece.constructionDirection, piece.cols, piece.rows);
    const cell = draftedCell(piece);
    return {
      sx: (picture.cols * picture.stitchW) / (cols * cell.stitchW),
      sy: (picture.rows * picture.stitchH) / (rows * cell.stitchH),
    };
  };
  const placements: Record<GarmentView, PiecePlacement[]> = { front: [], back: [] };
  for (const view of layout.views) {
    for (const given of layout.regions[view]) {
      let region = sleeveRegionFor(given, view, separateRight);
      if (lined && LINED_COLLAR_PARTS.has(region.id))
        region = { ...region, pieceId: "", mode: "fill", fillFrom: "collar_lining" };
      if (approximate && region.pieceId !== "" && (noSleeveChart || !FITTED_PIECES.has(region.pieceId))) {
        const scale = scaleOf(region.pieceId);
        if (scale) region = resized(region, scale);
      }
      if (!finitePolygon(region.polygon) || !(region.holes ?? []).every(finitePolygon)) return undefined;
      const picture = pictures.get(region.pieceId);
      const chart = picture?.sleeveFaces ? sleeveFaceChart(picture, view) : picture;
      placements[view].push(buildPiecePlacement(region, chart ?? null, pictures));
    }
  }
  const missing = draft.pieces.filter((piece) => !pictures.has(piece.id)).map((piece) => piece.id);
  const scene: GarmentScene = {
    views: layout.views,
    placements,
    pieces: draft.pieces.map((piece) => ({
      id: piece.id,
      name: wording.text(pieceNameKey(draft.garmentId, piece.id, piece.sleeveSide)),
      qty: piece.qty,
      rows: piece.rows,
      present: pictures.has(piece.id),
    })),
    marks: {
      front: layout.marks.front.filter((mark) => [mark.x, mark.y, mark.r].every(Number.isFinite)),
      back: layout.marks.back.filter((mark) => [mark.x, mark.y, mark.r].every(Number.isFinite)),
    },
  };
  return { scene, missing, approximate };
}
