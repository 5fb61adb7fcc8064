/**
 * Keep-details protection: faces, eyes and the user's protect strokes become
 * a picture mask whose cells the conversion sharpens, weighs up and spares
 * from clean-up; the fingerprint lets the editor check later that those
 * cells are still as converted.
 */
import { normaliseCrop, placeApplies, placeMask, type NormalCrop } from "../picture/geometry";
import type { Crop, PictureMask, Place, Point } from "../types";
import { maskCells, paintDisc } from "./mask";

export interface KeepDetailsSettings {
  /** How much more a protected cell weighs in the palette. */
  readonly weight: number;
  /** The largest share of the palette weight protected cells may take. */
  readonly maxProtectedShare: number;
  readonly sharpen: number;
  /** Per simplify level: the extra confetti clean-up size. */
  readonly simplifyCleanup: readonly number[];
  /** Per simplify level: the smoothing radius of unprotected cells. */
  readonly simplifySmooth: readonly number[];
  /** Smallest catch-light, in cells, worth keeping. */
  readonly catchlightMinCells: number;
}

export const DEFAULT_KEEP_SETTINGS: KeepDetailsSettings = Object.freeze({
  weight: 6,
  maxProtectedShare: 0.6,
  sharpen: 0.5,
  simplifyCleanup: Object.freeze([0, 1, 2, 4, 6]),
  simplifySmooth: Object.freeze([0, 0, 1, 1, 2]),
  catchlightMinCells: 0.5,
});

export interface Face {
  /** [x0, y0, x1, y1] as fractions of the picture. */
  readonly box: readonly [number, number, number, number];
  readonly eyes: readonly [Point, Point];
}

/** A brush stroke: x, y as fractions, r as a fraction of the longer side; mode "protect" paints, anything else erases. */
export interface ProtectStroke {
  readonly x: number;
  readonly y: number;
  readonly r: number;
  readonly mode: string;
}

export interface ProtectPlan {
  readonly faces: readonly Face[];
  readonly strokes: readonly ProtectStroke[];
}

/** An eye: centre as fractions, radius as a fraction of the longer side. */
export interface EyeSpot {
  readonly x: number;
  readonly y: number;
  readonly r: number;
}

/** The keep-details field of the conversion settings. */
export interface KeepDetails {
  readonly mask: PictureMask;
  readonly eyes: readonly EyeSpot[];
  readonly simplify: number;
  readonly settings?: Partial<KeepDetailsSettings>;
}

const inRange = (v: unknown, lo: number, hi: number): v is number =>
  typeof v === "number" && Number.isFinite(v) && v >= lo && v <= hi;

function levelList(v: unknown, max: number): readonly number[] | null {
  if (!Array.isArray(v) || v.length < 2 || v.length > 8) return null;
  return v.every((x) => Number.isInteger(x) && x >= 0 && x <= max) ? v.slice() : null;
}

/** Loose settings made usable: a value out of range takes its default; lists of unequal length both do. */
export function normaliseKeepSettings(value: unknown): KeepDetailsSettings {
  const v = (value && typeof value === "object" ? value : {}) as Record<string, unknown>;
  const d = DEFAULT_KEEP_SETTINGS;
  let simplifyCleanup = levelList(v.simplifyCleanup, 16) ?? d.simplifyCleanup;
  let simplifySmooth = levelList(v.simplifySmooth, 4) ?? d.simplifySmooth;
  if (simplifyCleanup.length !== simplifySmooth.length) {
    simplifyCleanup = d.simplifyCleanup;
    simplifySmooth = d.simplifySmooth;
  }
  return {
    weight: inRange(v.weight, 1, 50) ? v.weight : d.weight,
    maxProtectedShare: inRange(v.maxProtectedShare, 0.1, 0.95) ? v.maxProtectedShare : d.maxProtectedShare,
    sharpen: inRange(v.sharpen, 0, 2) ? v.sharpen : d.sharpen,
    simplifyCleanup,
    simplifySmooth,
    catchlightMinCells: inRange(v.catchlightMinCells, 0.1, 3) ? v.catchlightMinCells : d.catchlightMinCells,
  };
}

/**
 * The protection mask of a plan: an ellipse over each face (a little above
 * the box centre, where eyes and mouth are), then the strokes in order,
 * painting 255 or erasing to 0.
 */
export function protectMask(plan: ProtectPlan, width: number, height: number): PictureMask {
  const data = new Uint8Array(width * height);
  for (const { box } of plan.faces) {
    const [x0, y0, x1, y1] = box;
    const fw = x1 - x0;
    const fh = y1 - y0;
    const cx = (x0 + x1) / 2;
    const cy = (y0 + y1) / 2 - 0.08 * fh;
    const rx = 0.62 * fw;
    const ry = 0.72 * fh;
    if (!(rx > 0 && ry > 0)) continue;
    const top = Math.max(0, Math.floor((cy - ry) * height));
    const bottom = Math.min(height - 1, Math.ceil((cy + ry) * height));
    for (let y = top; y <= bottom; y++) {
      const dy = ((y + 0.5) / height - cy) / ry;
      for (let x = 0; x < width; x++) {
        const dx = ((x + 0.5) / width - cx) / rx;
        if (dx * dx + dy * dy <= 1) data[y * width + x] = 255;
      }
    }
  }
  const longer = Math.max(width, height);
  for (const stroke of plan.strokes) {
    paintDisc(
      data,
      width,
      height,
      stroke.x * width,
      stroke.y * height,
      stroke.r * longer,
      stroke.mode === "protect" ? 255 : 0,
    );
  }
  return { width, height, data };
}

