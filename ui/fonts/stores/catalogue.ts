import type { ServiceKeys, VerifySignature } from "../../base/signed";
import { FontsOfflineError } from "../../base/services/errors";
import { chooseCatalogue, MAX_CATALOGUE_CHARS, type CataloguePayload } from "./catalogue-document";
import {
  downloadedFilePath,
  readDownloadedFamily,
  type DownloadedFamily,
  type DownloadedFiles,
  type DownloadedFontRecord,
  type DownloadedRole,
} from "./downloaded-index";
import { DownloadingFontStore, type DownloadingStoreOptions } from "./downloading-store";
import {
  webFontEntryOf,
  type CatalogueFamily,
  type FontStoreState,
  type FontStoreStatus,
  type WebFontEntry,
} from "./web-fonts";

export const CATALOGUE_FILE = "fonts/catalogue.jws";
export const CATALOGUE_PATH = "/api/v1/fonts/catalogue";
export const CATALOGUE_FILES_PATH = "/api/v1/fonts/files/";
export const CATALOGUE_REFRESH_MS = 86_400_000;

type CatalogueFile = CatalogueFamily["files"][number];

/** The git blob digest of a file: SHA-1 of "blob <length>\0" and the bytes, in lower-case hexadecimal. */
export async function gitBlobSha1(bytes: Uint8Array): Promise<string> {
  const head = new TextEncoder().encode(`blob ${bytes.length}\0`);
  const whole = new Uint8Array(head.length + bytes.length);
  whole.set(head);
  whole.set(bytes, head.length);
  const digest = new Uint8Array(await crypto.subtle.digest("SHA-1", whole));
  return Array.from(digest, (b) => b.toString(16).padStart(2, "0")).join("");
}

/** A file a download takes, with the role it plays in the downloaded family. */
export interface ChosenFile {
  readonly role: DownloadedRole;
  readonly file: CatalogueFile;
}

/**
 * The font files a download of the family takes: the regular style's (the
 * 400, else the first, else the family's first style), then the 700's when
 * bold is asked, the family has no weight axis reaching 600 (its regular
 * file draws bold itself) and that file differs from the regular; the same
 * again among the italic styles when italic is asked and the family has any.
 */
export function chooseFamilyFiles(family: CatalogueFamily, bold: boolean, italic = false): ChosenFile[] {
  const fileNamed = (name: string | undefined) => family.files.find((f) => f.name === name);
  const heavyAxis = family.axes.some((a) => a.tag === "wght" && a.max >= 600);
  const pair = (style: "normal" | "italic", roles: readonly [DownloadedRole, DownloadedRole]): ChosenFile[] => {
    const styles = family.styles.filter((s) => s.style === style);
    const first = fileNamed((styles.find((s) => s.weight === 400) ?? styles[0])?.file);
    if (!first) return [];
    const chosen: ChosenFile[] = [{ role: roles[0], file: first }];
    const heavy = bold && !heavyAxis ? fileNamed(styles.find((s) => s.weight === 700)?.file) : undefined;
    if (heavy && heavy.name !== first.name) chosen.push({ role: roles[1], file: heavy });
    return chosen;
  };
  const normal = pair("normal", ["regular", "bold"]);
  const regular = normal[0]?.file ?? fileNamed(family.styles[0]?.file);
  if (!regular) throw new Error(`font family ${family.id} lists no usable file`);
  if (normal.length === 0) normal.push({ role: "regular", file: regular });
  return italic ? [...normal, ...pair("italic", ["italic", "boldItalic"])] : normal;
}

/** The family's licence file, which the catalogue's checks make sure it lists. */
const licenceOf = (family: CatalogueFamily): CatalogueFile =>
  family.files.find((f) => f.name === family.licenseFile) as CatalogueFile;

/** `enabled` is the remote setting `moreFonts` of the group `lettering`. */
export interface CatalogueStoreOptions extends DownloadingStoreOptions {
  /** The service's keys, checked at start (an unusable set is empty). */
  readonly keys: ServiceKeys;
  /** The native Ed25519 check. */
  readonly verify: VerifySignature;
}

const OFF: FontStoreState = { status: "off", families: [], blocked: new Set(), issuedAt: null };
const decodeUtf8 = (bytes: Uint8Array): string => new TextDecoder().decode(bytes);

/** The catalogue text of a 200 reply ({catalogue: text}), or null for another shape. */
function catalogueText(body: Uint8Array): string | null {
  let value: unknown;
  try {
    value = JSON.parse(decodeUtf8(body));
  } catch {
    return null;
  }
  const text = value && typeof value === "object" ? (value as Record<string, unknown>).catalogue : undefined;
  return typeof text === "string" && text.length >= 1 && text.length <= MAX_CATALOGUE_CHARS ? text : null;
}

