// The set's file names and its writing into a folder the user picks.
import { cutFileName, safeFileNamePart } from "../../base/file-names";
import type { FilesGroup } from "../../base/services/types";
import { fileExtension, newId, type Pattern } from "../../document";
import type { Translate } from "../../shell/text";
import type { OtherSize } from "./compute";
import { presetName } from "./settings";

/** Room a file name leaves in the 255 bytes most file systems allow, for the folder's " (k)" forms and more. */
const NAME_BYTES = 220 - fileExtension.length - 8;

/** The set's title: the chart's title, else the tab's name, else "Pattern". */
export function setTitle(chartTitle: string, tabName: string, t: Translate): string {
  return chartTitle.trim() || tabName.trim() || t("sizes.untitled");
}

/** The file name of one size: "{pattern} – {size}" made safe and short enough, with the chart extension. */
export function sizeFileName(title: string, size: OtherSize, t: Translate): string {
  const { choice, target } = size;
  const sizeText = "cells" in choice || choice.label === "" ? `${target.cols}x${target.rows}` : presetName(choice, t);
  const name = cutFileName(safeFileNamePart(t("sizes.fileName", { pattern: title, size: sizeText })), NAME_BYTES);
  return `${name || t("sizes.untitled")}.${fileExtension}`;
}

/** The name with " (n)" before its last ".", or at its end when it has none. */
function numbered(name: string, n: number): string {
  const dot = name.lastIndexOf(".");
  return dot > 0 ? `${name.slice(0, dot)} (${n})${name.slice(dot)}` : `${name} (${n})`;
}

export type SetFiles = Pick<
  FilesGroup,
  "pickExportFolder" | "existingInExportFolder" | "writeExportInFolder" | "releaseExportFolder" | "join"
>;

export interface SaveSetOptions {
  readonly files: Partial<SetFiles> & Pick<FilesGroup, "join">;
  readonly title: string;
  readonly defaultFolder?: string;
  /** The chart file's bytes, with a thumbnail drawn afresh. */
  readonly encode: (pattern: Pattern) => Promise<Uint8Array>;
  readonly onProgress?: (done: number, total: number) => void;
}

const hasFolderExport = (files: SaveSetOptions["files"]): files is SetFiles =>
  ["pickExportFolder", "existingInExportFolder", "writeExportInFolder", "releaseExportFolder"].every(
    (name) => typeof files[name as keyof SetFiles] === "function",
  );

/**
 * Writes each result as a new chart file into a folder the user picks:
 * names already in the folder (in any letter case) or taken by an earlier
 * file get the next " (n)" form, nothing is replaced, each chart gets a new
 * id and its file's name as its title. Answers the paths written, or null
 * when no folder was chosen; the folder's grant always ends. A failed
 * write rejects, leaving the files written before it.
 */
export async function saveSizeSetToFolder(
  results: readonly OtherSize[],
  names: readonly string[],
  options: SaveSetOptions,
): Promise<string[] | null> {
  const { files } = options;
  if (!hasFolderExport(files)) throw new Error("This build cannot save into a folder.");
  const folder = await files.pickExportFolder({
    title: options.title,
    kind: "sizes",
    maxWrites: results.length,
    ...(options.defaultFolder ? { defaultFolder: options.defaultFolder } : {}),
  });
  if (!folder) return null;
  try {
    const most = names.length + 8;
    const candidates = (name: string) => [name, ...Array.from({ length: most - 1 }, (_, i) => numbered(name, i + 2))];
    const asked = [...new Set(names.flatMap(candidates))];
    const existing = await files.existingInExportFolder(folder, asked).catch(() => [] as string[]);
    const taken = new Set(existing.map((name) => name.toLowerCase()));
    const paths: string[] = [];
    for (const [i, size] of results.entries()) {
      const name = candidates(names[i]).find((candidate) => !taken.has(candidate.toLowerCase()));
      if (!name) throw new Error("no free file name");
      taken.add(name.toLowerCase());
      const title = name.slice(0, name.length - fileExtension.length - 1);
      const pattern = size.result.pattern;
      const bytes = await options.encode({ ...pattern, id: newId(), meta: { ...pattern.meta, title } });
      await files.writeExportInFolder(folder, name, bytes);
      paths.push(files.join(folder, name));
      options.onProgress?.(paths.length, results.length);
    }
    return paths;
  } finally {
    await files.releaseExportFolder().catch(() => undefined);
  }
}
