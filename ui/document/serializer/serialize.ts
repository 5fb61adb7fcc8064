import type { ArchiveReadResult } from "../archive/read";
import { readChartArchive } from "../archive/read";
import { writeChartArchive, type EntryMap } from "../archive/write";
import type { Pattern } from "../pattern/types";

/** What a save hands the serializer. */
export interface SerializeRequest {
  readonly pattern: Pattern;
  /** PNG bytes of the thumbnail the chart already has; written as they are. */
  readonly thumbnail?: Uint8Array;
  readonly assets?: EntryMap;
  readonly extraEntries?: EntryMap;
}

export interface SerializeResult {
  readonly bytes: Uint8Array;
  /** The thumbnail inside the archive, if any. */
  readonly thumbnail?: Uint8Array;
}

/**
 * The serialize step, the same in the worker and on the calling thread.
 * The archive keeps the thumbnail it is given: drawing a new one needs the
 * chart picture renderer, which the worker does not have yet.
 */
export function serializeChart(request: SerializeRequest): SerializeResult {
  const { pattern, thumbnail, assets, extraEntries } = request;
  const bytes = writeChartArchive(pattern, { thumbnail, assets, extraEntries });
  return thumbnail ? { bytes, thumbnail } : { bytes };
}

/** The deserialize step: every open of a chart file. */
export function deserializeChart(bytes: Uint8Array): ArchiveReadResult {
  return readChartArchive(bytes);
}
