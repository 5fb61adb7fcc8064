// The garment piece record: what the pattern maker stores with every chart
// it makes from a garment piece, in the order its fields are written.
// Optional fields are absent, never null.
import type { ConstructionDirection } from "./direction";

/** How a piece is worked. */
export type GarmentWorked =
  | "bottomUp"
  | "sideways"
  | "folded"
  | "rounds"
  | "attachedRows"
  | "edging"
  | "inRound"
  | "round";

export interface PieceNotch {
  readonly id: string;
  readonly kind: "single" | "double";
  /** Inches in piece coordinates. */
  readonly at: readonly [number, number];
  readonly row: number;
  readonly col: number;
  /** The id of the notch it is sewn to. */
  readonly meets?: string;
  readonly seamDistanceFromUnderarm?: number;
}

export interface BustDetourPass {
  /** Stitches [from, to) of the pass. */
  readonly interval: readonly [number, number];
  readonly direction: "leftToRight" | "rightToLeft";
}

export interface BustShaping {
  readonly cup: string;
  readonly rowsAfter: number;
  readonly shortRows: number;
  readonly detour: readonly BustDetourPass[];
  readonly leadStitches: number;
  readonly tailStitches: number;
  readonly frontWidthStitches: number;
  readonly levels: readonly (readonly [number, number])[];
  readonly extraStitches: number;
}

export interface CardiganBand {
  /** Six counts each. */
  readonly pickupSections: readonly number[];
  readonly counts: readonly number[];
  readonly holeStarts: readonly number[];
  readonly holeStitches: number;
}

export interface RibAttachment {
  readonly edgeStitches: number;
  /** Stitches advanced along the edge at each row's join. */
  readonly advances: readonly number[];
}

export interface FrontNeckAttachment extends RibAttachment {
  readonly frontPieceId: "front_left" | "front_right";
}

export interface GarmentPieceRecord {
  readonly version: 1;
  /** Only on charts drawn as worn; without it the chart is a legacy one, its first worked row at the bottom. */
  readonly chartOrientation?: "asWorn";
  readonly constructionDirection?: ConstructionDirection;
  readonly chartZones?: Readonly<Record<string, unknown>>;
  readonly garmentId: string;
  readonly size: string;
  /** A bust short-row chart has its piece's id followed by "_bust". */
  readonly pieceId: string;
  readonly qty: number;
  readonly materialExtras?: Readonly<Record<string, unknown>>;
  readonly sleeveSide?: "left" | "right";
  /** Column ranges [from, to) of a sleeve's back and front faces. */
  readonly sleeveFaces?: { readonly back: readonly [number, number]; readonly front: readonly [number, number] };
  readonly worked: GarmentWorked;
  readonly backLoopOnly?: boolean;
  /** Stitches advanced at each join of a hat brim, 1 to 3 each. */
  readonly ribJoinAdvances?: readonly number[];
  readonly instructionConstruction?: "ponchoPanel" | "ponchoCircle" | "ponchoEdging" | "ponchoBand";
  readonly foundationStitches?: number;
  readonly roundOpening?: "neckline" | "armhole";
  /** Two eyelet rounds [a, a + 1]. */
  readonly roundEyelets?: readonly [number, number];
  readonly ribAttachment?: RibAttachment;
  readonly frontNeckAttachment?: FrontNeckAttachment;
  /** The section of every drafted column. */
  readonly sectionByColumn: readonly string[];
  readonly keyOfSection: Readonly<Record<string, number>>;
  readonly notches: readonly PieceNotch[];
  /** The piece's match points that are records, by name, in inches. */
  readonly zones: Readonly<Record<string, Readonly<Record<string, unknown>>>>;
  readonly bustShaping?: BustShaping;
  readonly pieceName: string;
  readonly cardiganBand?: CardiganBand;
  readonly backLoopFromRow?: number;
  readonly dividers?: readonly { readonly row: number; readonly col: number }[];
  readonly landmarks?: readonly { readonly id: string; readonly row: number }[];
  readonly slitRows?: readonly [number, number];
  /** The garment input the piece was drafted from. */
  readonly input: Readonly<Record<string, unknown>>;
  /** Only on bust short-row charts. */
  readonly plainRows?: true;
  /** Shared by the pieces made together. */
  readonly setId?: string;
}
