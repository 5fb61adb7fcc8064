import { WriteChain } from "../../base/stores";
import { KeptFile, type FontStoreStorage } from "./kept-file";

export const DOWNLOADED_FONTS_FILE = "fonts/downloaded.json";
/** The folder of the downloaded families (local data): fonts/<family id>/<file name>. */
export const DOWNLOADED_FONTS_FOLDER = "fonts";

/** The files of a downloaded family, by role: names inside the family's folder. */
export interface DownloadedFiles {
  readonly regular: string;
  readonly bold?: string;
  readonly italic?: string;
  readonly boldItalic?: string;
  readonly licence?: string;
}

export type DownloadedRole = keyof DownloadedFiles;
const ROLES: readonly DownloadedRole[] = ["regular", "bold", "italic", "boldItalic", "licence"];

/** One entry of the downloaded-font index, shared by the catalogue and the web-font list. */
export interface DownloadedFontRecord {
  readonly familyId: string;
  readonly name: string;
  readonly license: string;
  readonly designer: string;
  readonly categories: readonly string[];
  readonly files: DownloadedFiles;
  readonly bytes: number;
  readonly downloadedAt: string;
  /** The web-font list's attribution; never set by the catalogue. */
  readonly origin?: string;
  readonly licenseUrl?: string;
}

/** A family id as a folder name: 1 to 64 characters from a-z, 0-9 and "_". */
export const isDownloadedFamilyId = (id: unknown): id is string =>
  typeof id === "string" && /^[a-z0-9_]{1,64}$/.test(id);

/**
 * A file name inside a family's folder: a letter or digit, then up to 126
 * letters, digits, ".", "_", "-", "[", "]" or ",", ending in ".ttf", ".otf"
 * or ".txt", never "..". The web-font list's licence file "LICENSE" too.
 */
export const isDownloadedFileName = (name: unknown): name is string =>
  typeof name === "string" &&
  (name === "LICENSE" ||
    (/^[A-Za-z0-9][A-Za-z0-9._\-[\],]{0,126}$/.test(name) && /\.(ttf|otf|txt)$/.test(name) && !name.includes("..")));

/** The path of a downloaded file; throws for an id or name outside the rules, so no path leaves fonts/<id>/. */
export function downloadedFilePath(familyId: string, name: string): string {
  if (!isDownloadedFamilyId(familyId) || !isDownloadedFileName(name)) {
    throw new Error(`not a downloaded font file: ${familyId}/${name}`);
  }
  return `${DOWNLOADED_FONTS_FOLDER}/${familyId}/${name}`;
}

const text = (v: unknown, fallback = ""): string => (typeof v === "string" ? v : fallback);

/**
 * A stored entry as a record, or undefined without a string `familyId`. An id
 * outside the folder rule drops the entry, a file name outside the file rule
 * drops that file (a family without its regular file counts as not
 * downloaded), so a damaged index never names a path outside fonts/.
 */
function recordOf(entry: unknown): DownloadedFontRecord | undefined {
  if (!entry || typeof entry !== "object") return undefined;
  const e = entry as Record<string, unknown>;
  if (!isDownloadedFamilyId(e.familyId)) return undefined;
  const stored = e.files && typeof e.files === "object" ? (e.files as Record<string, unknown>) : {};
  const files: Record<string, string> = { regular: "" };
  for (const role of ROLES) if (isDownloadedFileName(stored[role])) files[role] = stored[role];
  return {
    familyId: e.familyId,
    name: text(e.name, e.familyId),
    license: text(e.license),
    designer: text(e.designer),
    categories: Array.isArray(e.categories) ? e.categories.filter((c): c is string => typeof c === "string") : [],
    files: files as unknown as DownloadedFiles,
    bytes: typeof e.bytes === "number" && Number.isFinite(e.bytes) && e.bytes >= 0 ? e.bytes : 0,
    downloadedAt: text(e.downloadedAt),
    ...(typeof e.origin === "string" ? { origin: e.origin } : {}),
    ...(typeof e.licenseUrl === "string" ? { licenseUrl: e.licenseUrl } : {}),
  };
}

