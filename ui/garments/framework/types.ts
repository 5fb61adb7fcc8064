// The records of drafting: the engine every garment implements, its input,
// the drafted garment and its pieces, and the issues validation reports.
import type {
  BustShaping,
  CardiganBand,
  ConstructionDirection,
  FrontNeckAttachment,
  GarmentPieceRecord,
  GarmentWorked,
  PieceNotch,
  RibAttachment,
} from "../../document";
import type { BandJoin, Interval, Point, ShapingEvent } from "../maths";
import type { GarmentGauge, MeasurementField } from "../sizes";
import type { GarmentWording } from "../wording";

export type GarmentShape = "mens" | "womens" | "kids" | "adult" | "unisex";

export interface GarmentFit {
  readonly id: string;
  readonly available: boolean;
  readonly ease: number;
  readonly easeUnit?: string;
  /** A fit whose ease comes by size: its ease at each size, in inches. */
  readonly easeBySize?: Readonly<Record<string, number>>;
}

export interface GarmentStitch {
  readonly id: string;
  readonly available: boolean;
}

/** A colour section: its own default colour, or the section whose colour it falls back to. */
export interface GarmentSection {
  readonly id: string;
  readonly fallback: string | null;
  readonly default?: { readonly name: string; readonly hex: string };
}

/** How print's body worksheet reads a garment. */
export interface BodyWorksheet {
  readonly id: string;
  readonly order: number;
  readonly widthBodyFields: readonly string[];
  readonly widthScale: number;
  readonly lengthField: string;
}

/** What the maker asks for: a plain record, never changed by drafting. Option meanings belong to the engines. */
export interface GarmentInput {
  readonly size: string;
  readonly fit?: string;
  readonly stitch?: string;
  readonly measurements?: Readonly<Record<string, number>>;
  readonly gauge?: GarmentGauge;
  readonly lengthAdjust?: number;
  readonly sleeveAdjust?: number;
  readonly chartOrientation?: "asWorn";
  readonly separateRightSleeve?: boolean;
  readonly sleeveBackFaces?: boolean;
  readonly separateCollarLining?: boolean;
  readonly backNeckBand?: { readonly height: number };
  readonly exportMetadata?: boolean;
  readonly cup?: string;
  readonly stripes?: string;
  readonly stripeOrder?: readonly string[];
  readonly crown?: string;
  readonly brim?: string;
  /** A scarf's fringe length in inches. */
  readonly fringe?: number;
  readonly skirtStyle?: string;
  readonly skirtLength?: string;
  readonly finishedPreview?: 2;
  readonly dressRevision?: 2;
  readonly pockets?: boolean;
  readonly plainRibs?: boolean;
  readonly smallPockets?: boolean;
  readonly neckCord?: boolean;
  readonly hood?: boolean;
  readonly hoodUp?: boolean;
  readonly neckBand?: boolean;
  readonly drawstring?: boolean;
  readonly letterChest?: string;
  readonly letterHood?: string;
  readonly letterHoodBack?: string;
  readonly letterSleeve?: string;
  readonly childPocket?: Readonly<Record<string, number>>;
  readonly childClosure?: Readonly<Record<string, number | readonly number[]>>;
}

export interface DraftIssue {
  readonly severity: "error" | "warning";
  readonly code: string;
  /** The input fields concerned, the main one first. */
  readonly fields: readonly string[];
  readonly params: Readonly<Record<string, string | number>>;
  /** The final English text. */
  readonly message: string;
  /** A suggested value in inches. */
  readonly suggested?: number;
}

export interface DraftValidation {
  readonly errors: readonly DraftIssue[];
  readonly warnings: readonly DraftIssue[];
}

/** A match point: a point, a pair of points, a length, a text, or a record an engine keeps for sewing or zones. */
export type MatchPoint =
  | number
  | string
  | Point
  | readonly Point[]
  | readonly number[]
  | readonly string[]
  | Readonly<Record<string, unknown>>;

/** One step of putting a garment together: a wording key beginning "assembly." and its values. */
export interface AssemblyStep {
  readonly key: string;
  readonly params?: Readonly<Record<string, string | number>>;
  /** The pieces the step involves, and those it sews. */
  readonly pieceIds?: readonly string[];
  readonly sewnPieceIds?: readonly string[];
}

