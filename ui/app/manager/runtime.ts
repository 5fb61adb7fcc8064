import type { ChartDocument, TimelapseRecorder } from "../../document/index";
import type { PieceRuntime } from "../../document/garment/index";
import type { WriteChain } from "../../base/stores";
import type { AutosaveSchedulerPort } from "./ports";
import type { ChartTab, RevertEntry } from "./types";

/** Everything behind one chart tab that is not part of its snapshot record. */
export interface DocumentRuntime {
  scheduler: AutosaveSchedulerPort;
  unsubscribe: (() => void)[];
  thumbnail: Uint8Array | undefined;
  /** Bytes written back unchanged instead of serialising (a newer file kept from recovery). */
  verbatim: Uint8Array | null;
  assets: Map<string, Uint8Array>;
  extraEntries: Map<string, Uint8Array>;
  /** The file as opened, until the first revert copy is taken. */
  openedBytes: Uint8Array | null;
  revertEntry: RevertEntry | null;
  /** The file's modification time after the last read or write. */
  lastMtime: number | null;
  lastThumbAt: number;
  lastChangeAt: number;
  onDisk: boolean;
  startedBlank: boolean;
  recoveredUnsaved: boolean;
  /** Recovered bytes that snapshots must keep exactly. */
  rawRecoveryBytes: Uint8Array | null;
  recoveryDirty: boolean;
  recoveryFailures: number;
  savesWaiting: number;
  leased: boolean;
  /** The first write must create the file, never replace one. */
  exclusiveFirstWrite: boolean;
  readonly saveQueue: WriteChain;
  /** Per piece key, for a garment. */
  pieces: Map<string, PieceRuntime> | null;
  /** The time-lapse recorder of each document. */
  readonly recorders: Map<ChartDocument, TimelapseRecorder>;
  /** Releases the documents frozen for a close or a quit. */
  thaw: (() => void) | null;
}

/** The documents of a chart tab: its chart, or every readable garment piece. */
export function docsOf(tab: ChartTab): ChartDocument[] {
  if (tab.garment) return tab.garment.pieces.flatMap((p) => (p.doc ? [p.doc] : []));
  return tab.doc ? [tab.doc] : [];
}

export const revisionOf = (tab: ChartTab) => docsOf(tab).reduce((sum, d) => sum + d.revision, 0);
export const inTransaction = (tab: ChartTab) => docsOf(tab).some((d) => d.inTransaction);
export const isFrozen = (tab: ChartTab) => docsOf(tab).some((d) => d.mutationsFrozen);
