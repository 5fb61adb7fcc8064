// The flat drawings of finished garments, as worn, in inches: x = 0 on the
// centre line, y = 0 at the lowest finished edge, y upwards.
import type { Point } from "../maths";
import type { GarmentGauge } from "../sizes";

export type IllustrationView = "front" | "back";

export interface Bounds {
  readonly minX: number;
  readonly minY: number;
  readonly maxX: number;
  readonly maxY: number;
}

/** One coloured part of a drawing: the section it takes its colour from and the draft piece it shows. */
export interface IllustrationRegion {
  readonly id: string;
  readonly section: string;
  /** A closed polygon. */
  readonly outline: readonly Point[];
  readonly holes?: readonly (readonly Point[])[];
  readonly pieceId?: string;
  /** Which copy of a piece made more than once. */
  readonly copy?: number;
  /** The two long sides of a band region. */
  readonly rails?: readonly [readonly Point[], readonly Point[]];
  /** The share of the band's length shown in this view. */
  readonly slice?: readonly [from: number, to: number];
}

export interface IllustrationButton {
  readonly centre: Point;
  readonly diameter: number;
}

/** An extra line a drawing carries (the hoodie's zips), with the point its pull sits at. */
export interface IllustrationMark {
  readonly id: string;
  readonly path: readonly Point[];
  readonly pull?: Point;
}

/** A drawing of every family but the women's varsity jacket. */
export interface Illustration {
  readonly status: "illustration";
  readonly view: IllustrationView;
  readonly regions: readonly IllustrationRegion[];
  readonly seams: readonly (readonly Point[])[];
  readonly ribs?: readonly (readonly Point[])[];
  readonly snaps?: readonly Point[];
  readonly buttons?: readonly IllustrationButton[];
  readonly landmarks?: Readonly<Record<string, number>>;
  readonly marks?: readonly IllustrationMark[];
  readonly finished: Readonly<Record<string, number>>;
  readonly bounds: Bounds;
}

/** One layer of the women's varsity jacket, with the edge it is sewn to. */
export interface FinishedGarmentLayer {
  readonly id: string;
  readonly section: string;
  readonly polygon: readonly Point[];
  /** Such as `body.armhole`, `sleeve_1.bottom`, `body.hem`, `front.center`, `front.pocketSlit`, `back.neck`. */
  readonly joins?: string;
}

/** The women's varsity jacket drawn as worn. */
export interface FinishedGarment {
  readonly kind: "finishedGarment";
  readonly view: IllustrationView;
  readonly units: "in";
  readonly status: "illustration";
  readonly finished: Readonly<Record<string, number>>;
  readonly layers: readonly FinishedGarmentLayer[];
  readonly snaps: readonly Point[];
  readonly pocketSlits: readonly (readonly Point[])[];
  readonly bounds: Bounds;
  /** The left front's bust short-row height. */
  readonly bustExtraHeightIn: number;
  readonly frontLap: "rightOverLeft";
  readonly gauge: GarmentGauge;
}
