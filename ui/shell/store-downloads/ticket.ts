import { StoreDownloadError } from "../../base/services/store-download";
import type { StorageGroup } from "../../base/services/types";

/** What a caller asks the store for. */
export interface StoreItem {
  readonly listingId: string;
  readonly version: number;
  readonly shapeId: string;
  readonly sizeId: string;
  /** "native_pattern" (a chart archive), "pdf" (a PDF pattern) or "graphic_pack" (a graphics pack). */
  readonly role: string;
}

/** The fields of a download ticket that the client checks. */
export interface TicketFields extends StoreItem {
  readonly byteCount: number;
  /** 64 lower-case hexadecimal digits. */
  readonly sha256: string;
  /** The file format version of the content. */
  readonly fileSchema: number;
}

/** The longest ticket text taken; the native commands refuse longer ones. */
export const LONGEST_TICKET = 16_384;
/** The most tickets kept, and looked at when listing what is downloaded. */
export const MOST_KEPT_TICKETS = 4_096;

const DIGEST = /^[0-9a-f]{64}$/;
const BASE64URL = /^[A-Za-z0-9_-]+$/;

const isText = (value: unknown): value is string => typeof value === "string";
const isCount = (value: unknown): value is number =>
  typeof value === "number" && Number.isSafeInteger(value) && value >= 0;

function decodeBase64Url(text: string): string | null {
  if (!BASE64URL.test(text) || text.length % 4 === 1) return null;
  const padded = text.replace(/-/g, "+").replace(/_/g, "/") + "===".slice((text.length + 3) % 4);
  try {
    const binary = atob(padded);
    return new TextDecoder("utf-8", { fatal: true }).decode(Uint8Array.from(binary, (c) => c.charCodeAt(0)));
  } catch {
    return null;
  }
}

/**
 * The ticket's fields: the base64url text of a JSON object, as the service
 * issues it. Null when it is not a ticket.
 */
export function readTicket(document: string): TicketFields | null {
  if (document.length === 0 || document.length > LONGEST_TICKET) return null;
  const text = decodeBase64Url(document);
  if (text === null) return null;
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    return null;
  }
  if (value === null || typeof value !== "object" || Array.isArray(value)) return null;
  const v = value as Record<string, unknown>;
  if (!isText(v.listingId) || !isText(v.shapeId) || !isText(v.sizeId) || !isText(v.role)) return null;
  if (!isCount(v.version) || !isCount(v.byteCount) || !isCount(v.fileSchema)) return null;
  if (!isText(v.sha256) || !DIGEST.test(v.sha256)) return null;
  return {
    listingId: v.listingId,
    version: v.version,
    shapeId: v.shapeId,
    sizeId: v.sizeId,
    role: v.role,
    byteCount: v.byteCount,
    sha256: v.sha256,
    fileSchema: v.fileSchema,
  };
}

/** Whether a ticket names exactly this item. */
export function namesItem(ticket: StoreItem, item: StoreItem): boolean {
  return (
    ticket.listingId === item.listingId &&
    ticket.version === item.version &&
    ticket.shapeId === item.shapeId &&
    ticket.sizeId === item.sizeId &&
    ticket.role === item.role
  );
}

const KEPT_NAME = "store/tickets.json";

interface KeptEntry {
  readonly item: StoreItem;
  readonly document: string;
}

/**
 * The tickets of downloaded items, kept in the local scope so a cached copy
 * can be read again in a later run, offline too. They hold no token. Oldest
 * first; past 4,096 the oldest is forgotten. A kept file that cannot be read
 * counts as none; a failure to read or write the store is `storage`.
 */
export class KeptTickets {
  constructor(private readonly storage: StorageGroup) {}

  async all(): Promise<KeptEntry[]> {
    let text: string | null;
    try {
      text = await this.storage.readText("local", KEPT_NAME);
    } catch (error) {
      throw new StoreDownloadError("storage", { cause: error });
    }
    if (text === null) return [];
    let value: unknown;
    try {
      value = JSON.parse(text);
    } catch {
      return [];
    }
    if (!Array.isArray(value)) return [];
    return value.flatMap((entry: unknown) => {
      const document = (entry as { document?: unknown } | null)?.document;
      const ticket = isText(document) ? readTicket(document) : null;
      return ticket && isText(document) ? [{ item: itemOf(ticket), document }] : [];
    });
  }

  async find(item: StoreItem): Promise<string | null> {
    return (await this.all()).find((entry) => namesItem(entry.item, item))?.document ?? null;
  }

  async keep(item: StoreItem, document: string): Promise<void> {
    const entries = (await this.all()).filter((entry) => !namesItem(entry.item, item));
    entries.push({ item: itemOf(item), document });
    const kept = entries.slice(-MOST_KEPT_TICKETS).map((entry) => ({ document: entry.document }));
    try {
      await this.storage.writeText("local", KEPT_NAME, JSON.stringify(kept));
    } catch (error) {
      throw new StoreDownloadError("storage", { cause: error });
    }
  }
}

export function itemOf(item: StoreItem): StoreItem {
  return {
    listingId: item.listingId,
    version: item.version,
    shapeId: item.shapeId,
    sizeId: item.sizeId,
    role: item.role,
  };
}