/** One drafted piece: its grid of rows, its colours and its shape. */
export interface DraftPiece {
  readonly id: string;
  readonly qty: number;
  readonly section: string;
  readonly construction: string;
  readonly worked: GarmentWorked;
  readonly constructionDirection?: ConstructionDirection;
  readonly backLoopOnly: boolean;
  readonly stitch?: string;
  readonly sleeveSide?: "left" | "right";
  readonly mirrorOf?: string;

  readonly cols: number;
  readonly rows: number;
  readonly baseStitches: number;
  readonly gauge: GarmentGauge;
  /** The rows as drafted. */
  readonly profile: readonly (readonly Interval[])[];
  /** The same shifted so that the leftmost stitch of the piece is column 0. */
  readonly intervals: readonly (readonly Interval[])[];
  readonly rowCounts: readonly number[];
  readonly totalStitches: number;
  readonly shaping: readonly ShapingEvent[];
  readonly dividers: readonly { readonly row: number; readonly col: number }[];
  readonly slitRows?: readonly [first: number, last: number];

  readonly sectionByColumn: readonly string[];
  readonly sectionByCell?: readonly (readonly string[])[];
  readonly sleeveFaces?: { readonly back: Interval; readonly front: Interval };

  readonly outline: readonly Point[];
  readonly finished: Readonly<Record<string, number>>;
  readonly counts: Readonly<Record<string, number>>;
  readonly matchPoints: Readonly<Record<string, MatchPoint>>;
  readonly notches: readonly PieceNotch[];
  readonly landmarks: readonly { readonly id: string; readonly row: number }[];
  readonly parts: readonly { readonly id: string; readonly row: number; readonly col: number }[];
  readonly noteCodes: readonly string[];
  readonly join?: BandJoin;

  // Engine metadata, copied into the piece's record as it is.
  readonly chartZones?: GarmentPieceRecord["chartZones"];
  readonly materialExtras?: GarmentPieceRecord["materialExtras"];
  readonly instructionConstruction?: GarmentPieceRecord["instructionConstruction"];
  readonly roundOpening?: GarmentPieceRecord["roundOpening"];
  readonly roundEyelets?: readonly [number, number];
  readonly ribAttachment?: RibAttachment;
  readonly frontNeckAttachment?: FrontNeckAttachment;
  readonly bustShaping?: BustShaping;
  readonly cardiganBand?: CardiganBand;
  readonly backLoopFromRow?: number;
  /** Ready-made assembly steps of the piece (lettering, tiers, pockets). */
  readonly assemblySteps?: readonly AssemblyStep[];
}

/** A drafted garment, as an engine's `draft` returns it; the caller owns it. */
export interface GarmentDraft {
  readonly garmentId: string;
  readonly shape: GarmentShape;
  readonly size: string;
  readonly fit: string;
  readonly stitch: string;
  readonly status: "draft";
  readonly gauge: GarmentGauge;
  readonly ribGauge?: GarmentGauge;
  readonly finished: Readonly<Record<string, number>>;
  readonly measurementFields?: readonly MeasurementField[];
  readonly pieces: readonly DraftPiece[];
  /** The sum of the pieces' `qty`. */
  readonly pieceCount: number;
  readonly sections: readonly GarmentSection[];
  readonly warnings: readonly DraftIssue[];
  readonly noteCodes: readonly string[];
  readonly measurements: Readonly<Record<string, number>>;
}

/** One garment: plain records, made once and shared. */
export interface GarmentEngine {
  readonly id: string;
  readonly shape: GarmentShape;
  readonly status: "available" | "comingSoon";
  readonly sizes: readonly string[];
  readonly estimatedSizes: readonly string[];
  readonly fits: readonly GarmentFit[];
  readonly stitches: readonly GarmentStitch[];
  readonly sections: readonly GarmentSection[];
  readonly defaultGauge: GarmentGauge;
  readonly bodyWorksheet?: BodyWorksheet;
  /** A size's body measurements; an unknown size is a range error. */
  prefill(size: string): Record<string, number>;
  /** Never throws for bad measurements: problems come back as errors and warnings. */
  validate(input: GarmentInput, wording?: GarmentWording): DraftValidation;
  finishedMeasurements(input: GarmentInput): Record<string, number>;
  /** Throws `DraftError` for the first error of `validate`. */
  draft(input: GarmentInput, wording?: GarmentWording): GarmentDraft;
}
