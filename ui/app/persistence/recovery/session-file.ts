import { isStoredFileName } from "../file-names";
import { asRecord, parseJson } from "../json-file";

export const RECOVERY_FOLDER = "recovery";
export const SESSION_VERSION = 2;
/** Sessions refreshed more recently than this may belong to a running instance. */
export const ALIVE_MS = 35_000;
export const SESSION_HEARTBEAT_MS = 10_000;

/**
 * One open chart in a recovery session. View fields that the documents
 * manager notes for a tab (the editor's position and such) ride along.
 */
export interface RecoveryDoc {
  readonly docId: string;
  readonly path: string | null;
  readonly name: string;
  readonly craft: string;
  readonly cols: number;
  readonly rows: number;
  readonly lastChangeAt: number;
  /** Piece count, for a garment. */
  readonly pieces?: number;
  /** The tab's place in the strip, from 0; records written before it was kept have none. */
  readonly tabOrder?: number;
  /** Snapshot file name inside `recovery/`, when one exists. */
  readonly snapshot?: string;
  /** Thumbnail file name inside `recovery/`, when one exists. */
  readonly thumb?: string;
  readonly [view: string]: unknown;
}

/** What `upsert` takes: the doc id and any fields to merge in. */
export type RecoveryDocFields = { readonly docId: string } & Partial<Omit<RecoveryDoc, "docId">>;

/** A doc of a session that ended without a clean quit; identified by `sessionFile` and `docId`. */
export interface RecoveryCandidate extends RecoveryDoc {
  /** The session's file name inside `recovery/`. */
  readonly sessionFile: string;
  /** The session's last heartbeat. */
  readonly endedAt: number;
  readonly announced: boolean;
}

export interface SessionRecord {
  readonly v: number;
  readonly instanceId: string;
  readonly heartbeatAt: number;
  readonly docs: readonly RecoveryDoc[];
  readonly announcedAt?: number;
}

export const sessionFileName = (instanceId: string) => `session-${instanceId}.json`;
export const isSessionFileName = (name: string) =>
  name.startsWith("session-") && name.endsWith(".json") && isStoredFileName(name);
export const recoveryStoreName = (file: string) => `${RECOVERY_FOLDER}/${file}`;

/** The session file's text: compact JSON, keys in a fixed order. */
export function sessionText(record: SessionRecord): string {
  const out: Record<string, unknown> = {
    v: record.v,
    instanceId: record.instanceId,
    heartbeatAt: record.heartbeatAt,
    docs: record.docs,
  };
  if (record.announcedAt !== undefined) out.announcedAt = record.announcedAt;
  return JSON.stringify(out);
}

/** The session, or null when the text is not one (no numeric heartbeat or no docs list). */
export function readSession(text: string | null): SessionRecord | null {
  const r = asRecord(parseJson(text));
  if (r === null || typeof r.heartbeatAt !== "number" || !Array.isArray(r.docs)) return null;
  return {
    v: typeof r.v === "number" ? r.v : 0,
    instanceId: typeof r.instanceId === "string" ? r.instanceId : "",
    heartbeatAt: r.heartbeatAt,
    docs: r.docs as RecoveryDoc[],
    announcedAt: typeof r.announcedAt === "number" ? r.announcedAt : undefined,
  };
}

/**
 * The doc as kept from another session's file: an object with a text
 * `docId`, and in a version-2 session a snapshot. File names it gives that
 * break the stored-name rule are dropped, so they are never read or deleted.
 */
export function keptDoc(item: unknown, version: number): RecoveryDoc | null {
  const record = asRecord(item);
  if (record === null) return null;
  const doc = { ...record };
  if (typeof doc.docId !== "string") return null;
  if (!isStoredFileName(doc.snapshot)) delete doc.snapshot;
  if (!isStoredFileName(doc.thumb)) delete doc.thumb;
  if (version === SESSION_VERSION && doc.snapshot === undefined) return null;
  return doc as unknown as RecoveryDoc;
}

/** The stored file names a doc names. */
export function filesOf(doc: Pick<RecoveryDoc, "snapshot" | "thumb">): string[] {
  return [doc.snapshot, doc.thumb].filter(isStoredFileName);
}
