import type { BackstitchLine, Craft } from "../../base/vocabulary";
import type { CloseLinesChange, CloseLinesPaletteEntry, CloseLinesReport } from "../../close-lines";

export type { CloseLinesChange, CloseLinesPaletteEntry, CloseLinesReport } from "../../close-lines";

/** Fill cells along the outline, or trace it with backstitch (cross stitch). */
export type CloseLinesMode = "cells" | "backstitch";

/** What the editor asks of close lines; also the worker's message. */
export interface CloseLinesRequest {
  readonly id: number;
  readonly cols: number;
  readonly rows: number;
  /** The active layer's cells (the chart's without layers). */
  readonly cells: Uint16Array;
  readonly palette: readonly CloseLinesPaletteEntry[];
  readonly craft: Craft;
  /** 0 = find the outline colour. */
  readonly outlineKey: number;
  readonly mode: CloseLinesMode;
  /** Absorb dark, line-like colours touching the outline into it. */
  readonly mergeDarks: boolean;
  /** The chart's backstitch lines, so that none is proposed twice. */
  readonly existingLines: readonly BackstitchLine[];
  /** One byte per cell, 1 = must not change (lettering, no-stitch marks, cells a layer above covers). */
  readonly frozen: Uint8Array;
  /** One byte per cell, 1 = inside the selection the run is limited to. */
  readonly mask?: Uint8Array;
}

export interface CloseLinesReply {
  readonly id: number;
  readonly cells: Uint16Array;
  /** Ascending by index. */
  readonly changes: readonly CloseLinesChange[];
  readonly report: CloseLinesReport;
  readonly outlineKey: number;
  readonly confidence: number;
  /** A colour that stands out against the outline exists for backstitch. */
  readonly backstitchContrast: boolean;
  /** New backstitch lines in half-cell units; empty in mode "cells". */
  readonly lines: readonly BackstitchLine[];
}
