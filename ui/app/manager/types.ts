import type { ChartDocument, DocumentCommand, Pattern } from "../../document/index";
import type { GarmentDocument, TabGarment } from "../../document/garment/index";
import type { FileErrorKind } from "../../base/services/errors";

/** Why a chart tab is view-only. */
export type ReadOnlyReason = "incompleteFile" | "newerVersion" | "openElsewhere" | "lockUnavailable";

export type SaveState = "saved" | "saving" | "failed" | "conflict" | "readOnly";

export type OpenFailReason =
  | "missing"
  | "noPermission"
  | "unexpected"
  | "newerCraft"
  | "notChart"
  | "damaged"
  | "tooLarge"
  | "gridTooLarge"
  | "paletteTooLarge"
  | "unsupportedArchive";

/** A newest revert copy of a file: what "Open the last good copy" opens. */
export interface RevertEntry {
  readonly file: string;
  readonly path: string;
  readonly savedAt: number;
}

/** The banner shown above a tab. */
export type TabNotice =
  | { readonly kind: "readOnly"; readonly reason: ReadOnlyReason; readonly version: string | null }
  | { readonly kind: "conflict"; readonly loadFailed: boolean }
  | { readonly kind: "saveFailed"; readonly error: FileErrorKind; readonly refusedBy: "app" | null }
  | { readonly kind: "folderBlocked"; readonly problem: FileErrorKind; readonly folder: string }
  | {
      /** A chart just brought in from a photo or PDF of a printed chart. */
      readonly kind: "broughtIn";
      readonly from: "photo" | "pdf";
      readonly fileName: string;
      readonly cols: number;
      readonly rows: number;
      readonly colors: number;
      readonly checked: number;
      readonly craft: string;
    }
  | {
      readonly kind: "openFailed";
      readonly name: string;
      readonly reason: OpenFailReason;
      readonly ext: string;
      readonly path: string;
      readonly backup: RevertEntry | null;
    };

export interface SaveStatus {
  readonly state: SaveState;
  readonly lastSavedAt: number | null;
  readonly savingSince: number | null;
  readonly error: FileErrorKind | null;
}

export interface StartTab {
  readonly kind: "start";
  readonly id: string;
  readonly notice: TabNotice | null;
  readonly step: string | null;
  readonly restart: number;
}

export interface PdfTab {
  readonly kind: "pdf";
  readonly id: string;
  readonly path: string;
  readonly fileName: string;
  readonly name: string;
  readonly notice: TabNotice | null;
}

export interface ChartTab {
  readonly kind: "chart";
  readonly id: string;
  /** The document shown; null while loading. For a garment, the active piece's. */
  readonly doc: ChartDocument | null;
  readonly garment: TabGarment | null;
  /** Null until the chart is first placed on disk. */
  readonly path: string | null;
  readonly fileName: string;
  readonly name: string;
  readonly readOnly: ReadOnlyReason | null;
  readonly save: SaveStatus;
  readonly notice: TabNotice | null;
  readonly canRevert: boolean;
  readonly unsaved: boolean;
  readonly loading: { readonly startedAt: number; readonly thumbUrl: string | null } | null;
  readonly pendingTool: string | null;
  readonly trackingLocked: boolean;
  readonly recoveryFailed: boolean;
  readonly lastRecoveryAt: number | null;
  readonly firstChartTipsEligible: boolean;
  readonly notesSourcePath: string | null;
}

export type Tab = StartTab | PdfTab | ChartTab;

export interface TabsSnapshot {
  readonly tabs: readonly Tab[];
  readonly activeId: string | null;
}

export interface OpenOptions {
  readonly replaceTabId?: string;
  /** Bytes to show instead of the file's (recovered work, a backup): shown as unsaved work of that file. */
  readonly recoveredBytes?: Uint8Array;
  /** Where the open came from: "recent", "launch", "picker", "recovery", "backup", "resume", "lockRetry", "reopen" … */
  readonly source?: string;
}

export interface CreateOptions {
  /** The record; for a garment its first readable piece. */
  readonly pattern: Pattern;
  readonly baseName: string;
  /** False: use the name itself when it is free. */
  readonly numbered?: boolean;
  /** False for charts that come from files, recovery or the store: they never count as started blank. */
  readonly newPattern?: boolean;
  readonly canInsert?: () => boolean;
  readonly assets?: ReadonlyMap<string, Uint8Array>;
  readonly extraEntries?: ReadonlyMap<string, Uint8Array>;
  readonly thumbnail?: Uint8Array;
  readonly garment?: GarmentDocument;
  /** Recovered bytes that snapshots must keep exactly. */
  readonly protectedRecovery?: {
    readonly bytes: Uint8Array;
    readonly reason: ReadOnlyReason;
    readonly version: string | null;
  };
  /** Bytes of a newer file, written back unchanged. */
  readonly verbatimReadOnly?: Uint8Array;
  readonly hasDroppedEntries?: boolean;
  readonly initialCommand?: DocumentCommand;
  readonly notesSourcePath?: string;
}

export interface SaveOptions {
  readonly force?: boolean;
  readonly thumbnail?: boolean;
  readonly overwrite?: boolean;
  readonly restoring?: boolean;
  readonly createOnly?: boolean;
}

export type SaveOutcome = "saved" | "changed" | "failed" | "refused";

export type ConflictChoice = "keepMine" | "loadOther";

/** One chart in the save-changes question. */
export interface UnsavedItem {
  readonly id: string;
  readonly name: string;
  /** Never written to disk. */
  readonly isNew: boolean;
  /** Piece count, for a garment. */
  readonly pieces?: number;
}
