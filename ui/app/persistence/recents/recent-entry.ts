import type { Craft } from "../../../base/vocabulary";
import { isCraft } from "../../../document/index";

/** One chart on the start screen's recent list. */
export interface RecentEntry {
  readonly path: string;
  readonly name: string;
  readonly craft: Craft;
  readonly garment?: true;
  readonly cols: number;
  readonly rows: number;
  readonly openedAt: number;
  readonly pinned: boolean;
  /** A PNG as "data:image/png;base64,...". */
  readonly thumb?: string;
  /** Work progress, 0 to 1. */
  readonly progress?: number;
}

export const PNG_DATA_URL_PREFIX = "data:image/png;base64,";

const isText = (v: unknown): v is string => typeof v === "string";
const isNumber = (v: unknown): v is number => typeof v === "number" && Number.isFinite(v);

/** The stored item as an entry in key order, or null when it lacks a required field; bad optional fields are left out. */
export function readRecentEntry(item: unknown): RecentEntry | null {
  if (typeof item !== "object" || item === null) return null;
  const r = item as Record<string, unknown>;
  if (!isText(r.path) || !isText(r.name) || !isCraft(r.craft)) return null;
  if (!isNumber(r.cols) || !isNumber(r.rows) || !isNumber(r.openedAt)) return null;
  return orderedEntry({
    path: r.path,
    name: r.name,
    craft: r.craft,
    garment: r.garment === true ? true : undefined,
    cols: r.cols,
    rows: r.rows,
    openedAt: r.openedAt,
    pinned: r.pinned === true,
    thumb: isText(r.thumb) && r.thumb.startsWith(PNG_DATA_URL_PREFIX) ? r.thumb : undefined,
    progress: isNumber(r.progress) && r.progress >= 0 && r.progress <= 1 ? r.progress : undefined,
  });
}

/** The entry with its keys in the stored order and without absent optional keys. */
export function orderedEntry(e: RecentEntry): RecentEntry {
  const out: Record<string, unknown> = { path: e.path, name: e.name, craft: e.craft };
  if (e.garment === true) out.garment = true;
  Object.assign(out, { cols: e.cols, rows: e.rows, openedAt: e.openedAt, pinned: e.pinned });
  if (e.thumb !== undefined) out.thumb = e.thumb;
  if (e.progress !== undefined) out.progress = e.progress;
  return out as unknown as RecentEntry;
}

/** A PNG's bytes as a data URL (standard Base64). */
export function thumbnailDataUrl(png: Uint8Array): string {
  let binary = "";
  for (let at = 0; at < png.length; at += 0x8000) binary += String.fromCharCode(...png.subarray(at, at + 0x8000));
  return PNG_DATA_URL_PREFIX + btoa(binary);
}
