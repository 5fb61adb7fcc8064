// The shapes, defaults and options of the videos, and how long each phase of
// a chart time-lapse lasts.
import type { Rgb } from "../../base/vocabulary";
import type { TrueTypeFont } from "../../print";
import type { RgbaSource } from "../../render";
import type { TimelapsePlan } from "./plan";

export const VIDEO_SHAPES = {
  vertical: { width: 1080, height: 1920 },
  square: { width: 1080, height: 1080 },
} as const;

export type VideoShape = keyof typeof VIDEO_SHAPES;

export const TIMELAPSE_DEFAULTS = {
  lengths: [10, 15, 30, 60],
  defaultLength: 15,
  fps: [24, 30, 60],
  defaultFps: 30,
  holdSeconds: 1.5,
  endCardSeconds: 1.5,
  marrowlaceCardSeconds: 1.5,
  importRevealSeconds: 1.5,
  bitrate: 6_000_000,
} as const;

/** A picture handed in by the caller: a logo. */
export type VideoPicture = RgbaSource;

export interface VideoBrand {
  readonly businessName: string;
  readonly logo: VideoPicture | null;
}

/** The product logo in its four variants; a missing variant leaves its card plain. */
export type ProductLogos = Partial<Readonly<Record<LogoVariant, VideoPicture>>>;
export type LogoVariant = "black" | "white" | "color" | "reversed";

/** The print fonts that draw the cards' and the label's text. */
export interface VideoFonts {
  readonly sans: TrueTypeFont;
  readonly sansBold: TrueTypeFont;
}

export interface VideoOptions {
  readonly shape: VideoShape;
  /** The frame is the shape's size times this, each side even and at least 2 (default 1). */
  readonly previewScale?: number;
  /** Frames a second; below 1 counts as 1. */
  readonly fps: number;
  /** The length asked for. */
  readonly seconds: number;
  readonly holdSeconds: number;
  readonly endCardSeconds: number;
  readonly marrowlaceCardSeconds: number;
  /** Default 1.5. */
  readonly importRevealSeconds?: number;
  /** "speedsUp" or linear. */
  readonly speed: string;
  /** "finished" for the finished look; anything else draws flat colour cells. */
  readonly look: string;
  readonly seed?: number;
  /** Default 236, 233, 227, the finished look's. */
  readonly backdrop?: Rgb;
  readonly brand: VideoBrand | null;
  readonly marrowlaceLogos: ProductLogos | null;
  /** Drawn on every chart frame; empty for none. */
  readonly previewLabel: string;
  readonly fonts: VideoFonts;
  readonly bitrate?: number;
}

/** The longest video: an hour at 60 fps. */
export const MAX_VIDEO_FRAMES = 216_000;

export const DEFAULT_BACKDROP: Rgb = { r: 236, g: 233, b: 227 };

/** The frame's size: the shape's times the scale, each side rounded to an even number and at least 2. */
export function videoFrameSize(shape: VideoShape, previewScale = 1): { width: number; height: number } {
  const base = VIDEO_SHAPES[shape] ?? VIDEO_SHAPES.vertical;
  const scale = Number.isFinite(previewScale) && previewScale > 0 ? previewScale : 1;
  const side = (n: number) => Math.max(2, 2 * Math.round((n * scale) / 2));
  return { width: side(base.width), height: side(base.height) };
}

/** Seconds as given, with anything not a finite positive number counting 0. */
export const givenSeconds = (value: number | undefined): number =>
  value !== undefined && value > 0 && Number.isFinite(value) ? value : 0;

export const hasEndCard = (brand: VideoBrand | null): boolean =>
  brand !== null && (brand.businessName.trim() !== "" || brand.logo !== null);

/** The closing phases both videos share: the hold and the two cards, with the time they take from the work. */
export interface ClosingFrames {
  /** Frames a second, at least 1. */
  readonly fps: number;
  readonly holdFrames: number;
  readonly endFrames: number;
  readonly marrowlaceFrames: number;
  readonly holdSeconds: number;
  /** The end card's seconds when it is shown plus the product card's when it is shown. */
  readonly cardSeconds: number;
}

export function closingFrames(options: VideoOptions): ClosingFrames {
  const fps = Number.isFinite(options.fps) ? Math.max(1, options.fps) : 1;
  const round = (s: number) => Math.round(s * fps);
  const holdSeconds = givenSeconds(options.holdSeconds);
  const endSeconds = givenSeconds(options.endCardSeconds);
  const endFrames = hasEndCard(options.brand) ? round(endSeconds) : 0;
  const productSeconds = givenSeconds(options.marrowlaceCardSeconds);
  const marrowlaceFrames = options.marrowlaceLogos && productSeconds > 0 ? round(productSeconds) : 0;
  const cardSeconds = (endFrames > 0 ? endSeconds : 0) + (marrowlaceFrames > 0 ? productSeconds : 0);
  return { fps, holdFrames: round(holdSeconds), endFrames, marrowlaceFrames, holdSeconds, cardSeconds };
}

/** Refuses, before anything is made, a video longer than any the program makes. */
export function checkFrameCount(frameCount: number): void {
  if (!(frameCount <= MAX_VIDEO_FRAMES))
    throw new RangeError(
      `A video of ${frameCount} frames is longer than ${MAX_VIDEO_FRAMES} frames (an hour at 60 fps).`,
    );
}

/** Frame floor(index) clamped to 0 .. frameCount − 1; an infinite index goes to its end. */
export function clampFrame(index: number, frameCount: number): number {
  const e = Number.isFinite(index) ? Math.floor(index) : index > 0 ? frameCount - 1 : 0;
  return Math.min(frameCount - 1, Math.max(0, e));
}

export interface PhaseFrames {
  readonly fps: number;
  readonly revealFrames: number;
  readonly fadeFrames: number;
  readonly fillFrames: number;
  readonly holdFrames: number;
  readonly endFrames: number;
  readonly marrowlaceFrames: number;
  readonly frameCount: number;
}

/** How many frames each phase of a time-lapse of the plan takes. */
export function phaseFrames(options: VideoOptions, plan: TimelapsePlan): PhaseFrames {
  const closing = closingFrames(options);
  const { fps, holdFrames, endFrames, marrowlaceFrames, holdSeconds: hold, cardSeconds: cards } = closing;
  const asked = givenSeconds(options.seconds);
  let reveal =
    plan.lead.length > 0 ? givenSeconds(options.importRevealSeconds ?? TIMELAPSE_DEFAULTS.importRevealSeconds) : 0;
  if (plan.lead.length > 1 && reveal > 0) reveal = Math.max(reveal, Math.min(3, (asked - hold - cards) / 2));
  const revealFrames = reveal > 0 ? Math.max(1, Math.round(reveal * fps)) : 0;
  const fadeFrames =
    revealFrames === 0 || !plan.leadGround
      ? 0
      : plan.lead.length > 1
        ? Math.max(1, Math.round((revealFrames * 35) / 100))
        : revealFrames;
  const fillFrames = Math.max(1, Math.round(Math.max(1, asked - hold - cards - revealFrames / fps) * fps));
  const frameCount = revealFrames + fillFrames + holdFrames + endFrames + marrowlaceFrames;
  // The schedule holds an entry per fill frame: a length past any video is refused before it is made.
  checkFrameCount(frameCount);
  return {
    fps,
    revealFrames,
    fadeFrames,
    fillFrames,
    holdFrames,
    endFrames,
    marrowlaceFrames,
    frameCount,
  };
}
