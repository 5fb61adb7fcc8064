// The copies log, buyer-copies.json in the local data: one entry per copy
// made, so that a leaked copy's id can be traced to its buyer on this
// computer. Buyer names stay in this file only.
import type { StorageGroup } from "../../base/services/types";

/** One copy made. */
export interface BuyerCopyLogEntry {
  readonly copyId: string;
  readonly patternId: string;
  readonly title: string;
  readonly name: string;
  readonly order: string;
  readonly madeOn: string;
  readonly file: string;
}

export const BUYER_COPY_LOG = "buyer-copies.json";
type LogStorage = Pick<StorageGroup, "readText" | "writeText" | "remove" | "keepAside">;

const FIELDS = ["copyId", "patternId", "title", "name", "order", "madeOn", "file"] as const;

const isEntry = (value: unknown): value is BuyerCopyLogEntry =>
  typeof value === "object" &&
  value !== null &&
  FIELDS.every((field) => typeof (value as Record<string, unknown>)[field] === "string");

/** The entries of a log's text; null when the text is no log at all. */
function parseLog(text: string): BuyerCopyLogEntry[] | null {
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    return null;
  }
  const copies = (value as { copies?: unknown } | null)?.copies;
  if (!Array.isArray(copies)) return null;
  return copies
    .filter(isEntry)
    .map((entry) => Object.fromEntries(FIELDS.map((f) => [f, entry[f]])) as unknown as BuyerCopyLogEntry);
}

/** The log's entries in the order made; a missing, unreadable or malformed log gives none. */
export async function readBuyerCopyLog(storage: Pick<StorageGroup, "readText">): Promise<BuyerCopyLogEntry[]> {
  try {
    const text = await storage.readText("local", BUYER_COPY_LOG);
    return text === null ? [] : (parseLog(text) ?? []);
  } catch {
    return [];
  }
}

export async function writeBuyerCopyLog(
  storage: Pick<StorageGroup, "writeText">,
  entries: readonly BuyerCopyLogEntry[],
): Promise<void> {
  await storage.writeText("local", BUYER_COPY_LOG, JSON.stringify({ version: 1, copies: entries }));
}

/** The log open for a batch: the entries it held, and adding one more as its copy is written. */
export interface BuyerCopyLogAppender {
  readonly earlier: readonly BuyerCopyLogEntry[];
  append(entry: BuyerCopyLogEntry): Promise<void>;
}

/**
 * Reads the log once for a batch, which then adds each entry as soon as its
 * copy is on disk: a batch cut short by a crash leaves every copy it wrote
 * named in the log. A log file that exists but cannot be read as a log is
 * moved aside first, so the new entries never replace the names it holds.
 */
export async function openBuyerCopyLog(storage: LogStorage): Promise<BuyerCopyLogAppender> {
  const text = await storage.readText("local", BUYER_COPY_LOG).catch(() => null);
  const parsed = text === null ? [] : parseLog(text);
  if (!parsed) await storage.keepAside("local", BUYER_COPY_LOG);
  const entries = [...(parsed ?? [])];
  return {
    earlier: entries.slice(),
    append: async (entry) => {
      entries.push(entry);
      await writeBuyerCopyLog(storage, entries);
    },
  };
}

/** Deletes the log; a log that is not there, or cannot be removed, is no error. */
export async function deleteBuyerCopyLog(storage: Pick<StorageGroup, "remove">): Promise<void> {
  await storage.remove("local", BUYER_COPY_LOG).catch(() => undefined);
}

/** The six translated column headings of the exported log. */
export interface BuyerCopyLogHeadings {
  readonly title: string;
  readonly name: string;
  readonly order: string;
  readonly madeOn: string;
  readonly copyId: string;
  readonly file: string;
}

/** A field a spreadsheet cannot run as a formula, quoted when it holds a quote, comma or line break. */
function csvField(value: string): string {
  const inert = /^[=+\-@\t\r]/.test(value) ? `'${value}` : value;
  return /["\r\n,]/.test(inert) ? `"${inert.replace(/"/g, '""')}"` : inert;
}

/** The log as CSV for a spreadsheet: a byte-order mark, the headings, one row per entry, every row ending CR LF. */
export function buyerCopyLogCsv(entries: readonly BuyerCopyLogEntry[], h: BuyerCopyLogHeadings): string {
  const rows = [
    [h.title, h.name, h.order, h.madeOn, h.copyId, h.file],
    ...entries.map((e) => [e.title, e.name, e.order, e.madeOn, e.copyId, e.file]),
  ];
  return `\ufeff${rows.map((row) => `${row.map(csvField).join(",")}\r\n`).join("")}`;
}
