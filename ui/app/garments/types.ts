import type { FilesGroup } from "../../base/services/types";
import type { ChartOrGarmentReadResult } from "../../document/garment/index";
import type { Pattern } from "../../document/index";
import type { GarmentSet } from "../../garments/index";
import type { DocumentsManager } from "../manager/index";

/** What finding and combining garments use of the application object. */
export interface CombineCore {
  readonly services: {
    readonly files: Pick<FilesGroup, "stat" | "read" | "chartsFolder" | "listCharts" | "basename">;
  };
  readonly documents: Pick<DocumentsManager, "getSnapshot" | "fileKey" | "chartFiles" | "createChart"> & {
    /** Reads a chart file's bytes through the serializer's worker. */
    readChart(bytes: Uint8Array): Promise<ChartOrGarmentReadResult>;
  };
  readonly recents: { list(): readonly { readonly path: string }[] };
  readonly log: {
    info(event: string, fields?: Readonly<Record<string, unknown>>): void;
    warn(event: string, fields?: Readonly<Record<string, unknown>>): void;
  };
  readonly overlays: { showToast(toast: { readonly message: string; readonly durationMs?: number }): unknown };
  readonly t: (key: string, values?: Readonly<Record<string, string | number>>) => string;
}

/** One chart chosen for a piece of a candidate. */
export interface CandidatePiece {
  readonly pieceId: string;
  readonly pattern: Pattern;
  /** The chart's file; null for a tab that was never saved. */
  readonly path: string | null;
  /** When it last changed, milliseconds since 1970. */
  readonly time: number;
  readonly assets: ReadonlyMap<string, Uint8Array>;
  readonly extraEntries: ReadonlyMap<string, Uint8Array>;
  readonly readOnly: boolean;
  /** Whether the chart came from an open tab. */
  readonly open: boolean;
}

/** A garment saved as separate piece charts, ready to be combined into one. */
export interface CombineCandidate {
  readonly ref: GarmentSet;
  /** The garment's words and size joined with " · ". */
  readonly title: string;
  /** One chart per piece, in the drafted order. */
  readonly pieces: readonly CandidatePiece[];
  readonly olderCopies: number;
  /** The drafted piece ids no chart was found for. */
  readonly missing: readonly string[];
  readonly changedAt: number;
}

/** Tells a search to stop (the dialog that asked for it closed). */
export interface SearchOptions {
  readonly stopped?: () => boolean;
}
