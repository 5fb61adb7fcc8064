// The common record every embroidery reader produces.
import type { Rgb } from "../../base/vocabulary";
import type { ImportWarning, SkippedSection } from "../format/import-safety";

export type EmbroideryFormat = "DST" | "EXP" | "JEF" | "PES" | "HUS" | "VIP" | "VP3";

/**
 * What the needle does at a record. "stitch": the needle goes down here and
 * consecutive stitches are sewn thread; "jump" moves without sewing; "trim"
 * cuts the thread; "stop" is a machine stop; "colorChange" begins the next
 * colour block; "end" is the last record of every design.
 */
export const EMBROIDERY_COMMANDS = ["stitch", "jump", "trim", "stop", "colorChange", "end"] as const;
export type EmbroideryCommand = (typeof EMBROIDERY_COMMANDS)[number];

/** The stored code of each command: its position in `EMBROIDERY_COMMANDS`. */
export const CMD = { stitch: 0, jump: 1, trim: 2, stop: 3, colorChange: 4, end: 5 } as const satisfies Record<
  EmbroideryCommand,
  number
>;

/** One record of the needle's path: the position after it, in whole 0.1 mm, y upwards. */
export interface EmbroideryStitch {
  readonly x: number;
  readonly y: number;
  readonly cmd: EmbroideryCommand;
}

/**
 * The path in columns: record i is at (x[i], y[i]) with the command whose
 * code is cmd[i] (see `CMD`). Two million records take 18 MB this way
 * rather than a hundred as separate objects, and the record is plain data:
 * it survives structured cloning, and its buffers can be transferred.
 * `stitchAt` and `listStitches` give records as `EmbroideryStitch`.
 */
export interface EmbroideryPath {
  readonly length: number;
  readonly x: Int32Array;
  readonly y: Int32Array;
  readonly cmd: Uint8Array;
}

export interface EmbroideryThread {
  readonly rgb: Rgb;
  readonly code?: string;
  readonly name?: string;
  readonly brand?: string;
}

export type { ImportWarning } from "../format/import-safety";

export interface EmbroideryDesign {
  /** A PEC file reads as "PES". */
  readonly format: EmbroideryFormat;
  /** Always ends with exactly one "end" record at the final position. */
  readonly stitches: EmbroideryPath;
  /** One per colour block in block order, or empty. */
  readonly threads: readonly EmbroideryThread[];
  /** Colour changes plus one. */
  readonly colorBlocks: number;
  /** True exactly when `threads` holds one thread per colour block. */
  readonly hasThreadColors: boolean;
  readonly warnings: readonly ImportWarning[];
  readonly skippedSections?: readonly SkippedSection[];
  /** Plain text the file carries, which becomes the chart's notes. */
  readonly notes?: string;
  readonly detectedBy: "magic" | "extension";
}

/** What a format reader hands back; `readEmbroideryDesign` adds how the format was found. */
export type ReadDesign = Omit<EmbroideryDesign, "detectedBy">;

/** The limits every reader keeps. */
export const EMBROIDERY_LIMITS = {
  /** Largest file, 32 MiB. */
  maxFileBytes: 33_554_432,
  /** Most path records. */
  maxRecords: 2_000_000,
  /** Most colour changes, and most palette entries a header may state. */
  maxColorChanges: 1_000,
  /** Coordinates stay within ± this many 0.1 mm on each axis. */
  coordinateWindow: 100_000,
} as const;

/** The fatal warning kinds: a design carrying one fails verification. */
export const FATAL_WARNING_KINDS: ReadonlySet<string> = new Set(["truncated", "capped", "noEndRecord"]);
