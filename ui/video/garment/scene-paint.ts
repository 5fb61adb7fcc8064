// The garment scene painted: each view's placements in z order under a
// camera fitted to them, missing pieces as faint dashed outlines, seams along
// the outlines, then the buttons and zippers. The pattern maker's preview,
// the finished-garment view and the print cover all paint through here.
import type { Rgb } from "../../base/vocabulary";
import { fillPolygons, type RgbaPicture } from "../../render";
import {
  checkPicture,
  fitCamera,
  pairViewsCamera,
  pixelMap,
  placementBounds,
  poseOf,
  ringToPixels,
  shiftedCamera,
  usableCamera,
  type PlacementPose,
  type SceneBox,
  type SceneCamera,
} from "./camera";
import { drawGarmentMarks } from "./marks";
import { MISSING_INK, SEAM_RGB } from "./paint-colour";
import { paintPlacementStitches, type StitchOptions } from "./paint-stitches";
import { strokePolyline } from "./stroke";
import type { GarmentMark, GarmentScene, GarmentView, PiecePlacement } from "./types";

export type SceneView = "front" | "back" | "both";

/** The pattern maker's garment preview. */
export const PATTERN_MAKER_PREVIEW = { width: 700, height: 600, margin: 0.04 } as const;
/** The print cover picture: this many pixels on its longer side, sized by `garmentSceneAspect`. */
export const PRINT_COVER = { longSide: 1400, margin: 0.02 } as const;

/** Garment units between the front and the back when both are shown. */
const VIEW_GAP = 3;

export interface PlacementOptions extends StitchOptions {
  /** Missing pieces are drawn in it. */
  readonly ink?: Rgb;
  /** The part of each seam drawn, from its ring's first point. */
  readonly seam?: number;
  readonly seamColour?: Rgb;
  readonly seamAlpha?: number;
}

/** Paints one placement under the camera and pose: a missing one as a faint dashed outline, else its stitches and seams. */
export function drawPlacement(
  picture: RgbaPicture,
  placement: PiecePlacement,
  camera: SceneCamera,
  pose: PlacementPose,
  options: PlacementOptions = {},
): void {
  checkPicture(picture);
  if (!usableCamera(camera) || (placement.missing && placement.hidden)) return;
  const alpha = options.alpha ?? 1;
  const m = pixelMap(camera, pose);
  const rings = [placement.ring, ...placement.holes].map((ring) => ringToPixels(ring, m));
  if (placement.missing) {
    const ink = options.ink ?? MISSING_INK;
    fillPolygons(picture, rings, ink, 0.07 * alpha, "evenodd");
    const w = Math.max(1.2, camera.scale * 0.06);
    for (const ring of rings) strokePolyline(picture, ring, true, w, ink, 0.7 * alpha, 1, [4 * w, 3 * w]);
    return;
  }
  paintPlacementStitches(picture, placement, camera, pose, options);
  const seam = options.seam ?? 1;
  if (!placement.outline || !(seam > 0)) return;
  const width = Math.max(1, camera.scale * 0.05);
  const colour = options.seamColour ?? SEAM_RGB;
  const seamAlpha = (options.seamAlpha ?? 0.5) * alpha;
  for (const ring of rings) strokePolyline(picture, ring, true, width, colour, seamAlpha, seam);
}

export interface PlacementsOptions {
  readonly ink?: Rgb;
  readonly seam?: number;
  readonly alpha?: number;
  readonly marks?: readonly GarmentMark[];
}

/** Paints the placements in rising z, each in its own pose, then the marks. */
export function drawPlacements(
  picture: RgbaPicture,
  placements: readonly PiecePlacement[],
  camera: SceneCamera,
  options: PlacementsOptions = {},
): void {
  checkPicture(picture);
  if (!usableCamera(camera)) return;
  const { ink, seam = 1, alpha = 1, marks = [] } = options;
  const ordered = placements.map((p, k) => ({ p, k })).sort((a, b) => a.p.z - b.p.z || a.k - b.k);
  for (const { p } of ordered) drawPlacement(picture, p, camera, poseOf(p), { ink, seam, alpha });
  drawGarmentMarks(picture, marks, camera, alpha);
}