/**
 * The signed catalogue of web-font families: fetched through the font
 * service, trusted only through its signature, kept in `fonts/catalogue.jws`
 * and refreshed once a day; font files are fetched by their git blob digest
 * and kept only when size and digest match the signed list. Downloads go
 * into the index shared with the web-font list. Blocked families are never
 * offered, read or listed as downloaded. Its `origin` is "marrowlace".
 */
export class CatalogueStore extends DownloadingFontStore<FontStoreState, CatalogueStoreOptions> {
  readonly origin = "marrowlace";
  private byId = new Map<string, CatalogueFamily>();
  private cachedDocument: string | null = null;
  private etag: string | null = null;
  private triedAt: number | null = null;
  private opened = false;
  private cacheRead: Promise<void> | undefined;

  constructor(options: CatalogueStoreOptions) {
    super(options, { ...OFF, status: "loading" });
  }

  private show(payload: CataloguePayload | null, failed: FontStoreStatus): void {
    if (!payload) {
      this.byId = new Map();
      this.store.setState({ status: failed, families: [], blocked: new Set(), issuedAt: null });
      return;
    }
    const blocked = new Set(payload.blocked);
    const families = payload.families.filter((f) => !blocked.has(f.id));
    this.byId = new Map(families.map((f) => [f.id, f]));
    this.store.setState({ status: "ready", families, blocked, issuedAt: payload.issuedAt });
  }

  /** Prepares the state: the cached catalogue on the first call, a refresh when due. Safe to call again. */
  async open(): Promise<void> {
    if (!this.on) {
      this.store.setState(OFF);
      return;
    }
    if (!this.opened) {
      this.opened = true;
      await this.readCache();
      this.records = await this.options.index.list();
      this.notify();
    }
    const due = this.triedAt === null || this.now() - this.triedAt >= CATALOGUE_REFRESH_MS;
    if (due || this.store.getSnapshot().status !== "ready") await this.refresh();
  }

  /** Reads the cached catalogue once, so the blocked families are known before any downloaded one is read. */
  private readCache(): Promise<void> {
    this.cacheRead ??= this.showCache();
    return this.cacheRead;
  }

  private async showCache(): Promise<void> {
    try {
      this.cachedDocument = await this.options.storage.readText("local", CATALOGUE_FILE);
    } catch (error) {
      this.options.onError(error);
    }
    const { payload } = await this.choose(null);
    this.show(payload, "loading");
  }

  private choose(fetched: string | null) {
    const { keys, verify } = this.options;
    return chooseCatalogue({ cached: this.cachedDocument, fetched, keys, verify });
  }

  protected async fetchNow(): Promise<void> {
    if (!this.on) {
      this.store.setState(OFF);
      return;
    }
    await this.readCache();
    this.triedAt = this.now();
    let fetched: string | null = null;
    let failed: FontStoreStatus | null = null;
    try {
      const answer = await this.options.fonts.get(CATALOGUE_PATH, this.etag);
      if (answer.status === 200) {
        fetched = catalogueText(answer.body);
        if (fetched === null) failed = "unavailable";
        else this.etag = answer.etag;
      } else if (answer.status !== 304) {
        failed = "unavailable";
      }
    } catch (error) {
      failed = error instanceof FontsOfflineError ? "offline" : "unavailable";
      if (failed === "unavailable") this.options.onError(error);
    }
    const choice = await this.choose(fetched);
    if (choice.rejected) {
      // The refused text's tag must not make the next ask answer 304.
      this.etag = null;
      this.options.onError(new Error(`font catalogue refused: ${choice.rejected}`));
    }
    if (choice.cacheDocument !== null && choice.cacheDocument !== this.cachedDocument) {
      this.cachedDocument = choice.cacheDocument;
      await this.options.storage
        .writeText("local", CATALOGUE_FILE, choice.cacheDocument)
        .catch((error: unknown) => this.options.onError(error));
    }
    this.show(choice.payload, failed ?? "unavailable");
  }

  /** The listed family (never a blocked one), or null. */
  family(familyId: string): CatalogueFamily | null {
    return this.byId.get(familyId) ?? null;
  }

  /** The listed family in the web-font list's entry shape, for the Text panel and the font list. */
  entry(familyId: string): WebFontEntry | null {
    const family = this.byId.get(familyId);
    return family ? webFontEntryOf(family) : null;
  }

  private isBlocked(familyId: string): boolean {
    return this.store.getSnapshot().blocked.has(familyId);
  }

