import type { Craft } from "../../base/vocabulary";
import type { InstructionSettings, StartCorner } from "../../document";
import type { GarmentInfo } from "../garment/info";
import type { StitchKind } from "../terms/stitch-terms";

export type InstructionKind =
  | "c2c"
  | "rows"
  | "filet"
  | "knit"
  | "beads"
  | "peyote"
  | "brick"
  | "weaving"
  | "tunisian"
  | "granny";
export type InstructionUnit = "tiles" | "stitches" | "squares" | "beads" | "ends";

export type EdgeId = "top" | "bottom" | "left" | "right";
export type CornerId = StartCorner;
export type SideId = "RS" | "WS";
export type RowDirection =
  | "rightToLeft"
  | "leftToRight"
  | "upLeft"
  | "upRight"
  | "downLeft"
  | "downRight"
  | "bottomToTop"
  | "topToBottom";
/** Every direction a written row can name, the fold directions of folded bands included. */
export type DirectionId = RowDirection | "towardsFold" | "awayFromFold";
export type C2CPhase = "first" | "increase" | "decrease" | "incDec" | "decInc";

export const EDGE_IDS: readonly EdgeId[] = ["top", "bottom", "left", "right"];
export const CORNER_IDS: readonly CornerId[] = ["bottomRight", "bottomLeft", "topRight", "topLeft"];
export const DIRECTION_IDS: readonly DirectionId[] = [
  "rightToLeft",
  "leftToRight",
  "upLeft",
  "upRight",
  "downLeft",
  "downRight",
  "bottomToTop",
  "topToBottom",
  "towardsFold",
  "awayFromFold",
];

/** A chart cell, 0-based, row 0 at the top. */
export interface ChartCell {
  readonly row: number;
  readonly col: number;
}

/** Equal neighbouring cells of one colour; `count` is in stitches (cells × cellStitches). */
export interface ColorRun {
  /** Palette key; 0 = no colour. */
  readonly key: number;
  readonly count: number;
}

/** Where a corner-to-corner row reaches a chart corner, and how the next row changes. */
export interface CornerMarker {
  readonly corners: readonly CornerId[];
  readonly increaseEdges: readonly EdgeId[];
  readonly decreaseEdges: readonly EdgeId[];
}

/**
 * One worked row. It carries runs and counts, never text; the fields beyond
 * the common ones are present as the writer of its kind needs them.
 */
export interface InstructionRow {
  readonly number: number;
  readonly side?: SideId;
  readonly direction: RowDirection;
  readonly startEdge: EdgeId;
  readonly first: ChartCell;
  readonly last: ChartCell;
  readonly runs: readonly ColorRun[];
  readonly total: number;
  readonly expectedTotal: number;
  /** Always true on a row that left a writer. */
  readonly verified: true;
  readonly chartRow?: number;
  readonly chartCol?: number;
  readonly pass?: number;
  readonly phase?: C2CPhase;
  readonly cornerMarker?: CornerMarker;
  /** Knitting: the stitch the row is worked in. */
  readonly knitStitch?: KnitStitch;
  /** Worked in the round: every row is a round. */
  readonly round?: boolean;
  /** A hat's round or flap row: how it starts and the stitches it works, one operation at a time. */
  readonly crochet?: CrochetRowPlan;
  /** Intarsia: the colour changes the row makes. */
  readonly colorChanges?: number;
  /** Peyote: the parity of the chart columns the row fills. */
  readonly columnParity?: 0 | 1;
  /** Brick stitch: the end where one bead goes onto the edge thread. */
  readonly edgeBead?: "left" | "right";
  /** Tunisian: the return pass, the forward keys read back. */
  readonly returnRuns?: readonly ColorRun[];
  readonly returnDirection?: RowDirection;
  /** Shaped pieces: the index of the row's piece and how the row makes its shape. */
  readonly piece?: number;
  readonly lead?: PieceLead;
  readonly shaping?: RowShaping;
  readonly divide?: RowDivide;
  readonly gaps?: readonly RowGap[];
  readonly overGaps?: readonly RowOverGap[];
  readonly end?: "fastenOff" | "hold";
  /** A row of a piece drawn as worn: where it lies in the worked copy the rows were written on. */
  readonly workCoordinates?: WorkedRowCoordinates;
  /** A band folded across its rows: every chart cell the row passes, in working order. */
  readonly cells?: readonly ChartCell[];
  /** A band folded across its rows: whether the row's stitches head towards the fold or away from it. */
  readonly foldDirection?: "towardsFold" | "awayFromFold";
}

