import type { ArchiveReadResult } from "../archive/read";
import { readChartArchive } from "../archive/read";
import { writeChartArchive, type EntryMap } from "../archive/write";
import type { Pattern } from "../pattern/types";

/** What a save hands the serializer. */
export interface SerializeRequest {
  readonly pattern: Pattern;
  /** PNG bytes of the thumbnail the chart already has; written as they are unless a fresh one is drawn. */
  readonly thumbnail?: Uint8Array;
  /** Draw a fresh thumbnail (the most expensive step of a save, so callers ask only now and then). */
  readonly renderThumbnail?: boolean;
  readonly assets?: EntryMap;
  readonly extraEntries?: EntryMap;
}

export interface SerializeResult {
  readonly bytes: Uint8Array;
  /** The thumbnail inside the archive, if any. */
  readonly thumbnail?: Uint8Array;
}

/**
 * Draws a chart's thumbnail as PNG bytes. The document core draws nothing
 * itself: the thread that runs the serializer (the serialize worker, or
 * whoever makes the client) hands in the chart picture renderer.
 */
export type ThumbnailRenderer = (pattern: Pattern) => Promise<Uint8Array>;

export interface SerializeOptions {
  readonly renderThumbnail?: ThumbnailRenderer;
}

/**
 * The serialize step, the same in the worker and on the calling thread.
 * When a fresh thumbnail is asked for and a renderer is at hand it is drawn
 * first; a failing render (or no renderer) keeps the request's thumbnail.
 */
export async function serializeChart(
  request: SerializeRequest,
  options: SerializeOptions = {},
): Promise<SerializeResult> {
  const { pattern, assets, extraEntries } = request;
  const thumbnail = await saveThumbnail(request, options.renderThumbnail);
  const bytes = await writeChartArchive(pattern, { thumbnail, assets, extraEntries });
  return thumbnail ? { bytes, thumbnail } : { bytes };
}

/**
 * The thumbnail a save writes: a fresh one when the request asks for it and
 * a renderer is at hand, else the one the chart has; a render that fails
 * keeps the one it has too.
 */
export async function saveThumbnail(
  request: SerializeRequest,
  render: ThumbnailRenderer | undefined,
): Promise<Uint8Array | undefined> {
  if (!request.renderThumbnail || !render) return request.thumbnail;
  try {
    return await render(request.pattern);
  } catch {
    return request.thumbnail;
  }
}

/** The deserialize step: every open of a chart file. */
export function deserializeChart(bytes: Uint8Array): ArchiveReadResult {
  return readChartArchive(bytes);
}
