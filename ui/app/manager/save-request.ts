import type { ChartDocument, Pattern } from "../../document/index";
import { garmentSaveRequest, type ChartSaveRequest } from "../../document/garment/index";
import type { ManagerCore } from "./core";
import type { DocumentRuntime } from "./runtime";
import { flushRecorders } from "./timelapse";
import type { ChartTab } from "./types";

/** The revision of each document at the moment its record was copied into a request. */
export type Revisions = Map<ChartDocument, number>;

const THUMBNAIL_EVERY_MS = 60_000;

/** Whether a save or snapshot should draw a fresh thumbnail. */
export function wantsThumbnail(core: ManagerCore, runtime: DocumentRuntime, asked: boolean): boolean {
  return asked || !runtime.thumbnail || core.now() - runtime.lastThumbAt > THUMBNAIL_EVERY_MS;
}

/** What a save (or a snapshot) hands the serializer, with the revisions it captured. */
export function saveRequest(
  core: ManagerCore,
  tab: ChartTab,
  runtime: DocumentRuntime,
  renderThumbnail: boolean,
): { request: ChartSaveRequest; revisions: Revisions } {
  flushRecorders(runtime);
  const savedAt = new Date(core.now());
  const revisions: Revisions = new Map();
  if (tab.garment) {
    const built = garmentSaveRequest(tab.garment, tab.name, runtime.pieces ?? new Map(), savedAt);
    for (const piece of tab.garment.pieces) if (piece.doc) revisions.set(piece.doc, built.revisions.get(piece.key)!);
    const first = built.request.pieces[0] as { pattern: Pattern };
    return {
      request: {
        pattern: first.pattern,
        renderThumbnail,
        garment: built.request,
        ...(runtime.thumbnail ? { thumbnail: runtime.thumbnail } : {}),
      },
      revisions,
    };
  }
  const doc = tab.doc!;
  revisions.set(doc, doc.revision);
  // The serializer copies the record once when it takes the request.
  const pattern: Pattern = { ...doc.pattern, meta: { ...doc.pattern.meta, updatedAt: savedAt.toISOString() } };
  return {
    request: {
      pattern,
      renderThumbnail,
      assets: new Map(runtime.assets),
      extraEntries: new Map(runtime.extraEntries),
      ...(runtime.thumbnail ? { thumbnail: runtime.thumbnail } : {}),
    },
    revisions,
  };
}

/** Archive bytes for a save or a snapshot: verbatim bytes when the tab keeps them, else serialised. */
export async function archiveBytes(
  core: ManagerCore,
  tab: ChartTab,
  runtime: DocumentRuntime,
  renderThumbnail: boolean,
): Promise<{ bytes: Uint8Array; revisions: Revisions }> {
  if (runtime.verbatim) {
    const revisions: Revisions = new Map(tab.doc ? [[tab.doc, tab.doc.revision]] : []);
    return { bytes: runtime.verbatim, revisions };
  }
  const { request, revisions } = saveRequest(core, tab, runtime, renderThumbnail);
  const result = await core.deps.serializer.serialize(request);
  if (result.thumbnail && result.thumbnail !== runtime.thumbnail) {
    runtime.thumbnail = result.thumbnail;
    runtime.lastThumbAt = core.now();
  }
  return { bytes: result.bytes, revisions };
}

/** An error text fit for the log: absolute paths become "<path>", white space collapsed, at most 120 characters. */
export function logDetail(error: unknown): string {
  const text = error instanceof Error ? error.message : String(error);
  return text
    .replace(/(?:[A-Za-z]:)?[\\/].*?(?= \(os error| \(code|$)/g, "<path>")
    .replace(/\s+/g, " ")
    .trim()
    .slice(0, 120);
}
