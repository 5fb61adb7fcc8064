// The vision worker's messages: numbered requests of the photo measuring
// tools and their replies. The worker and the same-thread fallback answer
// them alike, so the client can use either.
import type { Point } from "../base/page-geometry";
import type { RgbaPicture } from "../base/services/types";
import type { Rgb } from "../base/vocabulary";

/** The remote settings group of a reader as it came: the reader takes each value on its own, its default standing in for one missing or out of range. */
export type VisionSettings = Readonly<Record<string, unknown>>;

/** How a skein's colour is corrected: the paper made a neutral white of a set lightness, or only its tint removed. */
export type SkeinMode = "full" | "whiteBalanceOnly";

/** One edge of an outline, from (x1, y1) to (x2, y2), in fractions 0–1 of the picture's width and height. */
export type OutlineSegment = readonly [x1: number, y1: number, x2: number, y2: number];

export type SkeinNote =
  | "noPaper"
  | "paperBlown"
  | "paperShadow"
  | "paperUneven"
  | "paperBlue"
  | "noYarn"
  | "variegated";

export interface SkeinResult {
  readonly asPhotographed: Rgb;
  readonly corrected: Rgb;
  readonly correction: "full" | "whiteBalanceOnly" | "none";
  /** Up to four colours of a variegated yarn, largest share first; else the corrected colour with share 1. */
  readonly colors: readonly { readonly rgb: Rgb; readonly share: number }[];
  readonly variegated: boolean;
}

/** What the skein reader found so far: its answer to every skein operation. */
export interface SkeinReading {
  readonly paper: {
    readonly outline: readonly OutlineSegment[];
    readonly source: "auto" | "tap";
    readonly rgb: Rgb;
  } | null;
  readonly yarn: { readonly outline: readonly OutlineSegment[]; readonly source: "auto" | "tap" } | null;
  readonly result: SkeinResult | null;
  readonly notes: readonly SkeinNote[];
  /** Set when a tap meant for the yarn fell on the paper (and changed nothing). */
  readonly tapIsPaper?: true;
}

/** Ruler units: centimetres or inches. */
export type RulerUnit = "cm" | "in";

/** A ruler found in a swatch photo; points in picture pixels. */
export interface RulerReading {
  readonly a: Point;
  readonly b: Point;
  /** Whole units between `a` and `b`. */
  readonly distance: number;
  readonly unit: RulerUnit;
  readonly pxPerMm: number;
  readonly confidence: number;
  /** Degrees. */
  readonly angle: number;
}

/** A swatch's box in picture pixels. */
export interface SwatchBox {
  readonly x: number;
  readonly y: number;
  readonly width: number;
  readonly height: number;
}

/** Stitches across or rows down a swatch; points in picture pixels. */
export interface CountReading {
  /** The first and last ticks. */
  readonly a: Point;
  readonly b: Point;
  readonly count: number;
  /** Picture pixels. */
  readonly period: number;
  /** `count` + 1 points. */
  readonly ticks: readonly Point[];
  /** 0–1. */
  readonly confidence: number;
  readonly lowConfidence: boolean;
}

/** How rows show in a fabric: crochet rows show two bands a row. */
export type CountFabric = "crochet" | "knit" | "other";

/** The fields of each operation's request. A picture's pixel buffer is handed over to the worker. */
export interface VisionFields {
  readonly skeinStart: { readonly image: RgbaPicture; readonly mode?: SkeinMode; readonly settings?: VisionSettings };
  readonly skeinTap: {
    readonly which: "paper" | "yarn";
    /** Fractions 0–1 across and down the picture. */
    readonly x: number;
    readonly y: number;
    readonly mode?: SkeinMode;
    readonly settings?: VisionSettings;
  };
  readonly skeinRead: { readonly mode?: SkeinMode; readonly settings?: VisionSettings };
  readonly gaugeStart: { readonly image: RgbaPicture };
  /** The preferred unit, taken when the ticks do not tell. */
  readonly gaugeRuler: { readonly unit: RulerUnit; readonly settings?: VisionSettings };
  /** The two ruler points, kept clear of the swatch; null without a ruler. */
  readonly gaugeSwatch: { readonly near: readonly [Point, Point] | null };
  readonly gaugeCount: {
    readonly box: SwatchBox;
    /** The photo's scale; null when there is none. */
    readonly pxPerMm: number | null;
    readonly settings?: VisionSettings;
    readonly fabric: CountFabric;
  };
}

/** The value each operation answers. */
export interface VisionValues {
  readonly skeinStart: SkeinReading;
  readonly skeinTap: SkeinReading;
  readonly skeinRead: SkeinReading;
  readonly gaugeStart: true;
  readonly gaugeRuler: RulerReading | null;
  readonly gaugeSwatch: SwatchBox | null;
  readonly gaugeCount: { readonly stitches: CountReading | null; readonly rows: CountReading | null };
}

export type VisionOp = keyof VisionFields;

/** A request: its number (from a per-client counter starting at 1), its operation and the operation's fields. */
export type VisionRequest<K extends VisionOp = VisionOp> = { readonly rid: number; readonly op: K } & VisionFields[K];

/** A reply to the request of the same number; a failure's message is at most `MAX_FAILURE_CHARS` long. */
export type VisionReply =
  | { readonly rid: number; readonly ok: true; readonly value: unknown }
  | { readonly rid: number; readonly ok: false; readonly message: string };

export const MAX_FAILURE_CHARS = 300;

/**
 * The worker's first message, once its script has loaded: number 0, which
 * no request has. A worker that fails before saying so never started.
 */
export const VISION_WORKER_READY: VisionReply = { rid: 0, ok: true, value: "ready" };

/** The two photos the tools work on. */
export type VisionPhoto = "skein" | "swatch";

/** The photo each operation works on. */
export const PHOTO_OF_OP: { readonly [K in VisionOp]: VisionPhoto } = {
  skeinStart: "skein",
  skeinTap: "skein",
  skeinRead: "skein",
  gaugeStart: "swatch",
  gaugeRuler: "swatch",
  gaugeSwatch: "swatch",
  gaugeCount: "swatch",
};

/** The operation that loads each photo; the photo's other operations fail until it has run. */
export const START_OF_PHOTO = { skein: "skeinStart", swatch: "gaugeStart" } as const satisfies Record<
  VisionPhoto,
  VisionOp
>;

export type VisionStartOp = (typeof START_OF_PHOTO)[VisionPhoto];

export const isVisionOp = (op: unknown): op is VisionOp =>
  typeof op === "string" && Object.prototype.hasOwnProperty.call(PHOTO_OF_OP, op);

export const isStartOp = (op: unknown): op is VisionStartOp => op === "skeinStart" || op === "gaugeStart";
