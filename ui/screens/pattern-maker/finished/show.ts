// What the finished garment shows of a scene: the view it starts on and
// follows, the piece under a point, and its notes.
import type { GarmentSceneResult } from "../../../garments";
import {
  pixelMap,
  poseOf,
  ringToPixels,
  type GarmentScene,
  type PiecePlacement,
  type SceneLayout,
  type SceneView,
} from "../../../video/garment";

/** The dock starts on both views in a window at least this wide. */
export const BOTH_VIEWS_WIDTH = 1280;
/** Device pixels a CSS pixel stands for in the picture, at most. */
export const MAX_PIXEL_RATIO = 2;

export const hasBack = (scene: GarmentScene): boolean => scene.views.includes("back");

/** The view shown first: the dialog and a wide window's dock on both, else the front. */
export function initialView(windowWidth: number, place: "dock" | "dialog"): SceneView {
  return place === "dialog" || windowWidth >= BOTH_VIEWS_WIDTH ? "both" : "front";
}

const seenIn = (placements: readonly PiecePlacement[], pieceId: string) =>
  placements.some((p) => p.pieceId === pieceId && !p.hidden);

/** The view after the current piece changed: the one view it is seen in, unless both are shown. */
export function followView(view: SceneView, scene: GarmentScene, pieceId: string | null): SceneView {
  if (view === "both" || pieceId === null || !hasBack(scene)) return view;
  const front = seenIn(scene.placements.front, pieceId);
  const back = seenIn(scene.placements.back, pieceId);
  return front === back ? view : front ? "front" : "back";
}

/** A view's placements in the order they are painted: rising z, the given order within one z. */
export const paintOrder = (placements: readonly PiecePlacement[]): PiecePlacement[] =>
  placements
    .map((p, k) => ({ p, k }))
    .sort((a, b) => a.p.z - b.p.z || a.k - b.k)
    .map(({ p }) => p);

/** Whether a pixel point lies inside rings of pixel x, y pairs, by the even-odd rule. */
function insideRings(rings: readonly number[][], x: number, y: number): boolean {
  let inside = false;
  for (const ring of rings) {
    const n = ring.length >> 1;
    for (let i = 0, j = n - 1; i < n; j = i++) {
      const [xi, yi, xj, yj] = [ring[2 * i], ring[2 * i + 1], ring[2 * j], ring[2 * j + 1]];
      if (yi > y !== yj > y && x < ((xj - xi) * (y - yi)) / (yj - yi) + xi) inside = !inside;
    }
  }
  return inside;
}

/** A placement's outline and holes in picture pixels under its view's camera. */
export function placementRings(placement: PiecePlacement, laid: SceneLayout[number]): number[][] {
  const m = pixelMap(laid.camera, poseOf(placement));
  return [placement.ring, ...placement.holes].map((ring) => ringToPixels(ring, m));
}

/** The piece of the topmost painted region under a picture point; null over no piece. */
export function pieceAt(layout: SceneLayout, x: number, y: number): string | null {
  for (const laid of layout) {
    const ordered = paintOrder(laid.placements);
    for (let k = ordered.length - 1; k >= 0; k--) {
      const placement = ordered[k];
      if (placement.hidden || placement.ring.length < 6) continue;
      if (insideRings(placementRings(placement, laid), x, y))
        return placement.pieceId === "" ? null : placement.pieceId;
    }
  }
  return null;
}

export type Translate = (key: string, values?: Readonly<Record<string, string | number>>) => string;

export interface FinishedNotes {
  /** The missing pieces' warning with its hint, when pieces are missing. */
  readonly warning: readonly string[];
  readonly notes: readonly string[];
}

/**
 * The notes under the picture: the current piece and the pieces that are in
 * when every piece is present (the dialog's roomy line, the picking hint),
 * else the missing pieces' warning; the approximate note for approximate scenes.
 */
export function finishedNotes(
  t: Translate,
  built: GarmentSceneResult,
  current: string | null,
  options: { readonly roomy: boolean; readonly picking: boolean },
): FinishedNotes {
  const { pieces } = built.scene;
  const absent = pieces.filter((p) => !p.present);
  const notes: string[] = [];
  const warning: string[] = [];
  if (absent.length === 0) {
    const name = pieces.find((p) => p.id === current)?.name;
    if (name) notes.push(t("pm.finished.open", { name }));
    const count = pieces.reduce((sum, p) => sum + p.qty, 0);
    notes.push(t("pm.finished.allIn", { pieces: count, charts: pieces.length }));
    if (options.roomy) notes.push(t("pm.finished.changeHere"));
    if (options.picking) notes.push(t("pm.finished.clickPiece"));
  } else {
    const names = absent.map((p) => p.name).join(", ");
    warning.push(t("pm.finished.missing", { count: absent.length, names }), t("pm.finished.missingHint"));
  }
  if (built.approximate) notes.push(t("pm.finished.approximate"));
  return { warning, notes };
}
