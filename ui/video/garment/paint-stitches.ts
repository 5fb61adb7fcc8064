// A placement's stitches painted: runs of touching same-coloured stitches as
// strips with their relief bands, knots, texture and single crochet as
// raised records, surfaces shaded across their folds, fill regions in one
// colour. Detail appears only above fixed pixel sizes, so small previews
// stay flat and cheap.
import type { Rgb } from "../../base/vocabulary";
import { fillPolygons, IDENTITY_TRANSFORM, type RgbaPicture } from "../../render";
import { paintRoundedApplique } from "./applique";
import { checkPicture, pixelMap, ringToPixels, usableCamera, type PlacementPose, type SceneCamera } from "./camera";
import { brighterRgb, DETAIL_PX, rgbKey, timesRgb } from "./paint-colour";
import { growQuad, stitchQuad, subQuad } from "./quad";
import { mergeRecords, paintRaisedStitches, type StitchRecord } from "./raised";
import { stitchesInRows } from "./stitches";
import type { PiecePlacement, SurfaceShading } from "./types";

export interface StitchOptions {
  /** Worked rows to paint (a fraction counts part of the next); all when absent. */
  readonly rows?: number;
  /** The first stitch painted. */
  readonly from?: number;
  readonly alpha?: number;
  /** How far the stitches are darkened; the placement's own when absent. */
  readonly shade?: number;
}

/** Shared corners of touching stitches agree to this many pixels. */
const TOUCHING_PX = 0.02;
/** Strips are filled this much larger, so that neighbours overlap instead of leaving a hairline. */
const STRIP_GROWTH_PX = 0.35;
const OPAQUE_GROWTH_PX = 0.85;
/** Stitches sampled for a ribbed or single-crochet placement's stitch size. */
const SIZE_SAMPLES = 31;

/** The stitch size in pixels: the middle of sampled stitches' sizes for ribs across and single crochet, else a row's height. */
export function stitchPixels(placement: PiecePlacement, scale: number): number {
  const { n, quads } = placement;
  if (!(placement.ribAcross || placement.stitchDetail === "sc"))
    return (placement.h / Math.max(1, placement.rows)) * scale;
  const count = Math.min(SIZE_SAMPLES, n);
  if (count === 0) return 0;
  const sizes: number[] = [];
  for (let k = 0; k < count; k++) {
    const i = Math.floor(((k + 0.5) * n) / count);
    const t = Math.hypot(quads[i * 8 + 2] - quads[i * 8], quads[i * 8 + 3] - quads[i * 8 + 1]);
    const l = Math.hypot(quads[i * 8 + 6] - quads[i * 8], quads[i * 8 + 7] - quads[i * 8 + 1]);
    sizes.push((placement.stitchDetail === "sc" ? Math.sqrt(t * l) : Math.min(t, l)) * scale);
  }
  sizes.sort((a, b) => a - b);
  return sizes[Math.floor(count / 2)];
}

/** The colour factor of a shaded surface at a stitch centre (frame units). */
function surfaceFactor(surface: SurfaceShading, placement: PiecePlacement, x: number, y: number): number {
  const a = x / placement.w + 0.5;
  const o = 0.5 - y / placement.h;
  const s = Math.cos(2 * Math.PI * (surface.folds ?? 0) * a + 0.35 * Math.sin(Math.PI * o));
  return Math.max(
    0.45,
    1 -
      (surface.round ?? 0) * (2 * a - 1) ** 2 +
      (surface.foldDepth ?? 0) * s * (0.35 + 0.65 * Math.sin(Math.PI * Math.min(1, o))) -
      (surface.gather ?? 0) * Math.exp(-20 * o) * (0.5 - 0.5 * s),
  );
}

const rgbAt = (rgb: Uint8Array, i: number): Rgb => ({ r: rgb[i * 3], g: rgb[i * 3 + 1], b: rgb[i * 3 + 2] });

/** The worked row of each stitch of a placement, from its row ends. */
function rowOfStitch(placement: PiecePlacement): (i: number) => number {
  let row = 0;
  return (i) => {
    while (row > 0 && placement.rowEnds[row] > i) row--;
    while (row + 1 < placement.rows && placement.rowEnds[row + 1] <= i) row++;
    return row;
  };
}

/** The merged patch stitches of whole placements, in frame units, kept while the placement lives. */
const mergedPatches = new WeakMap<PiecePlacement, readonly StitchRecord[]>();

/** The patch stitches of [start, end) merged within their rows, in frame units. */
function patchRecords(placement: PiecePlacement, start: number, end: number): readonly StitchRecord[] {
  const whole = start === 0 && end === placement.n;
  const cached = whole ? mergedPatches.get(placement) : undefined;
  if (cached) return cached;
  const rowOf = rowOfStitch(placement);
  const records: StitchRecord[] = [];
  for (let i = start; i < end; i++) {
    if (placement.patch?.[i])
      records.push({
        quad: stitchQuad(placement.quads, i, IDENTITY_TRANSFORM),
        rgb: rgbAt(placement.rgb, i),
        row: rowOf(i),
        seed: i,
      });
  }
  const merged = mergeRecords(records);
  if (whole) mergedPatches.set(placement, merged);
  return merged;
}

/** A strip of touching stitches of one colour, its corners in pixels. */
interface Strip {
  quad: number[];
  readonly rgb: Rgb;
  readonly key: number;
}

/** Whether corner i of a and corner j of b agree; most pairs are told apart by one coordinate. */
function touching(a: readonly number[], i: number, b: readonly number[], j: number): boolean {
  const dx = a[i] - b[j];
  const dy = a[i + 1] - b[j + 1];
  if (!(Math.abs(dx) <= TOUCHING_PX && Math.abs(dy) <= TOUCHING_PX)) return false;
  return Math.hypot(dx, dy) <= TOUCHING_PX;
}

