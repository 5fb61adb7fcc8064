import type { ArchiveReadResult } from "../archive/index";
import type { Pattern } from "../pattern/index";
import type { GarmentManifest } from "./manifest";
import type { RawEntry } from "./raw-entries";

export type EntryMap = ReadonlyMap<string, Uint8Array>;

/** A piece as read from a garment file. */
export type GarmentPiece =
  | {
      readonly status: "ok";
      readonly key: string;
      readonly name: string;
      readonly pattern: Pattern;
      readonly assets: Map<string, Uint8Array>;
      readonly extraEntries: Map<string, Uint8Array>;
      readonly readOnly: boolean;
      readonly fileFormatVersion: number;
      readonly warnings: readonly string[];
    }
  | {
      readonly status: "damaged";
      readonly key: string;
      readonly name: string;
      /** The piece's entries as far as they could be read, name within the piece → bytes. */
      readonly damaged: Map<string, Uint8Array>;
      /** The piece's entries as stored, for an exact copy; absent when they could not be taken. */
      readonly raw?: Map<string, RawEntry>;
      readonly reason: string;
    };

export interface GarmentRead {
  readonly manifest: GarmentManifest;
  readonly pieces: readonly GarmentPiece[];
  readonly newerVersion: boolean;
}

/** What opening any chart file gives: a chart (`garment` null) or a garment led by its first piece. */
export type ChartOrGarmentReadResult = Omit<ArchiveReadResult, "garment"> & { readonly garment: GarmentRead | null };

/** A piece of a garment held in memory. */
export type GarmentDocumentPiece =
  | {
      readonly key: string;
      readonly name: string;
      readonly pattern: Pattern;
      readonly assets: EntryMap;
      readonly extraEntries: EntryMap;
    }
  | {
      readonly key: string;
      readonly name: string;
      readonly pattern: null;
      readonly damaged: EntryMap;
      readonly raw?: ReadonlyMap<string, RawEntry>;
    };

/** A garment in memory, before it is bound to a tab. */
export interface GarmentDocument {
  readonly id: string;
  readonly readOnly: boolean;
  readonly activePiece: string;
  readonly extensions: Record<string, unknown>;
  readonly pieces: readonly GarmentDocumentPiece[];
}

/** A piece in a save request: a readable piece's record and entries, or a damaged piece's kept entries. */
export type GarmentSavePiece =
  | {
      readonly key: string;
      readonly name: string;
      readonly pattern: Pattern;
      readonly assets: EntryMap;
      readonly extraEntries: EntryMap;
    }
  | {
      readonly key: string;
      readonly name: string;
      readonly damaged: EntryMap;
      readonly raw?: ReadonlyMap<string, RawEntry>;
    };

export interface GarmentSaveRequest {
  readonly id: string;
  readonly title: string;
  readonly activePiece: string;
  readonly extensions: Readonly<Record<string, unknown>>;
  readonly pieces: readonly GarmentSavePiece[];
  readonly thumbnail?: Uint8Array;
}

export const isReadablePiece = (piece: GarmentSavePiece): piece is Extract<GarmentSavePiece, { pattern: Pattern }> =>
  "pattern" in piece;
