// The "layers" geometry the schematic views draw, and the marks of the
// measurement diagram. Inches, y upwards, x = 0 on the centre line.
import type { Bounds, IllustrationView } from "../illustrations";
import type { GarmentInput } from "../framework";
import type { Point } from "../maths";

export interface SchematicLayer {
  readonly id: string;
  readonly section: string;
  readonly polygon: readonly Point[];
  readonly holes?: readonly (readonly Point[])[];
  /** Drawn with rib ridges; false: not ribbed whatever its section. */
  readonly ribbed?: boolean;
  /** Ridges along the band instead of across it. */
  readonly ridgesAlong?: boolean;
  readonly noRidges?: boolean;
  /** The factor the fill is darkened by. */
  readonly shade?: number;
  /** False: no outline stroke. */
  readonly outline?: boolean;
}

export interface SchematicZipper {
  readonly path: readonly Point[];
  readonly halfWidth: number;
  readonly color: string;
  readonly pull?: Point;
}

/** The back's name zone. */
export interface SchematicZone {
  readonly cx: number;
  readonly cy: number;
  readonly w: number;
  readonly h: number;
}

/** The heights and half widths the measurement marks are placed by. */
export interface SchematicAnchors {
  /** High shoulder point, shoulder point, underarm. */
  readonly yHps: number;
  readonly ySp: number;
  readonly yUa: number;
  /** Half the shoulder and half the chest. */
  readonly c2: number;
  readonly d2: number;
  /** The centre back neck. */
  readonly cbnY: number;
  /** Halfway up the hem or waistband. */
  readonly hemMidY: number;
  readonly waistY?: number;
  readonly apexY?: number;
  /** The bust points' distance from the centre line. */
  readonly apexX?: number;
  /** The cross back measured. */
  readonly crossBack?: number;
}

export interface LayersGeometry {
  readonly kind: "layers";
  readonly view: IllustrationView;
  readonly layers: readonly SchematicLayer[];
  readonly seams: readonly (readonly Point[])[];
  readonly ribs: readonly (readonly Point[])[];
  readonly snaps: readonly Point[];
  readonly slits: readonly (readonly Point[])[];
  readonly zippers?: readonly SchematicZipper[];
  readonly zone?: SchematicZone;
  readonly bounds: Bounds;
  readonly anchors?: SchematicAnchors;
  readonly finished: Readonly<Record<string, number>>;
  /** The marks of a drawing with its own, in place of those built from the anchors. */
  readonly marks?: Readonly<Record<string, MeasureMark>>;
  /** The hoodie's input, to redraw it with the hood up. */
  readonly hoodieInput?: GarmentInput;
  /** The heights and half widths of the legs (lounge pants and overalls), a dress and a skirt. */
  readonly pants?: Readonly<Record<string, number>>;
  readonly dress?: Readonly<Record<string, number>>;
  readonly skirt?: Readonly<Record<string, number>>;
}

/** One measurement on the diagram. */
export interface MeasureMark {
  readonly pts: readonly Point[];
  /** A circumference: drawn with a wrap-around arrow. */
  readonly wrap?: boolean;
  /** A length: drawn with a dot at its start. */
  readonly dot?: boolean;
  readonly noTicks?: boolean;
  /** Where the number's chip sits. */
  readonly chip: Point;
}
