import { FormatError } from "../format/errors";
import { writePatternBytes } from "../format/write";
import type { Pattern } from "../pattern/types";
import { clampZipTime } from "./dos-time";
import { isSafeEntryName } from "./names";
import { layoutZip, type ZipInput } from "./zip-write";

export type EntryMap = ReadonlyMap<string, Uint8Array>;

export interface ChartArchiveParts {
  /** PNG bytes of the thumbnail. */
  readonly thumbnail?: Uint8Array;
  /** Asset name (without `assets/`) → bytes. */
  readonly assets?: EntryMap;
  /** Full entry name → bytes, carried through unchanged. */
  readonly extraEntries?: EntryMap;
}

/** Above this many UTF-8 bytes the chart text is deflated at the fast level. */
const FAST_LEVEL_ABOVE = 4_194_304;

function isReservedName(name: string): boolean {
  const lower = name.toLowerCase();
  return lower === "pattern.json" || lower === "thumbnail.png" || name.startsWith("assets/");
}

/**
 * The chart file's bytes. Every check runs before anything is laid out, and
 * the same chart with the same parts gives the same bytes. Throws `FormatError`.
 */
export async function writeChartArchive(pattern: Pattern, parts: ChartArchiveParts = {}): Promise<Uint8Array> {
  const text = writePatternBytes(pattern);
  const inputs: ZipInput[] = [{ name: "pattern.json", data: text, level: text.length > FAST_LEVEL_ABOVE ? 1 : 6 }];
  if (parts.thumbnail) inputs.push({ name: "thumbnail.png", data: parts.thumbnail, level: 0 });
  for (const [name, data] of parts.assets ?? []) {
    if (!isSafeEntryName(name))
      throw new FormatError("INVALID_ENTRY_NAME", `Unsafe asset name ${JSON.stringify(name)}.`);
    inputs.push({ name: `assets/${name}`, data, level: 0 });
  }
  for (const [name, data] of parts.extraEntries ?? []) {
    if (!isSafeEntryName(name) || isReservedName(name)) {
      throw new FormatError("INVALID_ENTRY_NAME", `Unsafe or reserved archive entry ${JSON.stringify(name)}.`);
    }
    inputs.push({ name, data, level: 6 });
  }
  return layoutZip(inputs, clampZipTime(pattern.meta.updatedAt));
}
