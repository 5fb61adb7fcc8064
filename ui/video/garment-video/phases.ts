// How long each phase of the garment video lasts, and when each piece fills
// during the fill phase.
import { checkFrameCount, closingFrames, givenSeconds, type VideoOptions } from "../timelapse";

export interface GarmentPhases {
  readonly fps: number;
  readonly fillFrames: number;
  readonly assemblyFrames: number;
  readonly seamFrames: number;
  /** 0 without a back view. */
  readonly revealFrames: number;
  readonly holdFrames: number;
  readonly endFrames: number;
  readonly marrowlaceFrames: number;
  readonly frameCount: number;
}

const clamp = (v: number, lo: number, hi: number) => Math.min(hi, Math.max(lo, v));

/**
 * The work time W (what the length leaves after the hold and the cards, at
 * least 3 s) split into the assembly, the seams, the back reveal (with a back
 * view only) and the fill, which takes the rest.
 */
export function garmentPhases(options: VideoOptions, withBack: boolean): GarmentPhases {
  const closing = closingFrames(options);
  const { fps, holdFrames, endFrames, marrowlaceFrames } = closing;
  const work = Math.max(3, givenSeconds(options.seconds) - closing.holdSeconds - closing.cardSeconds);
  const assembly = clamp(work * 0.17, 1, 4);
  const seams = clamp(work * 0.1, 0.8, 2);
  const reveal = withBack ? clamp(work * 0.1, 0.8, 1.6) : 0;
  const assemblyFrames = Math.round(assembly * fps);
  const seamFrames = Math.round(seams * fps);
  const revealFrames = Math.round(reveal * fps);
  const fillFrames = Math.max(1, Math.round(Math.max(1, work - assembly - seams - reveal) * fps));
  const frameCount =
    fillFrames + assemblyFrames + seamFrames + revealFrames + holdFrames + endFrames + marrowlaceFrames;
  checkFrameCount(frameCount);
  return {
    fps,
    fillFrames,
    assemblyFrames,
    seamFrames,
    revealFrames,
    holdFrames,
    endFrames,
    marrowlaceFrames,
    frameCount,
  };
}

/** When a piece fills: from `start` for `length`, both fractions of the fill phase. */
export interface FillWindow {
  readonly id: string;
  readonly rows: number;
  readonly start: number;
  readonly length: number;
}

/**
 * The pieces' windows in the order given. A piece's share is its weight
 * max(0.6, √rows) over the sum; each lasts 2.2 × its share (at most the
 * whole phase), later pieces start later and the last ends with the phase.
 */
export function fillWindows(pieces: readonly { readonly id: string; readonly rows: number }[]): FillWindow[] {
  const weights = pieces.map((p) => Math.max(0.6, Math.sqrt(p.rows)));
  const total = weights.reduce((a, b) => a + b, 0);
  const shares = weights.map((w) => w / total);
  const last = shares.length > 0 ? shares[shares.length - 1] : 1;
  const spread = (1 - Math.min(1, 2.2 * last)) / Math.max(0.000001, 1 - last);
  let before = 0;
  return pieces.map((p, k) => {
    const length = Math.min(1, 2.2 * shares[k]);
    const start = Math.min(pieces.length > 1 ? before * spread : 0, 1 - length);
    before += shares[k];
    return { id: p.id, rows: p.rows, start, length };
  });
}

/** The fill phase's progress at fill frame e: linear, or for "speedsUp" 0.25n + 0.75n², n = (e + 1) / fillFrames. */
export function fillProgress(e: number, fillFrames: number, speed: string): number {
  const n = (clamp(e, 0, fillFrames - 1) + 1) / fillFrames;
  return speed === "speedsUp" ? 0.25 * n + 0.75 * n * n : n;
}

/** Rows of a piece done at a progress: all of them at the end of the phase. */
export function rowsDone(window: FillWindow, progress: number): number {
  if (progress >= 1) return window.rows;
  return window.rows * clamp((progress - window.start) / window.length, 0, 1);
}
