import type { WrappedLine } from "../../text/print-text";

/** Where the written instructions stand for a document. */
export type InstructionsStateName = "off" | "unavailable" | "refused" | "included";

/** One written row as the caller formatted it: its number and the text line it starts on. */
export interface WrittenRow {
  readonly number: number;
  /** 0-based line of the formatted text where the row starts. */
  readonly line: number;
  /** The row's shaping phase ("first", "increase", "decrease", "incDec", "decInc"), when it has one. */
  readonly phase?: string;
  readonly verified: boolean;
  /** Knitting in the round: the row is a round. */
  readonly round?: boolean;
  /** Shaped charts: the index of the garment piece the row belongs to. */
  readonly piece?: number;
  /** Shaped charts: the sentences of the row's line that leave stitches unworked, in the order they are printed. */
  readonly noStitchParts?: readonly string[];
}

/** A garment piece of the written rows: where its heading (and lead) stand in the text, and its first row. */
export interface WrittenPiece {
  readonly index: number;
  /** The piece's letter ("A", "B", …). */
  readonly tag: string;
  /** The piece's name as the written rows give it. */
  readonly name: string;
  /** Its first and last written row. */
  readonly fromRow: number;
  readonly toRow: number;
  /** Stitches in its first and last row. */
  readonly firstTotal: number;
  readonly lastTotal: number;
  /** Index in `rows` of the piece's first row. */
  readonly firstRow: number;
  /** 0-based text line of the piece heading. */
  readonly headingLine: number;
  /** 0-based text line of the lead sentence under the heading, when there is one. */
  readonly leadLine?: number;
  /** The piece's stitched cells: on each chart row (0 = top), columns `lo` to `hi`. */
  readonly spans: readonly PieceCells[];
}

export interface PieceCells {
  readonly chartRow: number;
  readonly lo: number;
  readonly hi: number;
}

/**
 * The written instructions handed to print: the state, the formatted text
 * and where each row starts in it. The written-instructions library makes
 * the text and its row lines; print only lays them out.
 */
export interface WrittenInstructions {
  readonly state: InstructionsStateName;
  /** The formatted instructions, trailing white space removed; "" unless included. */
  readonly text: string;
  /** Rows in order; empty makes the whole text one block. */
  readonly rows: readonly WrittenRow[];
  /** With "refused": why ("sideToSide", "c2cHole", "inTheRound", else "comingSoon"). */
  readonly refused?: string;
  /** The garment pieces in the order they are worked; only lists of two or more. */
  readonly pieces?: readonly WrittenPiece[];
}

/** A run of the instruction text that stays together on a page. */
export interface InstructionBlock {
  readonly row: number | null;
  readonly verified: boolean;
  /** The row's section label, or "". */
  readonly section: string;
  /** Running index of the section, −1 without one. */
  readonly sectionIndex: number;
  readonly lines: readonly WrappedLine[];
  /** The garment piece the row or heading belongs to. */
  readonly piece?: number;
  /** Only on a piece's heading block: the heading; its lines are the piece's lead. */
  readonly pieceHeading?: string;
}

/** A run of rows under one section label. */
export interface InstructionSection {
  readonly label: string;
  readonly first: number;
  readonly last: number;
}