/** Paints the placement's stitches of the range (all, from `from`, up to `rows`) under the camera and pose. */
export function paintPlacementStitches(
  picture: RgbaPicture,
  placement: PiecePlacement,
  camera: SceneCamera,
  pose: PlacementPose,
  options: StitchOptions = {},
): void {
  checkPicture(picture);
  if (!usableCamera(camera)) return;
  const alpha = options.alpha ?? 1;
  const shade = options.shade ?? placement.shade;
  const m = pixelMap(camera, pose);
  if (placement.fillRgb) {
    const rings = [placement.ring, ...placement.holes].map((ring) => ringToPixels(ring, m));
    fillPolygons(picture, rings, timesRgb(placement.fillRgb, shade), alpha, "evenodd");
    return;
  }
  const end = options.rows === undefined ? placement.n : stitchesInRows(placement, options.rows);
  const start = Math.min(end, Math.max(0, Math.floor(options.from ?? 0)));
  if (!(start < end)) return;
  if (placement.roundedApplique) {
    paintRoundedApplique(picture, placement, camera, m, start, end, alpha, shade);
    return;
  }
  const p = stitchPixels(placement, camera.scale);
  const sc = placement.stitchDetail === "sc";
  const relief = p >= (sc ? 2 : 3);
  const small = p < DETAIL_PX;
  const knots: StitchRecord[] = [];
  const textures: StitchRecord[] = [];
  const singles: StitchRecord[] = [];
  if (placement.patch && small && !placement.crochetKnots)
    for (const r of patchRecords(placement, start, end)) knots.push({ ...r, quad: ringToPixels(r.quad, m) });

  const ribbedKnotted = placement.ribbed && !!placement.crochetKnots;
  const k = ribbedKnotted ? 0.58 : placement.ribbed ? 0.78 : 0.85;
  const lowAlpha = alpha * (ribbedKnotted ? 0.8 : 0.55);
  const across = !!placement.ribAcross;
  let strip: Strip | null = null;
  const close = () => {
    if (!strip) return;
    const rgb = timesRgb(strip.rgb, shade);
    fillPolygons(picture, [growQuad(strip.quad, STRIP_GROWTH_PX)], rgb, alpha);
    if (relief) {
      const q = strip.quad;
      fillPolygons(
        picture,
        [across ? subQuad(q, 0.76, 0, 1, 1) : subQuad(q, 0, 0.76, 1, 1)],
        timesRgb(rgb, k),
        lowAlpha,
      );
      fillPolygons(
        picture,
        [across ? subQuad(q, 0, 0, 0.18, 1) : subQuad(q, 0, 0, 1, 0.18)],
        brighterRgb(rgb),
        alpha * 0.4,
      );
    }
    strip = null;
  };
  const joins = !(placement.curvedBand || placement.preserveBends);
  const knotted = !!placement.crochetKnots && !placement.ribbed && p >= DETAIL_PX;
  const rowOf = rowOfStitch(placement);
  const surface = placement.surface;
  const bytes = placement.rgb;
  for (let i = start; i < end; i++) {
    const quad = stitchQuad(placement.quads, i, m);
    // The colour as a record only where one is kept: most stitches join a strip by their key alone.
    let rgb: Rgb | undefined;
    let key = (bytes[i * 3] << 16) | (bytes[i * 3 + 1] << 8) | bytes[i * 3 + 2];
    if (surface) {
      const q = placement.quads.subarray(i * 8, i * 8 + 8);
      rgb = timesRgb(
        rgbAt(bytes, i),
        surfaceFactor(surface, placement, (q[0] + q[2] + q[4] + q[6]) / 4, (q[1] + q[3] + q[5] + q[7]) / 4),
      );
      key = rgbKey(rgb);
      if (surface.opaque) fillPolygons(picture, [growQuad(quad, OPAQUE_GROWTH_PX)], timesRgb(rgb, shade), alpha);
    }
    const isPatch = !!placement.patch?.[i];
    if (knotted || isPatch) {
      close();
      if (!(isPatch && small && !placement.crochetKnots))
        knots.push({ quad, rgb: rgb ?? rgbAt(bytes, i), row: rowOf(i), seed: i });
    } else if (placement.crochetTexture && p >= 2) {
      close();
      textures.push({ quad, rgb: rgb ?? rgbAt(bytes, i), row: rowOf(i), seed: i });
    } else if (sc && p >= DETAIL_PX) {
      close();
      singles.push({ quad, rgb: rgb ?? rgbAt(bytes, i), row: rowOf(i), seed: i });
    } else {
      const open = strip as Strip | null;
      const joinable = open !== null && joins && open.key === key;
      if (joinable && touching(quad, 0, open.quad, 2) && touching(quad, 6, open.quad, 4)) {
        open.quad.splice(2, 4, quad[2], quad[3], quad[4], quad[5]);
      } else if (joinable && touching(quad, 2, open.quad, 0) && touching(quad, 4, open.quad, 6)) {
        open.quad.splice(0, 2, quad[0], quad[1]);
        open.quad.splice(6, 2, quad[6], quad[7]);
      } else {
        close();
        strip = { quad, rgb: rgb ?? rgbAt(bytes, i), key };
      }
    }
  }
  close();
  paintRaisedStitches(picture, textures, p, "surface", 2, alpha, shade);
  paintRaisedStitches(picture, singles, p, "surface", DETAIL_PX, alpha, shade);
  paintRaisedStitches(picture, knots, p, "raised", DETAIL_PX, alpha, shade);
}