export interface SceneOptions {
  /** The share of the picture's shorter side left free all round. */
  readonly margin?: number;
  readonly ink?: Rgb;
  /** Garment units between the front and the back in "both". */
  readonly gap?: number;
  /** In "both", the back always beside the front, never under it. */
  readonly beside?: boolean;
}

/** The finished-garment view: its ink, margin and the views always side by side. */
export const FINISHED_GARMENT: SceneOptions = {
  ink: { r: 128, g: 122, b: 116 },
  margin: 0.07,
  gap: VIEW_GAP,
  beside: true,
};

/** A view's placements that are drawn: all but those both missing and hidden. */
const shown = (placements: readonly PiecePlacement[]) => placements.filter((p) => !(p.missing && p.hidden));

/** The views a scene paints into a picture of this size, each with its drawn placements and its camera. */
export type SceneLayout = readonly {
  readonly view: GarmentView;
  readonly placements: readonly PiecePlacement[];
  readonly camera: SceneCamera;
}[];

/** Where each painted view lands: the one view asked for (the front when there is no back), or both. */
export function sceneLayout(
  scene: GarmentScene,
  view: SceneView,
  width: number,
  height: number,
  options: SceneOptions = {},
): SceneLayout {
  const { margin = 0.07, gap = VIEW_GAP, beside = false } = options;
  const front = shown(scene.placements.front);
  const back = shown(scene.placements.back);
  if (view === "back" && back.length > 0)
    return [{ view: "back", placements: back, camera: fitCamera(placementBounds(back), width, height, margin) }];
  if (view === "both" && back.length > 0) {
    const paired = pairViewsCamera(placementBounds(front), placementBounds(back), width, height, gap, margin, beside);
    return [
      { view: "front", placements: front, camera: paired.camera },
      { view: "back", placements: back, camera: shiftedCamera(paired) },
    ];
  }
  return [{ view: "front", placements: front, camera: fitCamera(placementBounds(front), width, height, margin) }];
}

/** Paints a view of the scene, or both views, fitted into the picture. */
export function drawGarmentScene(
  picture: RgbaPicture,
  scene: GarmentScene,
  view: SceneView,
  options: SceneOptions = {},
): void {
  checkPicture(picture);
  for (const laid of sceneLayout(scene, view, picture.width, picture.height, options))
    drawPlacements(picture, laid.placements, laid.camera, { ink: options.ink, marks: scene.marks[laid.view] });
}

const boxRatio = (box: SceneBox) => Math.max(0.001, box.maxX - box.minX) / Math.max(0.001, box.maxY - box.minY);

/** Width over height of what the view shows; for both views the side-by-side or stacked ratio nearer to square. */
export function garmentSceneAspect(scene: GarmentScene, view: SceneView): number {
  const front = placementBounds(shown(scene.placements.front));
  const backs = shown(scene.placements.back);
  if (backs.length === 0 || view === "front") return boxRatio(front);
  const back = placementBounds(backs);
  if (view === "back") return boxRatio(back);
  const [fw, fh] = [front.maxX - front.minX, front.maxY - front.minY];
  const [bw, bh] = [back.maxX - back.minX, back.maxY - back.minY];
  const side = (fw + bw + VIEW_GAP) / Math.max(fh, bh, 0.001);
  const stacked = Math.max(fw, bw, 0.001) / (fh + bh + VIEW_GAP);
  return Math.abs(Math.log(side)) <= Math.abs(Math.log(stacked)) ? side : stacked;
}

/** The print cover's size for a ratio: the longer side `PRINT_COVER.longSide`. */
export function coverPictureSize(ratio: number): { readonly width: number; readonly height: number } {
  const long = PRINT_COVER.longSide;
  if (!(ratio > 0) || !Number.isFinite(ratio)) return { width: long, height: long };
  return ratio >= 1
    ? { width: long, height: Math.max(1, Math.round(long / ratio)) }
    : { width: Math.max(1, Math.round(long * ratio)), height: long };
}