const parseIndex = (value: unknown): DownloadedFontRecord[] | undefined =>
  Array.isArray(value) ? value.map(recordOf).filter((r): r is DownloadedFontRecord => r !== undefined) : undefined;

/**
 * The index of downloaded families (`fonts/downloaded.json`, local data),
 * read once. A missing, unreadable or non-list file gives an empty list; an
 * unreadable one is kept aside before the first write, so the next download
 * never writes a list of one over the user's families. Changes run one after
 * another, each on the list the one before left.
 */
export class DownloadedFontIndex {
  private records: DownloadedFontRecord[] | undefined;
  private reading: Promise<DownloadedFontRecord[]> | undefined;
  private readonly file: KeptFile;
  private readonly changes = new WriteChain();

  constructor(storage: FontStoreStorage) {
    this.file = new KeptFile(storage, "local", DOWNLOADED_FONTS_FILE);
  }

  /** The records; never rejects. */
  list(): Promise<readonly DownloadedFontRecord[]> {
    if (this.records) return Promise.resolve(this.records);
    this.reading ??= this.file
      .read(parseIndex)
      .catch(() => undefined)
      .then((records) => {
        this.records ??= records ?? [];
        return this.records;
      });
    return this.reading;
  }

  /** The record of a family, or undefined. */
  async find(familyId: string): Promise<DownloadedFontRecord | undefined> {
    return (await this.list()).find((r) => r.familyId === familyId);
  }

  /** Applies the change to the current list, keeps the result and writes it with one-space indentation. */
  update(
    change: (records: readonly DownloadedFontRecord[]) => readonly DownloadedFontRecord[],
  ): Promise<readonly DownloadedFontRecord[]> {
    return this.changes.run(async () => {
      const next = [...change(await this.list())];
      await this.file.write(JSON.stringify(next, null, 1));
      this.records = next;
      return next;
    });
  }
}

/** The storage calls a web-font store makes for downloaded files (the services' `storage` group fits). */
export interface DownloadedFontStorage extends FontStoreStorage {
  readBytes(scope: "local", name: string): Promise<Uint8Array | null>;
  writeBytes(scope: "local", name: string, bytes: Uint8Array): Promise<void>;
  remove(scope: "local", name: string): Promise<void>;
}

/** A downloaded family's record and file bytes. */
export interface DownloadedFamily {
  readonly record: DownloadedFontRecord;
  readonly regular: Uint8Array;
  readonly bold: Uint8Array | null;
  readonly italic: Uint8Array | null;
  readonly boldItalic: Uint8Array | null;
  readonly licenceText: string | null;
}

/** The family's files read at once, or null when it has no record or no readable regular file. */
export async function readDownloadedFamily(
  storage: DownloadedFontStorage,
  record: DownloadedFontRecord | undefined,
): Promise<DownloadedFamily | null> {
  if (!record?.files.regular) return null;
  const read = (name: string | undefined) =>
    name
      ? storage.readBytes("local", downloadedFilePath(record.familyId, name)).catch(() => null)
      : Promise.resolve(null);
  const [regular, bold, italic, boldItalic, licence] = await Promise.all([
    read(record.files.regular),
    read(record.files.bold),
    read(record.files.italic),
    read(record.files.boldItalic),
    read(record.files.licence),
  ]);
  if (!regular) return null;
  return {
    record,
    regular,
    bold,
    italic,
    boldItalic,
    licenceText: licence ? new TextDecoder().decode(licence) : null,
  };
}

/** Deletes every file of the family's record (failures ignored) and drops the record; the index's records after. */
export async function removeDownloadedFamily(
  storage: DownloadedFontStorage,
  index: DownloadedFontIndex,
  familyId: string,
): Promise<readonly DownloadedFontRecord[] | null> {
  const record = await index.find(familyId);
  if (!record) return null;
  for (const name of Object.values(record.files)) {
    if (name) await storage.remove("local", downloadedFilePath(familyId, name)).catch(() => undefined);
  }
  return index.update((records) => records.filter((r) => r.familyId !== familyId));
}