/** How a hat's round or flap row starts: in a magic ring, on the body, along an edge, or on the row below. */
export type CrochetStart = "ring" | "attached" | "edge" | "continue";

/**
 * One stitch of a hat row: a single crochet makes one stitch, an increase
 * two into one stitch below, a decrease one over two; `keys` are the
 * colours of the stitches it makes, in working order.
 */
export interface CrochetOperation {
  readonly kind: "sc" | "inc" | "dec";
  readonly keys: readonly number[];
}

export interface CrochetRowPlan {
  readonly start: CrochetStart;
  readonly operations: readonly CrochetOperation[];
}

/** A row as it was written on the worked copy of a piece drawn as worn. */
export interface WorkedRowCoordinates {
  readonly first: ChartCell;
  readonly last: ChartCell;
  readonly direction: RowDirection;
  readonly startEdge: EdgeId;
  readonly chartRow?: number;
}

/** What the worked copy's header held where the chart's header now has the chart's own. */
export interface WorkCoordinates {
  readonly chartCols: number;
  readonly chartRows: number;
  readonly settings: InstructionSettings;
  readonly pieces?: readonly PieceRecord[];
}

export type KnitStitch = "knit" | "purl";

/** Stitches decreased or increased at each end of a shaped row; present only when one is not 0. */
export interface RowShaping {
  readonly startDec: number;
  readonly startInc: number;
  readonly endDec: number;
  readonly endInc: number;
}

/** Stitches a dividing row leaves unworked for the pieces worked after it. */
export interface RowDivide {
  readonly leave: number;
  readonly later: readonly number[];
}

/** Stitches skipped inside a row, before the run at index `at`. */
export interface RowGap {
  readonly at: number;
  readonly count: number;
}

/** Stitches made over a gap of the row below, after `after` stitches of this row. */
export interface RowOverGap {
  readonly after: number;
  readonly count: number;
}

/** How the first row of a piece starts. */
export type PieceLead =
  | { readonly kind: "foundation"; readonly stitches: number; readonly chains: number }
  | { readonly kind: "continue"; readonly from: number }
  | {
      readonly kind: "join";
      readonly from: number;
      readonly after: number | null;
      readonly skip: number;
      readonly belowRow: number;
      readonly key: number;
    }
  | {
      readonly kind: "merge";
      readonly parents: readonly number[];
      readonly bridges: readonly number[];
      readonly belowRow: number;
      readonly key: number;
    };

/** A chart cell span one step of a piece covers. */
export interface PieceSpan {
  readonly chartRow: number;
  readonly lo: number;
  readonly hi: number;
}

/** One piece of a shaped chart. */
export interface PieceRecord {
  readonly index: number;
  readonly tag: string;
  readonly name: string;
  readonly defaultName: string;
  readonly named: boolean;
  readonly anchor: ChartCell;
  readonly fromRow: number;
  readonly toRow: number;
  readonly firstTotal: number;
  readonly lastTotal: number;
  readonly stitches: number;
  readonly parents: readonly number[];
  readonly children: readonly number[];
  readonly rowStart: number;
  readonly rowEnd: number;
  readonly spans: readonly PieceSpan[];
}

