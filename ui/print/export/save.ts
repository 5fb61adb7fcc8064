import type { FilesGroup } from "../../base/services/types";

export interface SaveExportOptions {
  readonly files: Pick<FilesGroup, "inMemory" | "pickExportLocation" | "writeExport">;
  readonly title: string;
  readonly suggestedName: string;
  readonly filterName: string;
  readonly defaultFolder?: string;
}

/**
 * Where an export's dialog starts: beside the chart's own file, else in the
 * charts folder (never the program's working folder); nowhere in particular
 * when neither is known.
 */
export async function exportStartFolder(
  files: Pick<FilesGroup, "dirname" | "chartsFolder">,
  chartPath: string | null,
): Promise<string | undefined> {
  if (chartPath) return files.dirname(chartPath);
  return files.chartsFolder().catch(() => undefined);
}

/** A name with no extension of its own: nothing after its last "." but dots and separators. */
const hasExtension = (path: string): boolean => /\.[^./\\]+$/.test(path);

/**
 * Asks where to save, then produces the bytes and writes them there through
 * the export writer. The bytes are produced only once a place was picked;
 * a cancelled choice answers null and produces nothing; a failing `produce`
 * or write passes its error on and nothing is written.
 */
export async function saveExportFile(
  options: SaveExportOptions,
  extension: string,
  produce: () => Promise<Uint8Array>,
): Promise<string | null> {
  const { files, title, suggestedName, filterName, defaultFolder } = options;
  let path = await files.pickExportLocation({
    kind: extension,
    title,
    suggestedName,
    filterName,
    ...(defaultFolder ? { defaultFolder } : {}),
  });
  if (!path) return null;
  // The browser preview's picker takes any name; the native one adds the extension itself.
  if (files.inMemory && !hasExtension(path)) path = `${path}.${extension}`;
  const bytes = await produce();
  await files.writeExport(path, bytes);
  return path;
}
