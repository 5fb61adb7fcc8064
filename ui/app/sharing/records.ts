// The local records of shared charts as `shares.json` holds them, and how a
// stored file is read back: what does not fit is skipped or repaired, never
// kept unchecked.
import { asRecord, parseJson } from "../persistence/json-file";
import {
  isShareLinkUrl,
  SHARE_ID,
  shareProgressSchema,
  testerNoteSchema,
  type ShareProgress,
  type TesterNote,
} from "../../sharing";

export const SHARES_FILE = "shares.json";
export const ENDED_TESTS_FILE = "ended-tests.json";

/** A tester's link as kept here; its token is in the URL only. */
export interface StoredShareLink {
  readonly id: string;
  readonly label: string | null;
  readonly url: string;
  readonly expiresAt: string | null;
  readonly revokedAt: string | null;
  readonly firstUsedAt: string | null;
}

export interface ShareTestRecord {
  readonly patternId: string;
  readonly title: string;
  readonly version: number;
  readonly links: readonly StoredShareLink[];
  readonly notes: readonly TesterNote[];
  readonly notesSince: string | null;
  readonly seen: readonly string[];
  readonly rowHashes: readonly string[];
}

/** A chart followed on the designer's phone. */
export interface ShareFollowRecord {
  readonly patternId: string;
  readonly link: StoredShareLink;
  /** The snapshot version the service reported for the last put. */
  readonly version: number;
  /** The last progress the service answered: local changes are computed from it. */
  readonly base: ShareProgress | null;
}

export interface ShareRecord {
  readonly test?: ShareTestRecord;
  readonly follow?: ShareFollowRecord;
}

const text = (value: unknown): string | null => (typeof value === "string" ? value : null);
const list = (value: unknown): readonly unknown[] => (Array.isArray(value) ? value : []);
const texts = (value: unknown): string[] => list(value).filter((item): item is string => typeof item === "string");

function readLink(value: unknown): StoredShareLink | null {
  const link = asRecord(value);
  const id = text(link?.id);
  const url = text(link?.url);
  // A link that is not the service's own (a hand-edited file) is dropped, never shown or copied.
  if (!link || id === null || url === null || !isShareLinkUrl(url)) return null;
  return {
    id,
    label: text(link.label),
    url,
    expiresAt: text(link.expiresAt),
    revokedAt: text(link.revokedAt),
    firstUsedAt: text(link.firstUsedAt),
  };
}

function readNotes(value: unknown): TesterNote[] {
  const notes: TesterNote[] = [];
  for (const item of list(value)) {
    const fit = testerNoteSchema.safeParse(item);
    if (fit.success) notes.push(fit.data);
  }
  return notes;
}

const readVersion = (value: unknown): number =>
  typeof value === "number" && Number.isInteger(value) && value >= 0 ? value : 0;

function readTest(value: unknown): ShareTestRecord | undefined {
  const test = asRecord(value);
  const patternId = text(test?.patternId);
  if (!test || patternId === null || !Array.isArray(test.links)) return undefined;
  return {
    patternId,
    title: text(test.title) ?? "",
    version: readVersion(test.version),
    links: test.links.map(readLink).filter((link): link is StoredShareLink => link !== null),
    notes: readNotes(test.notes),
    notesSince: text(test.notesSince),
    seen: texts(test.seen),
    rowHashes: texts(test.rowHashes),
  };
}

function readFollow(value: unknown): ShareFollowRecord | undefined {
  const follow = asRecord(value);
  const patternId = text(follow?.patternId);
  const link = readLink(follow?.link);
  if (!follow || patternId === null || !link) return undefined;
  // A base that does not fit is dropped: the next exchange pushes everything local again.
  const base = shareProgressSchema.safeParse(follow.base);
  return { patternId, link, version: readVersion(follow.version), base: base.success ? base.data : null };
}

/**
 * The records of `shares.json`: a missing file, text that is not JSON or a
 * value that is not an object gives none; an entry whose key is not a share
 * id, or that is left with neither a test nor a follow record, is skipped.
 */
export function readShares(fileText: string | null): Map<string, ShareRecord> {
  const records = new Map<string, ShareRecord>();
  const root = asRecord(parseJson(fileText));
  if (!root) return records;
  for (const [id, value] of Object.entries(root)) {
    const entry = asRecord(value);
    if (!SHARE_ID.test(id) || !entry) continue;
    const test = readTest(entry.test);
    const follow = readFollow(entry.follow);
    if (test || follow) records.set(id, { ...(test ? { test } : {}), ...(follow ? { follow } : {}) });
  }
  return records;
}