  /** The records of the shared index as last read (none before `open`), blocked families left out. */
  cachedDownloaded(): readonly DownloadedFontRecord[] {
    return this.records.filter((r) => !this.isBlocked(r.familyId));
  }

  /** The downloaded records whose family is not blocked. */
  async downloaded(): Promise<readonly DownloadedFontRecord[]> {
    if (this.on) await this.readCache();
    return (await this.options.index.list()).filter((r) => !this.isBlocked(r.familyId));
  }

  private filesOf(familyId: string, bold: boolean, italic = false): { family: CatalogueFamily; files: ChosenFile[] } {
    const family = this.byId.get(familyId);
    if (!family) throw new Error(`font family ${familyId} is not in the list`);
    return {
      family,
      files: [...chooseFamilyFiles(family, bold, italic), { role: "licence", file: licenceOf(family) }],
    };
  }

  /** The total bytes of the files a download of the family would fetch, or null for a family not listed. */
  sizeOf(familyId: string, bold: boolean): number | null {
    if (!this.byId.has(familyId)) return null;
    return this.filesOf(familyId, bold).files.reduce((sum, f) => sum + f.file.bytes, 0);
  }

  /** A listed file by its digest, checked against its listed size and digest. */
  private fetchFile(file: CatalogueFile): Promise<Uint8Array> {
    return this.fetches.get(file.gitBlobSha1, async () => {
      const answer = await this.options.fonts.get(`${CATALOGUE_FILES_PATH}${file.gitBlobSha1}`);
      if (answer.status !== 200) throw new Error(`font file ${file.name}: HTTP ${answer.status}`);
      if (answer.body.length !== file.bytes || (await gitBlobSha1(answer.body)) !== file.gitBlobSha1) {
        throw new Error(`font file ${file.name} does not match the signed list`);
      }
      return answer.body.slice();
    });
  }

  /** The regular font's bytes (the downloaded copy, else fetched) and the bytes still to download. */
  async preview(familyId: string, bold: boolean): Promise<{ regular: Uint8Array; size: number }> {
    const { files } = this.filesOf(familyId, bold);
    const record = await this.options.index.find(familyId);
    const have = new Set(Object.values(record?.files ?? {}));
    const size = files.filter((f) => !have.has(f.file.name)).reduce((sum, f) => sum + f.file.bytes, 0);
    const regular = (await this.readDownloaded(familyId))?.regular ?? (await this.fetchFile(files[0].file));
    return { regular, size };
  }

  /** The family's licence text: the downloaded copy, else the listed file (fetched by its digest), else null. */
  async licenceText(familyId: string): Promise<string | null> {
    const downloaded = await this.readDownloaded(familyId);
    if (downloaded?.licenceText) return downloaded.licenceText;
    const family = this.byId.get(familyId);
    if (!family) return null;
    const bytes = await this.fetchFile(licenceOf(family)).catch(() => null);
    return bytes ? decodeUtf8(bytes) : null;
  }

  /** Downloads the family's chosen font files and its licence and records it; returns the record. */
  async download(familyId: string, options: { bold?: boolean; italic?: boolean } = {}): Promise<DownloadedFontRecord> {
    const { family, files } = this.filesOf(familyId, options.bold ?? false, options.italic ?? false);
    const { storage, index } = this.options;
    const known = await index.find(familyId);
    const {
      origin: _origin,
      licenseUrl: _licenseUrl,
      ...kept
    } = known ?? {
      familyId,
      name: family.name,
      license: family.license,
      designer: family.designer,
      categories: family.categories,
      files: { regular: "" },
      bytes: 0,
      downloadedAt: new Date(this.now()).toISOString(),
    };
    let bytes = kept.bytes;
    const have = new Set(Object.values(kept.files));
    const names: Record<string, string> = { ...kept.files };
    for (const { role, file } of files) {
      names[role] = file.name;
      if (have.has(file.name)) continue;
      const body = await this.fetchFile(file);
      await storage.writeBytes("local", downloadedFilePath(familyId, file.name), body);
      this.fetches.forget(file.gitBlobSha1);
      bytes += body.length;
    }
    const record: DownloadedFontRecord = { ...kept, files: names as unknown as DownloadedFiles, bytes };
    this.records = await index.update((records) => [...records.filter((r) => r.familyId !== familyId), record]);
    this.notify();
    return record;
  }

  /** The downloaded family's files, or null when it is blocked or has no readable regular file. */
  async readDownloaded(familyId: string): Promise<DownloadedFamily | null> {
    if (this.on) await this.readCache();
    if (this.isBlocked(familyId)) return null;
    return readDownloadedFamily(this.options.storage, await this.options.index.find(familyId));
  }
}