export interface ColorKeyYarn {
  readonly brand: string;
  readonly line: string;
  readonly colorName: string;
  readonly code: string;
}

export interface ColorKeyEntry {
  readonly key: number;
  /** The label runs use under the chart's colour naming. */
  readonly label: string;
  readonly letter: string;
  readonly nameLabel: string;
  readonly name: string;
  /** Yarn or thread detail text, or empty. */
  readonly detail: string;
  readonly yarn: ColorKeyYarn;
  readonly cells: number;
  /** True for a key the cells use but the palette lacks. */
  readonly missing: boolean;
}

export type InstructionWarningCode =
  | "emptyCells"
  | "unknownKey"
  | "duplicateLabel"
  | "noColors"
  | "tooManyCarriedColors"
  | "intarsiaInTheRound";

export interface InstructionWarning {
  readonly code: InstructionWarningCode;
  readonly message: string;
  readonly rows?: readonly number[];
}

export interface C2CHeaderBlock {
  readonly tile: InstructionSettings["c2cTile"];
  readonly rowTwoStartEdge: EdgeId;
  readonly rowThreeStartEdge?: EdgeId;
}

export interface InstructionHeader {
  readonly kind: InstructionKind;
  readonly craft: Craft;
  readonly title: string;
  /** The settings used, with the writer's fill-ins. */
  readonly settings: InstructionSettings;
  readonly unit: InstructionUnit;
  readonly chartCols: number;
  readonly chartRows: number;
  readonly rowCount: number;
  readonly colorKey: readonly ColorKeyEntry[];
  readonly stitch: StitchKind;
  readonly cellStitches: number;
  readonly cellRows: number;
  readonly c2c?: C2CHeaderBlock & { readonly shapingMethodMissing?: "hole" | "shape" };
  readonly foundation?: FoundationRecord;
  readonly sideToSide?: { readonly startEdge: EdgeId; readonly from: EdgeId };
  readonly filet?: { readonly meshWidth: number };
  readonly tunisian?: { readonly foundationChains: number; readonly stitches: number; readonly plainStitches: number };
  readonly granny?: {
    readonly squares: number;
    readonly squaresPerRow: number;
    readonly squaresPerColumn: number;
    readonly blanks: number;
  };
  readonly knit?: {
    readonly construction: "flat" | "inTheRound";
    readonly intarsia: boolean;
    readonly castOn: number;
    readonly shapingMethodMissing?: boolean;
  };
  readonly beads?: {
    readonly beadsPerRow: number;
    readonly warpThreads: number;
    readonly totalBeads: number;
    readonly needsWarp: boolean;
  };
  readonly peyote?: {
    readonly count: "even" | "odd";
    readonly startBeads: number;
    readonly startRuns: readonly ColorRun[];
    readonly longRowBeads: number;
    readonly shortRowBeads: number;
    readonly totalBeads: number;
  };
  readonly brick?: { readonly foundationBeads: number; readonly beadsPerRow: number; readonly totalBeads: number };
  readonly weaving?: { readonly ends: number; readonly picks: number; readonly endsPerInch: number };
  readonly pieces?: readonly PieceRecord[];
  /** A garment piece: what its garment wording is written from. */
  readonly garment?: GarmentInfo;
}

/** The foundation chain of crochet worked in rows and where Row 1's first stitch goes. */
export interface FoundationRecord {
  readonly chains: number;
  readonly stitches: number;
  readonly turningChain: number;
  readonly firstStitchInChFromHook: number;
  readonly stitch: StitchKind;
}

/** What every writer returns: the header, every row verified against the chart, and warnings. */
export interface InstructionResult {
  readonly header: InstructionHeader;
  readonly rows: readonly InstructionRow[];
  readonly warnings: readonly InstructionWarning[];
  /** A piece drawn as worn: the worked copy's sizes, settings and pieces, for writing it in worked coordinates. */
  readonly workCoordinates?: WorkCoordinates;
}