/** Both eyes of every face as spots of radius 0.22 × the eye distance. */
export function eyeSpots(faces: readonly Face[], width: number, height: number): EyeSpot[] {
  const longer = Math.max(width, height);
  return faces.flatMap(({ eyes: [a, b] }) => {
    const r = (0.22 * Math.hypot((b[0] - a[0]) * width, (b[1] - a[1]) * height)) / longer;
    return [a, b].map(([x, y]) => ({ x, y, r }));
  });
}

/** The weight of a protected cell: at most `weight`, and low enough that protected cells keep their share. */
export function protectedWeight(
  protectedCells: number,
  unprotectedCells: number,
  settings: KeepDetailsSettings,
): number {
  if (protectedCells === 0) return 1;
  const share = settings.maxProtectedShare;
  return Math.max(1, Math.min(settings.weight, ((share / (1 - share)) * unprotectedCells) / protectedCells));
}

/** The smallest face's eyes across, in cells (0.45 × the eye distance), or null without faces. */
export function smallestEyeCells(
  faces: readonly Face[],
  pictureWidth: number,
  crop: NormalCrop,
  cols: number,
): number | null {
  if (faces.length === 0) return null;
  const cropPixels = crop.width * pictureWidth;
  let smallest = Infinity;
  for (const {
    eyes: [a, b],
  } of faces) {
    smallest = Math.min(smallest, (0.45 * Math.abs(b[0] - a[0]) * pictureWidth * cols) / cropPixels);
  }
  return smallest;
}

/**
 * A 32-bit FNV-1a hash of the drawing under the mask: for each masked cell
 * its index and the rank of its key among the masked cells' keys in order of
 * first appearance, so the same drawing in other palette numbers matches.
 */
export function protectedFingerprint(cells: ArrayLike<number>, mask: ArrayLike<number>): string {
  let hash = 2166136261;
  const feed = (value: number): void => {
    for (let shift = 0; shift < 24; shift += 8) {
      hash ^= (value >>> shift) & 255;
      hash = Math.imul(hash, 16777619);
    }
  };
  const ranks = new Map<number, number>();
  for (let i = 0; i < cells.length; i++) {
    if (!mask[i]) continue;
    let rank = ranks.get(cells[i]);
    if (rank === undefined) ranks.set(cells[i], (rank = ranks.size));
    feed(i);
    feed(rank);
  }
  return (hash >>> 0).toString(16).padStart(8, "0");
}

/** What a chart made with keep details keeps of it; fractions rounded to 4 decimals. */
export interface KeepDetailsRecord {
  readonly simplify: number;
  /** The turned picture's width over its height. */
  readonly aspect: number;
  /** `protectedFingerprint` of the chart's cells under the protection's cells. */
  readonly check: string;
  readonly faces: readonly Face[];
  readonly strokes: readonly ProtectStroke[];
}

/** The newest strokes a record keeps. */
export const RECORD_STROKES = 4000;

/** Cells whose protection covers at least this share count as protected. */
export const PROTECTED_CELL_COVERAGE = 0.4;

const r4 = (v: number): number => Math.round(v * 10_000) / 10_000;

/**
 * The record of a chart made with keep details: the faces and strokes, and
 * the fingerprint of the cells under the protection (placed where the
 * picture landed when it was letterboxed into the chart).
 */
export function keepDetailsRecord(
  chart: { readonly cells: ArrayLike<number>; readonly cols: number; readonly rows: number },
  run: { readonly crop: Crop; readonly place?: Place },
  protection: PictureMask,
  plan: ProtectPlan & { readonly simplify: number; readonly aspect: number },
): KeepDetailsRecord {
  const { cols, rows } = chart;
  const place = placeApplies(run.place, cols, rows) ? run.place : null;
  const cells = placeMask(
    maskCells(protection, normaliseCrop(run.crop), place?.cols ?? cols, place?.rows ?? rows, PROTECTED_CELL_COVERAGE),
    place,
    cols,
    rows,
  );
  return {
    simplify: plan.simplify,
    aspect: r4(plan.aspect),
    check: protectedFingerprint(chart.cells, cells),
    faces: plan.faces.map(({ box, eyes }) => ({
      box: [r4(box[0]), r4(box[1]), r4(box[2]), r4(box[3])],
      eyes: [
        [r4(eyes[0][0]), r4(eyes[0][1])],
        [r4(eyes[1][0]), r4(eyes[1][1])],
      ],
    })),
    strokes: plan.strokes.slice(-RECORD_STROKES).map(({ x, y, r, mode }) => ({ x: r4(x), y: r4(y), r: r4(r), mode })),
  };
}
