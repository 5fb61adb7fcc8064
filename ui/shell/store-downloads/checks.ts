import { StoreDownloadError } from "../../base/services/store-download";
import type { ChartOrGarmentReadResult } from "../../document/garment/index";
import type { TicketFields } from "./ticket";

/** The largest store file. */
export const LARGEST_STORE_FILE = 134_217_728;

/** What reading a graphics pack yields that the checks look at. */
export interface GraphicsPack {
  readonly packId: string;
}

/** What the content checks read the bytes with. */
export interface ContentReaders {
  readonly deserialize: (bytes: Uint8Array) => Promise<ChartOrGarmentReadResult>;
  readonly parseGraphicsPack: (bytes: Uint8Array) => Promise<GraphicsPack>;
  /** Throws when the bytes are no PDF or carry active content. */
  readonly validatePdf: (bytes: Uint8Array) => Promise<void>;
}

const fail = (reason: "integrity" | "content", cause?: unknown): never => {
  throw new StoreDownloadError(reason, { cause });
};

async function sha256Hex(bytes: Uint8Array): Promise<string> {
  const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", bytes as Uint8Array<ArrayBuffer>));
  return Array.from(digest, (b) => b.toString(16).padStart(2, "0")).join("");
}

/** Size and digest: the same checks the native side made, made again here. */
export async function checkBytes(bytes: Uint8Array, ticket: TicketFields): Promise<void> {
  if (bytes.length === 0 || bytes.length > LARGEST_STORE_FILE || bytes.length !== ticket.byteCount) fail("integrity");
  if ((await sha256Hex(bytes)) !== ticket.sha256) fail("integrity");
}

function complete(read: ChartOrGarmentReadResult): boolean {
  if (read.readOnly || read.hasDroppedEntries || read.skippedSections.length > 0) return false;
  return (read.garment?.pieces ?? []).every((p) => p.status === "ok" && !p.readOnly);
}

/** A chart archive: read whole, and of the ticket's file format version. */
async function checkChart(bytes: Uint8Array, ticket: TicketFields, readers: ContentReaders): Promise<void> {
  let read: ChartOrGarmentReadResult;
  try {
    read = await readers.deserialize(bytes);
  } catch (error) {
    return fail("content", error);
  }
  if (!complete(read)) fail("content");
  if (read.fileFormatVersion !== ticket.fileSchema) fail("integrity");
  for (const piece of read.garment?.pieces ?? []) {
    if (piece.status === "ok" && piece.fileFormatVersion !== ticket.fileSchema) fail("integrity");
  }
}

/** A graphics pack of the listing it was sold as. */
export async function readPack(
  bytes: Uint8Array,
  listingId: string,
  readers: ContentReaders,
): Promise<GraphicsPack | null> {
  try {
    const pack = await readers.parseGraphicsPack(bytes);
    return pack.packId === listingId ? pack : null;
  } catch {
    return null;
  }
}

/**
 * The bytes against their ticket: size and digest (`integrity`), then the
 * content by role: a graphics pack of the listing, a complete chart archive
 * of the ticket's format version, or a PDF without active content.
 */
export async function checkAgainstTicket(
  bytes: Uint8Array,
  ticket: TicketFields,
  readers: ContentReaders,
): Promise<void> {
  await checkBytes(bytes, ticket);
  switch (ticket.role) {
    case "graphic_pack":
      if (ticket.fileSchema !== 1 || !(await readPack(bytes, ticket.listingId, readers))) fail("content");
      return;
    case "native_pattern":
      return checkChart(bytes, ticket, readers);
    default:
      if (ticket.fileSchema !== 1) fail("integrity");
      try {
        await readers.validatePdf(bytes);
      } catch (error) {
        fail("content", error);
      }
  }
}
